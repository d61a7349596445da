// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "menunamedialog.h"
#include "registry.h"

class SettingsStore;

// "Replace Menu Item": renames one menu item and empties its eight presets, in
// the grid and at once in the store (the eight caption keys, then the eight
// path keys). The menu caption itself is saved later by the main window.
class FrmDirSelect3 : public MenuNameDialog
{
    Q_OBJECT

public:
    FrmDirSelect3(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu, const QString& caption,
                  QWidget* parent = nullptr);

protected:
    void named(int menu) override;

private:
    Registry m_registry;
};
