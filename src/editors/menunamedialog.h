// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "browsedialog.h"

class Desktop;
class PresetGrid;

// The naming half of the two menu item dialogs: ten Name buttons CmdName1 ..
// CmdName10 at one place, of which only the one of the chosen menu item shows.
// Name gives the menu item the text of TxtCustom, "Untitled" for an empty text,
// unless the text is too wide for a menu caption: then a message says so and the
// dialog stays open with the text as it was.
class MenuNameDialog : public BrowseDialog
{
    Q_OBJECT

protected:
    MenuNameDialog(const BrowseLayout& layout, QPoint nameButton, PresetGrid& grid, Desktop& desktop, int menu,
                   const QString& caption, QWidget* parent);

    // Runs after the menu item has its new caption, before the dialog closes.
    virtual void named(int menu);

    PresetGrid& grid() const { return m_grid; }

private:
    void name(int menu);

    PresetGrid& m_grid;
    Desktop& m_desktop;
};
