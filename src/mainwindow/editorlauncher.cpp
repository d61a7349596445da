// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/editorlauncher.h"

#include "editors/frmdirselect.h"
#include "editors/frmdirselect2.h"
#include "editors/frmdirselect3.h"
#include "settings/presetgrid.h"

namespace EditorLauncher
{
void choosePresetFolder(QWidget* owner, PresetGrid& grid, SettingsStore& store, int menu, int button)
{
    FrmDirSelect2 dialog(grid, store, menu, button, owner);
    dialog.exec();
}

void choosePresetFolderAt(QWidget* owner, PresetGrid& grid, SettingsStore& store, int menu, int button,
                          const QString& folder)
{
    FrmDirSelect2 dialog(grid, store, menu, button, owner);
    dialog.startAt(folder);
    dialog.exec();
}

void modifyMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    FrmDirSelect dialog(grid, store, desktop, menu, grid.menuCaption(menu), owner);
    dialog.exec();
}

void replaceMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    FrmDirSelect3 dialog(grid, store, desktop, menu, grid.menuCaption(menu), owner);
    dialog.exec();
}
} // namespace EditorLauncher
