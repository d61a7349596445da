// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inicodec.h"
#include "settingsstore.h"

#include <QDateTime>
#include <map>

// The per-user settings store: one INI file per application, at
// <root>/<application>/<application>.ini (by default ~/.config/Vantrel/Vantrel.ini,
// under $XDG_CONFIG_HOME when that is set).
//
// The file is read once and again whenever it has changed on disk. Every save
// takes a lock file against a second process, merges the change into what is on
// disk, writes a temporary file, flushes it to the disk and renames it over the
// old one, so the file always holds either the old or the new value. A save that
// fails leaves both the file and what this store reads back unchanged, and puts
// one line on standard error.
class IniSettingsStore : public SettingsStore
{
public:
    explicit IniSettingsStore(QString root = defaultRoot());

    // The user's configuration folder.
    static QString defaultRoot();
    QString filePath(const QString& application) const;

    QString read(const QString& application, const QString& section, const QString& key) override;
    bool save(const QString& application, const QString& section, const QString& key,
              const QString& value) override;
    bool deleteSection(const QString& application, const QString& section) override;

private:
    struct Snapshot
    {
        IniCodec::Document document;
        bool exists = false;
        bool unreadable = false; // there, but could not be read: never overwrite it
        qint64 size = -1;
        QDateTime modified;
    };

    // The file's contents, re-read when it changed on disk since the last look.
    const IniCodec::Document& current(const QString& application);
    bool commit(const QString& application, const IniCodec::Document& document);
    template <typename Change>
    bool update(const QString& application, Change change);

    QString m_root;
    std::map<QString, Snapshot> m_files;
};
