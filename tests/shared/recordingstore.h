// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsstore.h"

#include <QList>
#include <QString>
#include <QStringList>

// Passes every call to the real store and remembers it, so a test sees which keys
// were read and written, and in which order.
class RecordingStore : public SettingsStore
{
public:
    struct Call
    {
        QString section;
        QString key;
        QString value;
    };

    explicit RecordingStore(SettingsStore& inner)
        : m_inner(inner)
    {
    }

    QString read(const QString& application, const QString& section, const QString& key) override
    {
        reads.append({section, key, {}});
        return m_inner.read(application, section, key);
    }
    bool saveAll(const QString& application, const QList<SettingsWrite>& writes) override
    {
        for (const SettingsWrite& write : writes) {
            saves.append({write.section, write.key, write.value});
            applications.append(application);
        }
        batches.append(writes.size());
        return m_inner.saveAll(application, writes);
    }
    bool deleteSection(const QString& application, const QString& section) override
    {
        return m_inner.deleteSection(application, section);
    }

    // "Section/Key" of every save, in order.
    QStringList savedKeys() const
    {
        QStringList keys;
        for (const Call& call : saves)
            keys.append(call.section + u'/' + call.key);
        return keys;
    }

    QList<Call> reads;
    QList<Call> saves;
    QStringList applications; // of the saves
    QList<qsizetype> batches; // how many values each save stored

private:
    SettingsStore& m_inner;
};
