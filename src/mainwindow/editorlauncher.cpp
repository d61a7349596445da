#include "editorlauncher.h"

#include "frmdirselect.h"
#include "frmdirselect2.h"
#include "frmdirselect3.h"
#include "presetgrid.h"

namespace EditorLauncher
{
void choosePresetFolder(PresetGrid& grid, SettingsStore& store, int menu, int button)
{
    FrmDirSelect2 dialog(grid, store, menu, button);
    dialog.exec();
}

void choosePresetFolderAt(PresetGrid& grid, SettingsStore& store, int menu, int button, const QString& folder)
{
    FrmDirSelect2 dialog(grid, store, menu, button);
    if (dialog.startAt(folder))
        dialog.exec();
}

void modifyMenu(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    FrmDirSelect dialog(grid, store, desktop, menu, grid.menuCaption(menu));
    dialog.exec();
}

void replaceMenu(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
    FrmDirSelect3 dialog(grid, store, desktop, menu, grid.menuCaption(menu));
    dialog.exec();
}
} // namespace EditorLauncher
