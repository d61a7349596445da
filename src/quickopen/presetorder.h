// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/quickmatch.h"

#include <QList>
#include <QString>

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
// The presets that have a folder, in menu order (1a, 1b, .., 10h).
QList<QuickPreset> presetsOf(const PresetGrid& grid);

// Where each preset that matches query stands, best first: the better match
// first, then the folder opened more often and more lately (as of now), then menu
// order. An empty query matches every preset, so the most used come first.
QList<int> arrange(const QList<QuickPreset>& presets, const QuickMatch::Query& query, const UsageHistory& history,
                   qint64 now);
} // namespace PresetOrder
