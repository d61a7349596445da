// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/browsedialog.h"
#include "settings/registry.h"

class PresetGrid;
class PathLabel;
class SettingsStore;

// "Choose Directory": gives one folder preset its folder and its caption. It has
// an OK button per preset, CmdName1 .. CmdName8 for menu 1 and CmdName1b ..
// CmdName8j for the others, in one box PicOKa .. PicOKj per menu; only the box
// and the button of the chosen preset show. It opens on the preset's folder
// when it has one that can be read; a folder that is not there now (an
// unplugged drive) is named in LblPath with a note that says so. OK puts the
// caption and Dir1's folder into the grid and saves them at once, caption
// first; a preset whose folder the person did not change keeps its folder as
// it was, there now or not. Its lists look at the disk it is given.
class FolderPresetDialog : public BrowseDialog
{
    Q_OBJECT

public:
    FolderPresetDialog(PresetGrid& grid, SettingsStore& store, const std::shared_ptr<const DiskAccess>& disk, int menu,
                       int button, QWidget* parent = nullptr);

    // Moves Dir1 to folder and proposes the folder's own name as the caption, as
    // for a folder dropped on the preset's button.
    void startAt(const QString& folder);

    // The names of the box and of the OK button of preset (menu, button).
    static QString boxName(int menu);
    static QString okButtonName(int menu, int button);

protected:
    void folderChanged(const QString& path) override;

private:
    void confirm(int menu, int button);

    PresetGrid& m_grid;
    Registry m_registry;
    PathLabel* m_pathLabel;
    const QString m_heldPath;   // the preset's folder when the dialog opened
    QString m_askedFolder;      // a folder the person chose that is still being read
    bool m_folderMoved = false; // the person moved Dir1 to another folder
};
