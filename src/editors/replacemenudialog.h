// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/menunamedialog.h"

// "Replace Menu Item": renames one menu item and empties its eight presets, in
// the grid and at once in the store: the eight caption keys, the eight path keys
// and the new menu caption in one save, so that no kill leaves the menu item
// half cleared.
class ReplaceMenuDialog : public MenuNameDialog
{
    Q_OBJECT

public:
    ReplaceMenuDialog(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu, const QString& caption,
                      QWidget* parent = nullptr);

protected:
    void named(int menu) override;
};
