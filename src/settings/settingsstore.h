// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A per-user store of strings addressed by (application, section, key).
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored value, or the empty string when the application, the section or
    // the key is absent.
    virtual QString read(const QString& application, const QString& section, const QString& key) = 0;

    // Creates or overwrites the value. Returns only once the value is on disk; a
    // save that cannot reach the disk leaves the store as it was and returns false.
    virtual bool save(const QString& application, const QString& section, const QString& key,
                      const QString& value) = 0;

    // Removes a whole section with all its keys; false when that failed.
    virtual bool deleteSection(const QString& application, const QString& section) = 0;
};
