// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/menucaptiondialog.h"

namespace
{
// Supplies the layout and the object name for renaming a menu item; MenuNameDialog does the rest.
// It does not override named, so the presets stay as they are.
BrowseLayout designLayout()
{
    BrowseLayout l;
    l.title = MenuCaptionDialog::tr("Add New or Modify Menu Item");
    l.client = QSize(4380, 4530);
    l.frameBrowse = QRect(120, 120, 4130, 2535);
    l.browseCaption = MenuCaptionDialog::tr("Browse for Path:");
    l.drive = QPoint(200, 300);
    l.dir = QPoint(200, 640);
    l.label1 = QRect(120, 2805, 4130, 225);
    l.label1Caption = MenuCaptionDialog::tr("- AND / OR -");
    l.frameCustom = QRect(120, 3140, 4130, 1260);
    l.customCaption = MenuCaptionDialog::tr("Create Custom Name:");
    l.txtCustom = QPoint(200, 360);
    // The Name button starts at 1800 and is 975 wide, so it ends at 2775, 105 twips before Cancel.
    l.cancel = QPoint(2880, 720);
    return l;
}
} // namespace

MenuCaptionDialog::MenuCaptionDialog(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu,
                                     const QString& caption, QWidget* parent)
    : MenuNameDialog(designLayout(), QPoint(1800, 720), grid, store, desktop, menu, caption, parent)
{
    setObjectName(QStringLiteral("FrmDirSelect"));
}
