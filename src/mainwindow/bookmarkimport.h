// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/bookmarks.h"

#include <QStringList>

class PresetGrid;
class SettingsStore;

// Fills the empty presets of one menu item, in order, from bookmarked folders:
// each gets the bookmark's label as its caption and the folder as its path, in
// the grid and at once in the store, caption first, as an OK of the folder preset
// dialog would. A preset that holds a caption or a path is never touched.
namespace BookmarkImport
{
struct Result
{
    bool ok = false;
    QStringList messages; // what was filled, what did not fit, or why nothing was done
};

Result fill(PresetGrid& grid, SettingsStore& store, int menu, const Bookmarks::Found& found);
} // namespace BookmarkImport
