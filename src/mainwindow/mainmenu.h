// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/autostartentry.h"
#include "settings/presetid.h"

#include <QObject>
#include <array>

class AutostartSwitch;
class PresetGrid;
class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar: "&Settings" with its three submenus of ten entries,
// "&Hide on Startup" and "Start at &Login", and "H&elp". The Configure Folders entries mnu1..mnu10
// show the menu captions of the grid; the Add/Modify and Replace entries take
// copies of them each time "&Settings" is about to open. Every entry acts on its
// own menu number, whatever its caption says. "Start at &Login" shows and
// switches the autostart entry at autostartFile (AutostartSwitch), looked at
// again each time "&Settings" is about to open.
class MainMenu : public QObject
{
    Q_OBJECT

public:
    MainMenu(const PresetGrid& grid, QMenuBar* bar, const QString& autostartFile = AutostartEntry::userFile());

    AutostartSwitch* autostart() const { return m_autostart; }

    // Checks mnu{menu} and unchecks the nine others.
    void checkPage(int menu);
    void setHideOnStartup(bool checked);

Q_SIGNALS:
    void modifyChosen(int menu);
    void replaceChosen(int menu);
    void pageChosen(int menu);
    void hideOnStartupToggled(bool checked);
    void contentsChosen();
    void aboutChosen();

private:
    using Entries = std::array<QAction*, Preset::MenuCount>;

    QMenu* addSubmenu(QMenu* parent, const char* name, const QString& title, const char* entryPrefix, Entries& entries,
                      void (MainMenu::*chosen)(int));
    void copyMenuCaptions();
    void refreshPageEntry(int menu);

    const PresetGrid& m_grid;
    Entries m_modify{};
    Entries m_replace{};
    Entries m_pages{};
    QAction* m_hide = nullptr;
    AutostartSwitch* m_autostart = nullptr;
};
