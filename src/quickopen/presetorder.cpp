// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/presetorder.h"

#include "quickopen/usagehistory.h"
#include "settings/presetgrid.h"

#include <algorithm>

namespace PresetOrder
{
namespace
{
// Turns the grid's presets into entries with folded match texts and ranks them against a query.
// presetOf() builds one entry, and presetsOf() collects them over the whole grid. arrange()
// returns indices into the list it was given, so its result is good for that list only.
QString folderName(const QString& path)
{
    // One trailing slash is left out: "/home/music/" has size 12, so end is 11, the slash before
    // the name is at 5, and 5 characters from 6 give "music". For "/" alone the size check keeps
    // end at 1, so the length is 0, not negative.
    const qsizetype end = path.endsWith(u'/') && path.size() > 1 ? path.size() - 1 : path.size();
    const qsizetype slash = path.lastIndexOf(u'/', end - 1);
    return path.sliced(slash + 1, end - slash - 1);
}
} // namespace

QString menuCaptionOf(const PresetGrid& grid, int menu)
{
    return QuickMatch::withoutAccessKeys(grid.menuCaption(menu));
}

std::optional<QuickPreset> presetOf(const PresetGrid& grid, int menu, int button, const QString& menuCaption,
                                    const QString& foldedMenuCaption)
{
    const QString path = grid.presetPath(menu, button);
    if (path.isEmpty())
        return std::nullopt;
    QuickPreset preset{menu,        button, QuickMatch::withoutAccessKeys(grid.presetCaption(menu, button)),
                       menuCaption, path,   {}};
    // A caption of blanks counts as none. The folder's name must go in before the folding below,
    // so that typing it finds the preset.
    if (preset.caption.trimmed().isEmpty())
        preset.caption = folderName(path);
    preset.target = {QuickMatch::fold(preset.caption), foldedMenuCaption, QuickMatch::fold(path)};
    return preset;
}

QList<QuickPreset> presetsOf(const PresetGrid& grid)
{
    QList<QuickPreset> presets;
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        const QString menuCaption = menuCaptionOf(grid, menu);
        const QString folded = QuickMatch::fold(menuCaption);
        for (int button = 0; button < Preset::ButtonCount; ++button)
            if (std::optional<QuickPreset> preset = presetOf(grid, menu, button, menuCaption, folded))
                presets.append(std::move(*preset));
    }
    return presets;
}

QList<int> arrange(const QList<QuickPreset>& presets, const QuickMatch::Query& query, const UsageHistory& history,
                   qint64 now)
{
    struct Standing
    {
        int index;
        int score;
        double used;
    };
    QList<Standing> standings;
    standings.reserve(presets.size());
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const int score = query.score(presets.at(i).target);
        if (score != QuickMatch::Query::NoMatch)
            standings.append({int(i), score, history.rank(presets.at(i).path, now)});
    }
    // Stable, so that presets alike in both stay in menu order.
    std::stable_sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
        // Usage decides only between equal scores: score 3 used 0.5 goes before score 2 used 9.0.
        return a.score != b.score ? a.score > b.score : a.used > b.used;
    });
    QList<int> order;
    order.reserve(standings.size());
    for (const Standing& standing : standings)
        order.append(standing.index);
    return order;
}
} // namespace PresetOrder
