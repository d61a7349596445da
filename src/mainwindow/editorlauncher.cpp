// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/editorlauncher.h"

#include "editors/folderpresetdialog.h"
#include "editors/menucaptiondialog.h"
#include "editors/replacemenudialog.h"
#include "settings/presetgrid.h"

namespace EditorLauncher
{
// exec runs an event loop of its own until the dialog closes, so the owner, grid and store must
// outlive the whole call.
void choosePresetFolder(QWidget* owner, PresetGrid& grid, SettingsStore& store,
                        const std::shared_ptr<const DiskAccess>& disk, int menu, int button)
{
    FolderPresetDialog dialog(grid, store, disk, menu, button, owner);
    dialog.exec();
}

void choosePresetFolderAt(QWidget* owner, PresetGrid& grid, SettingsStore& store,
                          const std::shared_ptr<const DiskAccess>& disk, int menu, int button, const QString& folder)
{
    FolderPresetDialog dialog(grid, store, disk, menu, button, owner);
    // Must come before exec, which returns only once the user has finished with the dialog.
    dialog.startAt(folder);
    dialog.exec();
}

void modifyMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    // The caption is read from the grid at each call, so the dialog opens with the one in use now,
    // not the one from start-up.
    MenuCaptionDialog dialog(grid, store, desktop, menu, grid.menuCaption(menu), owner);
    dialog.exec();
}

void replaceMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    ReplaceMenuDialog dialog(grid, store, desktop, menu, grid.menuCaption(menu), owner);
    dialog.exec();
}
} // namespace EditorLauncher
