// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/registry.h"

#include <QString>

class PresetGrid;
class SettingsStore;

// What the main window reads at start and writes back, through its own Registry:
// the menu captions, the 160 preset values and the start-up visibility flag.
class WindowSettings
{
public:
    explicit WindowSettings(SettingsStore& store);

    // The 10 menu captions (an empty one is named "Untitled" in memory only), then
    // for each menu its 8 captions and its 8 paths, exactly as stored.
    void readGrid(PresetGrid& grid);
    // The "Form State" flag exactly as stored ("" when absent).
    QString readFormState();
    void saveFormState(const QString& flag);
    // All 10 menu captions, "Menu 01" first, in one save.
    void saveMenuCaptions(const PresetGrid& grid);

private:
    QString get(const QString& key);

    Registry m_registry;
};
