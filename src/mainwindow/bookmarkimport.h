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
// that holds a caption or a path is never touched, and a folder that a preset
// of the menu item already holds is not imported again. A preset whose save
// fails stays empty, so the window never shows what the next start would not
// find, and the import stops there: a store that cannot save one preset (a
// read-only file, a full disk) would not save the next.
namespace BookmarkImport
{
struct Result
{
    bool ok = false;
    QStringList messages; // what was filled, what did not fit, or why nothing was done
};

Result fill(PresetGrid& grid, SettingsStore& store, int menu, const Bookmarks::Found& found);

// How long the disk is to have been quiet, with bookmarks still not answering,
// before an import answers with what it has.
constexpr int QuietMs = 1000;

// Reads the user's bookmarks and checks their folders off the interface thread
// (Bookmarks::readUser, on disk), and fills the presets as the folders answer:
// each one as soon as those before it in the files are known, so the presets
// follow the files' order. done runs later, never within this call, once every
// bookmark is known, or once the disk has been quiet for QuietMs while some
// are not: the answer then has a line for each of those, which are imported
// later as they answer, into the next empty preset, while the grid lives.
// Destroying context before done gives the import up: what was filled stays,
// nothing more is, and done never runs.
void run(PresetGrid& grid, SettingsStore& store, const std::shared_ptr<const DiskAccess>& disk, int menu,
         QObject* context, std::function<void(Result)> done);
} // namespace BookmarkImport
