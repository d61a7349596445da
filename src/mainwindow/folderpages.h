// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/presetid.h"

#include <QWidget>
#include <array>

class PresetButton;
class PresetGrid;
class QFrame;

// The ten pages Pic1..Pic10, stacked on one another with one visible, each with
// the eight preset buttons of its menu item, and named for a screen reader by
// the menu item's caption. The buttons show the preset captions
// of the grid and follow its changes; they report mouse releases with their index.
class FolderPages : public QWidget
{
    Q_OBJECT

public:
    explicit FolderPages(const PresetGrid& grid, QWidget* parent = nullptr);

    // Makes page menu the only visible page.
    void showPage(int menu);

    PresetButton* button(int menu, int button) const;

Q_SIGNALS:
    void presetReleased(int menu, int button, Qt::MouseButton mouseButton);

private:
    void refreshCaption(int menu, int button);
    void refreshPageName(int menu);

    const PresetGrid& m_grid;
    std::array<QFrame*, Preset::MenuCount> m_pages{};
    std::array<PresetButton*, Preset::SlotCount> m_buttons{};
};
