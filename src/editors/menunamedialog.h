// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/browsedialog.h"
#include "settings/registry.h"

class Desktop;
class PresetGrid;
class SettingsStore;

// The naming half of the two menu item dialogs: ten Name buttons CmdName1 ..
// CmdName10 at one place, of which only the one of the chosen menu item shows.
// Name gives the menu item the text of TxtCustom, "Untitled" for an empty text,
// unless the text is too wide for a menu caption: then a message says so and the
// dialog stays open with the text as it was. The new caption is saved at once,
// so that it outlives a session that ends without a close request (the main
// window saves all ten again at every close request). Its lists look at the
// desktop's disk.
class MenuNameDialog : public BrowseDialog
{
    Q_OBJECT

protected:
    MenuNameDialog(const BrowseLayout& layout, QPoint nameButton, PresetGrid& grid, SettingsStore& store,
                   Desktop& desktop, int menu, const QString& caption, QWidget* parent);

    // Runs after the menu item has its new caption, before the caption is saved:
    // what it saves through registry() goes to the store in the same save.
    virtual void named(int menu);

    PresetGrid& grid() const { return m_grid; }
    Registry& registry() { return m_registry; }

private:
    void name(int menu);

    PresetGrid& m_grid;
    Desktop& m_desktop;
    Registry m_registry;
};
