// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "menunamedialog.h"

// "Add New or Modify Menu Item": renames one menu item and leaves its presets
// alone. The new caption lives in the grid until the main window saves it.
class FrmDirSelect : public MenuNameDialog
{
    Q_OBJECT

public:
    FrmDirSelect(PresetGrid& grid, Desktop& desktop, int menu, const QString& caption, QWidget* parent = nullptr);
};
