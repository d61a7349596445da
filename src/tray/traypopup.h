// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/presetid.h"

#include <QWidget>
#include <array>

class FolderOpen;
class PresetGrid;
class QAction;
class QMenu;

// The hidden window that holds the tray popup menu mnuPopup: one submenu per menu
// item listing its eight presets, then Help, Configure and Exit. The window itself
// is never shown; it owns the menu and is the asker of the opens chosen in it,
// which go through the program's one FolderOpen. Every caption is copied from the grid just before the menu opens (or
// before a tray host that draws it reads it).
class TrayPopup : public QWidget
{
    Q_OBJECT

public:
    TrayPopup(const PresetGrid& grid, FolderOpen& open, QWidget* parent = nullptr);

    QMenu* popupMenu();

    // Pops the menu up with its left edge at the pointer and returns once the
    // chosen entry's action has run or the menu was dismissed.
    void popupAt(const QPoint& globalPos);
    // Copies the 90 captions from the grid into the menu (done before every
    // opening; a tray host that draws the menu itself asks for it before reading).
    void refreshCaptions();

Q_SIGNALS:
    void helpRequested();
    void configureRequested();
    // Ends the program. Connect it queued: the exit steps destroy this window
    // while its menu is still delivering the choice.
    void exitRequested();

private:
    void buildMenu();
    QAction* addCommand(const char* name, const QString& caption);
    void openPreset(int menu, int button);

    const PresetGrid& m_grid;
    FolderOpen& m_open; // a later choice gives up an open whose disk has not answered yet
    QMenu* m_popup = nullptr;
    std::array<QMenu*, Preset::MenuCount> m_menus{};
    std::array<QAction*, Preset::SlotCount> m_presets{};
};
