// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/bookmarks.h"

#include <QStringList>

#include <functional>
#include <memory>

class DiskAccess;
class PresetGrid;
class QObject;
class SettingsStore;

// Fills the empty presets of one menu item, in order, from bookmarked folders:
// each gets the bookmark's label as its caption and the folder as its path, in
// the grid and at once in the store, caption and path in one save. A preset
// that holds a caption or a path is never touched. A preset whose save fails
// stays empty, so the window never shows what the next start would not find,
// and the import stops there: a store that cannot save one preset (a read-only
// file, a full disk) would not save the next.
namespace BookmarkImport
{
struct Result
{
    bool ok = false;
    QStringList messages; // what was filled, what did not fit, or why nothing was done
};

Result fill(PresetGrid& grid, SettingsStore& store, int menu, const Bookmarks::Found& found);

// Reads the user's bookmarks and checks their folders off the interface thread
// (Bookmarks::readUser, on disk), then fills the presets and calls done with what was
// done. done runs later, never within this call; destroying context, or the
// grid, first gives the import up (nothing is filled and done never runs).
void run(PresetGrid& grid, SettingsStore& store, const std::shared_ptr<const DiskAccess>& disk, int menu,
         QObject* context, std::function<void(Result)> done);
} // namespace BookmarkImport
