// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/bookmarkimport.h"

#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QPointer>

namespace
{
// What an import tells the launch that asked for it, in the context
// "BookmarkImport" of the catalogues.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(BookmarkImport)
};
} // namespace

namespace BookmarkImport
{
// Errors and missing files return early with ok still false. From there on only a failed save
// makes the result a failure.
Result fill(PresetGrid& grid, SettingsStore& store, int menu, const Bookmarks::Found& found)
{
    Result result;
    if (!found.error.isEmpty()) {
        result.messages << found.error + Text::tr("; nothing was imported");
        return result;
    }
    if (!found.anyFile) {
        result.messages << Text::tr("no bookmarks to import: neither %1 nor %2 exists")
                               .arg(Bookmarks::gtkFile(), Bookmarks::kdeFile());
        return result;
    }
    // Set before the loop, so a list without bookmarks, a menu item without an empty preset and
    // leftover bookmarks all still count as success, each with its own message.
    result.ok = true;
    const QString section = KeyLayout::presetSection(menu);
    // Index of the next bookmark to place. It advances only when an empty preset takes one: with
    // buttons 0 and 2 occupied, three bookmarks land in buttons 1, 3 and 4.
    qsizetype next = 0;
    for (int button = 0; button < Preset::ButtonCount && next < found.bookmarks.size(); ++button) {
        if (!grid.presetCaption(menu, button).isEmpty() || !grid.presetPath(menu, button).isEmpty())
            continue;
        // Advancing before the save matters on failure: the loop over the rest then starts after
        // this bookmark, which gets a message of its own.
        const Bookmarks::Bookmark& bookmark = found.bookmarks.at(next++);
        const QString preset = Preset::suffix(menu, button);
        // The grid is changed only after this succeeds. Presets filled in earlier rounds stay
        // filled when a later save fails.
        if (!store.saveAll(KeyLayout::application(), {{section, KeyLayout::captionKey(menu, button), bookmark.label},
                                                      {section, KeyLayout::pathKey(menu, button), bookmark.path}})) {
            result.ok = false;
            result.messages << Text::tr("%1: %2 (%3) was not imported: the settings cannot be saved")
                                   .arg(preset, bookmark.label, bookmark.path);
            for (; next < found.bookmarks.size(); ++next) {
                const Bookmarks::Bookmark& rest = found.bookmarks.at(next);
                result.messages << Text::tr("not imported: %1 (%2)").arg(rest.label, rest.path);
            }
            return result;
        }
        grid.setPresetCaption(menu, button, bookmark.label);
        grid.setPresetPath(menu, button, bookmark.path);
        result.messages << QStringLiteral("%1: %2 (%3)").arg(preset, bookmark.label, bookmark.path);
    }
    // A failed save has already returned, so next == 0 with bookmarks at hand means that no button
    // was empty.
    if (found.bookmarks.isEmpty())
        result.messages << Text::tr("no bookmark names a local folder; nothing was imported");
    else if (next == 0)
        result.messages << Text::tr("menu item %1 has no empty preset; nothing was imported").arg(menu);
    // With ten bookmarks and eight empty presets, next is 8 here and the last two are listed.
    for (; next < found.bookmarks.size(); ++next) {
        const Bookmarks::Bookmark& bookmark = found.bookmarks.at(next);
        // Label and path go into one arg call, so a "%3" inside a label is not mistaken for the
        // path's placeholder.
        result.messages
            << Text::tr("did not fit into menu item %1: %2 (%3)").arg(menu).arg(bookmark.label, bookmark.path);
    }
    return result;
}

void run(PresetGrid& grid, SettingsStore& store, const std::shared_ptr<const DiskAccess>& disk, int menu,
         QObject* context, std::function<void(Result)> done)
{
    // Only the grid is guarded by a QPointer. The store is held by plain reference and must live
    // until the callback has run or context is gone.
    Bookmarks::readUser(
        disk, context,
        [grid = QPointer<PresetGrid>(&grid), &store, menu, done = std::move(done)](const Bookmarks::Found& found) {
            if (grid)
                done(fill(*grid, store, menu, found));
        });
}
} // namespace BookmarkImport
