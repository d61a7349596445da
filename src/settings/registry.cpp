// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/registry.h"

#include <QtGlobal>

// Passes the four properties on to the store, or collects saves in m_batch while a batch is open.
// The store is held by pointer and not owned, so it must outlive this object.
Registry::Registry(SettingsStore& store)
    : m_store(&store)
{
}

void Registry::RegGet()
{
    if (m_batch && Appname == m_batchApplication) {
        // Searched newest first: a key saved twice in one batch is in the list twice, and the
        // later value must win.
        for (auto write = m_batch->crbegin(); write != m_batch->crend(); ++write) {
            if (write->section == Section && write->key == Key) {
                Setting = write->value;
                return;
            }
        }
    }
    Setting = m_store->read(Appname, Section, Key);
}

void Registry::RegSave()
{
    if (!m_batch) {
        m_store->save(Appname, Section, Key, Setting);
        return;
    }
    Q_ASSERT(Appname == m_batchApplication);
    m_batch->append({Section, Key, Setting});
}

void Registry::RegDel() { m_store->deleteSection(Appname, Section); }

void Registry::BeginBatch()
{
    Q_ASSERT(!m_batch);
    m_batch.emplace();
    m_batchApplication = Appname;
}

void Registry::EndBatch()
{
    Q_ASSERT(m_batch);
    // Empties m_batch before saving, so a RegSave after this goes straight to the store again.
    const QList<SettingsWrite> writes = std::exchange(m_batch, std::nullopt).value_or(QList<SettingsWrite>());
    if (!writes.isEmpty())
        m_store->saveAll(m_batchApplication, writes);
}
