#include "editorlauncher.h"

#include "presetgrid.h"

#ifdef VANTREL_HAVE_EDITORS
#include "frmdirselect.h"
#include "frmdirselect2.h"
#include "frmdirselect3.h"
#endif

namespace EditorLauncher
{
void choosePresetFolder(PresetGrid& grid, SettingsStore& store, int menu, int button)
{
#ifdef VANTREL_HAVE_EDITORS
    FrmDirSelect2 dialog(grid, store, menu, button);
    dialog.exec();
#else
    Q_UNUSED(grid) Q_UNUSED(store) Q_UNUSED(menu) Q_UNUSED(button)
#endif
}

void modifyMenu(PresetGrid& grid, Desktop& desktop, int menu)
{
#ifdef VANTREL_HAVE_EDITORS
    FrmDirSelect dialog(grid, desktop, menu, grid.menuCaption(menu));
    dialog.exec();
#else
    Q_UNUSED(grid) Q_UNUSED(desktop) Q_UNUSED(menu)
#endif
}

void replaceMenu(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu)
{
#ifdef VANTREL_HAVE_EDITORS
    FrmDirSelect3 dialog(grid, store, desktop, menu, grid.menuCaption(menu));
    dialog.exec();
#else
    Q_UNUSED(grid) Q_UNUSED(store) Q_UNUSED(desktop) Q_UNUSED(menu)
#endif
}
} // namespace EditorLauncher
