// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A private configuration folder with the real INI store on it.
struct TempConfig
{
    QTemporaryDir dir;
    IniSettingsStore store{dir.path()};

    QString file() const { return store.filePath(KeyLayout::application()); }

    QByteArray fileBytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Puts the settings file in place as a person or a crash left it.
    bool writeFile(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(file()).path());
        QFile f(file());
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // No settings file and a store that never saw one, as at a first start.
    void reset()
    {
        QFile::remove(file());
        store = IniSettingsStore(dir.path());
    }

    // What a fresh store (as at the next start) reads from the file.
    QString stored(const QString& section, const QString& key) const
    {
        IniSettingsStore fresh(dir.path());
        return fresh.read(KeyLayout::application(), section, key);
    }
};
