// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class SettingsStore;

// The accessor through which a window reads and writes the store. It keeps its
// four properties between calls, so a caller sets only what changes; each window
// owns its own.
class Registry
{
public:
    explicit Registry(SettingsStore& store);

    QString Appname;
    QString Section;
    QString Key;
    QString Setting;

    // Setting := the value at (Appname, Section, Key), or "" when absent.
    void RegGet();
    // Stores Setting at (Appname, Section, Key). A failure is silent and leaves the
    // properties as they were.
    void RegSave();
    // Removes the whole section Section of Appname, whatever Key holds. Silent.
    // No window deletes a section yet: it is here so that the accessor offers all
    // three operations of the store.
    void RegDel();

private:
    SettingsStore* m_store;
};
