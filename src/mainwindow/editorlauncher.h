// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class Desktop;
class DiskAccess;
class PresetGrid;
class QWidget;
class SettingsStore;

// Opens the three editor dialogs modally. Each dialog writes its own result into
// the grid (and, where it does, the store) and is gone when the call returns.
//
// Every dialog of the program, the editors as well as the about box, is owned by
// the window it is opened from: the window manager then keeps it above that
// window, puts it on the same screen, gives it no taskbar entry of its own, and
// a window blocked by the dialog can never hide it. Only the message boxes of a
// window that is out of sight (the tray menu's holder) stand on their own, so
// that they open in the middle of the screen.
namespace EditorLauncher
{
// The folder preset dialog's lists look at disk.
void choosePresetFolder(QWidget* owner, PresetGrid& grid, SettingsStore& store,
                        const std::shared_ptr<const DiskAccess>& disk, int menu, int button);
// The same dialog, already on folder (a folder dropped on the preset's button),
// with the folder's name proposed as the caption.
void choosePresetFolderAt(QWidget* owner, PresetGrid& grid, SettingsStore& store,
                          const std::shared_ptr<const DiskAccess>& disk, int menu, int button, const QString& folder);
void modifyMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu);
void replaceMenu(QWidget* owner, PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu);
} // namespace EditorLauncher
