// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/presetorder.h"
#include "settings/presetid.h"

#include <QList>
#include <QObject>

#include <array>
#include <optional>

class PresetGrid;

// The presets that have a folder, folded for matching, kept as the grid
// changes: a preset is folded again only when its caption or folder changes, and
// a menu item's presets when its caption changes, so that showing the list or
// typing into it never folds a caption, however long.
class PresetCatalogue : public QObject
{
    Q_OBJECT

public:
    explicit PresetCatalogue(const PresetGrid& grid, QObject* parent = nullptr);

    // In menu order (1a, 1b, .., 10h), as PresetOrder::presetsOf() gives them.
    const QList<QuickPreset>& presets() const { return m_presets; }

Q_SIGNALS:
    void changed();

private:
    void menuChanged(int menu);
    void presetChanged(int menu, int button);
    void rebuild();

    const PresetGrid& m_grid;
    std::array<QString, Preset::MenuCount> m_menuCaptions; // as drawn
    std::array<QString, Preset::MenuCount> m_foldedMenuCaptions;
    std::array<std::optional<QuickPreset>, Preset::SlotCount> m_slots;
    QList<QuickPreset> m_presets;
};
