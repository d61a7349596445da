// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/presetsearch.h"

#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"

#include <QDateTime>
#include <QDir>

// Answers searches from a cached list of presets. The grid's signals only mark that list stale,
// and the next find() or preset() rebuilds it through presets(), so a run of edits costs one
// rebuild. The pointers these two return lead into the list and hold only until a later rebuild.
PresetSearch::PresetSearch(const PresetGrid& grid, const UsageKeeper& usage, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_usage(usage)
{
    const auto stale = [this] { m_stale = true; };
    connect(&m_grid, &PresetGrid::menuCaptionChanged, this, stale);
    connect(&m_grid, &PresetGrid::presetCaptionChanged, this, stale);
    connect(&m_grid, &PresetGrid::presetPathChanged, this, stale);
}

const QList<QuickPreset>& PresetSearch::presets()
{
    if (m_stale) {
        m_presets = PresetOrder::presetsOf(m_grid);
        m_stale = false;
    }
    return m_presets;
}

QList<PresetSearch::Found> PresetSearch::find(const QStringList& terms)
{
    const QuickMatch::Query query(terms.join(u' '));
    if (query.isEmpty())
        return {};
    const QList<QuickPreset>& all = presets();
    QList<Found> found;
    // arrange() yields indexes into all in ranked order, so appending in turn keeps the ranking.
    for (const int index : PresetOrder::arrange(all, query, m_usage.history(), QDateTime::currentSecsSinceEpoch())) {
        const QuickPreset& preset = all.at(index);
        found.append({Preset::suffix(preset.menu, preset.button), &preset, query.score(preset.target),
                      int(query.words().size())});
    }
    return found;
}

const QuickPreset* PresetSearch::preset(const QString& id)
{
    int menu = 0;
    int button = 0;
    if (!parseId(id, menu, button))
        return nullptr;
    for (const QuickPreset& preset : presets()) {
        if (preset.menu == menu && preset.button == button)
            return &preset;
    }
    return nullptr;
}

bool PresetSearch::parseId(const QString& id, int& menu, int& button)
{
    if (id.size() < 2 || id.size() > 3)
        return false;
    bool ok = false;
    // All but the last character is the menu number, the last the button letter: "10h" gives menu
    // 10 and button 7.
    const int m = id.first(id.size() - 1).toInt(&ok);
    const int b = id.back().unicode() - u'a';
    // toInt() alone would also read "02c" and "+2c" as menu 2, so those spellings are refused
    // here.
    if (!ok || !Preset::isValidMenu(m) || !Preset::isValidButton(b) || id.front() == u'0' || id.front() == u'+')
        return false;
    menu = m;
    button = b;
    return true;
}

QString PresetSearch::description(const QuickPreset& preset)
{
    const QString folder = QDir::toNativeSeparators(preset.path);
    // A caption of blanks only counts as none, which avoids a line starting with a bare dash.
    return preset.menuCaption.trimmed().isEmpty() ? folder : preset.menuCaption + QStringLiteral(" \u2014 ") + folder;
}
