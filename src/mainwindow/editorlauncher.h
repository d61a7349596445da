#pragma once

#include <QString>

class Desktop;
class PresetGrid;
class SettingsStore;

// Opens the three editor dialogs modally. Each dialog writes its own result into
// the grid (and, where it does, the store) and is gone when the call returns.
namespace EditorLauncher
{
void choosePresetFolder(PresetGrid& grid, SettingsStore& store, int menu, int button);
// The same dialog, already on folder (a folder dropped on the preset's button),
// with the folder's name proposed as the caption.
void choosePresetFolderAt(PresetGrid& grid, SettingsStore& store, int menu, int button, const QString& folder);
void modifyMenu(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu);
void replaceMenu(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu);
} // namespace EditorLauncher
