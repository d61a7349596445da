// SPDX-License-Identifier: GPL-3.0-or-later
#include "registry.h"

#include "settingsstore.h"

Registry::Registry(SettingsStore& store)
    : m_store(&store)
{
}

void Registry::RegGet() { Setting = m_store->read(Appname, Section, Key); }

void Registry::RegSave() { m_store->save(Appname, Section, Key, Setting); }

void Registry::RegDel() { m_store->deleteSection(Appname, Section); }
