// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsstore.h"

#include <QList>
#include <QString>
#include <optional>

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

    // Between BeginBatch and EndBatch every RegSave is only collected (RegGet
    // reads it back), and EndBatch stores them all as one save: the store then
    // holds every one of them or, when that save fails, none. All of a batch's
    // saves are for the Appname it began with.
    void BeginBatch();
    void EndBatch();

private:
    SettingsStore* m_store;
    std::optional<QList<SettingsWrite>> m_batch;
    QString m_batchApplication;
};
