// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/quickmatch.h"

#include <QList>
#include <QString>

#include <optional>

class PresetGrid;
class UsageHistory;

// One preset the quick-open window offers: one that has a folder.
struct QuickPreset
{
    int menu = 0;
    int button = 0;
    QString caption;     // as a menu draws it, without its access key; the folder's own name if it has none
    QString menuCaption; // the same, of its menu item
    QString path;        // exactly as stored
    QuickMatch::Target target;
};

namespace PresetOrder
{
// The presets that have a folder, in menu order (1a, 1b, .., 10h), each folded.
QList<QuickPreset> presetsOf(const PresetGrid& grid);
// One preset, folded; none when it has no folder. menuCaption is its menu item's
// caption as presetsOf() gives it, and foldedMenuCaption that folded, so that the
// eight presets of a menu item fold its caption once.
std::optional<QuickPreset> presetOf(const PresetGrid& grid, int menu, int button, const QString& menuCaption,
                                    const QString& foldedMenuCaption);
// A menu item's caption as a menu draws it.
QString menuCaptionOf(const PresetGrid& grid, int menu);

// Where each preset that matches query stands, best first: the better match
// first, then the folder opened more often and more lately (as of now), then menu
// order. An empty query matches every preset, so the most used come first.
QList<int> arrange(const QList<QuickPreset>& presets, const QuickMatch::Query& query, const UsageHistory& history,
                   qint64 now);
} // namespace PresetOrder
