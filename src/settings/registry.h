// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsstore.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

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

    // A batch for as long as it lives: begun when it is made, ended (and so
    // stored) on every way out of its scope, an early return too, so that no
    // batch is left open to swallow later saves.
    class Batch
    {
    public:
        [[nodiscard]] explicit Batch(Registry& registry)
            : m_registry(&registry)
        {
            m_registry->BeginBatch();
        }
        ~Batch() { end(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Stores the batch now, before the scope ends (a dialog saves before it
        // closes); the scope's end then does nothing more.
        void end()
        {
            if (Registry* registry = std::exchange(m_registry, nullptr))
                registry->EndBatch();
        }

    private:
        Registry* m_registry;
    };

private:
    SettingsStore* m_store;
    std::optional<QList<SettingsWrite>> m_batch;
    QString m_batchApplication;
};
