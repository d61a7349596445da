// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One value to store, at (section, key) of an application.
struct SettingsWrite
{
    QString section;
    QString key;
    QString value;
};

// A per-user store of strings addressed by (application, section, key).
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored value, or the empty string when the application, the section or
    // the key is absent.
    virtual QString read(const QString& application, const QString& section, const QString& key) = 0;

    // Creates or overwrites every value of writes in one save: afterwards the store
    // holds all of them, or none when the save fails. Returns only once the values
    // are on disk; a save that cannot reach the disk leaves the store as it was
    // and returns false.
    virtual bool saveAll(const QString& application, const QList<SettingsWrite>& writes) = 0;

    // Creates or overwrites one value, as saveAll() does.
    bool save(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        return saveAll(application, {{section, key, value}});
    }

    // Removes a whole section with all its keys; false when that failed.
    virtual bool deleteSection(const QString& application, const QString& section) = 0;
};
