// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/presetcatalogue.h"

#include "quickopen/quickmatch.h"
#include "settings/presetgrid.h"

// Keeps one optional entry per preset slot and flattens the filled ones into the list that
// presets() returns. The constructor fills the menu captions before the slots that use them,
// builds the list and only then listens to the grid. From then on a grid signal refreshes just the
// slots it concerns and ends in rebuild(), which announces the new list.
PresetCatalogue::PresetCatalogue(const PresetGrid& grid, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        const int at = Preset::menuSlot(menu);
        m_menuCaptions[at] = PresetOrder::menuCaptionOf(grid, menu);
        m_foldedMenuCaptions[at] = QuickMatch::fold(m_menuCaptions[at]);
        for (int button = 0; button < Preset::ButtonCount; ++button)
            m_slots[Preset::slot(menu, button)] =
                PresetOrder::presetOf(grid, menu, button, m_menuCaptions[at], m_foldedMenuCaptions[at]);
    }
    rebuild();
    connect(&grid, &PresetGrid::menuCaptionChanged, this, &PresetCatalogue::menuChanged);
    connect(&grid, &PresetGrid::presetCaptionChanged, this, &PresetCatalogue::presetChanged);
    connect(&grid, &PresetGrid::presetPathChanged, this, &PresetCatalogue::presetChanged);
}

void PresetCatalogue::menuChanged(int menu)
{
    if (!Preset::isValidMenu(menu))
        return;
    const int at = Preset::menuSlot(menu);
    m_menuCaptions[at] = PresetOrder::menuCaptionOf(m_grid, menu);
    m_foldedMenuCaptions[at] = QuickMatch::fold(m_menuCaptions[at]);
    // Only the menu item's texts are replaced; each preset keeps its own folded caption and path.
    // Slots without a folder stay empty.
    for (int button = 0; button < Preset::ButtonCount; ++button)
        if (std::optional<QuickPreset>& preset = m_slots[Preset::slot(menu, button)]) {
            preset->menuCaption = m_menuCaptions[at];
            preset->target.menuCaption = m_foldedMenuCaptions[at];
        }
    rebuild();
}

// Serves caption and path changes alike: a path that becomes empty clears the slot, and a first
// path fills it.
void PresetCatalogue::presetChanged(int menu, int button)
{
    if (!Preset::isValidMenu(menu) || !Preset::isValidButton(button))
        return;
    const int at = Preset::menuSlot(menu);
    m_slots[Preset::slot(menu, button)] =
        PresetOrder::presetOf(m_grid, menu, button, m_menuCaptions[at], m_foldedMenuCaptions[at]);
    rebuild();
}

void PresetCatalogue::rebuild()
{
    // Positions shift when a preset gains or loses its folder, so indices from an earlier
    // arrange() no longer hold.
    m_presets.clear();
    for (const std::optional<QuickPreset>& preset : m_slots)
        if (preset)
            m_presets.append(*preset);
    Q_EMIT changed();
}
