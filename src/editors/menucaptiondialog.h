// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/menunamedialog.h"

// "Add New or Modify Menu Item": renames one menu item and leaves its presets
// alone.
class MenuCaptionDialog : public MenuNameDialog
{
    Q_OBJECT

public:
    MenuCaptionDialog(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu, const QString& caption,
                      QWidget* parent = nullptr);
};
