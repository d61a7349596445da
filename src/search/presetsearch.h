// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/presetorder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class PresetGrid;
class UsageKeeper;

// The presets as a desktop's search finds them: the quick-open window's matcher
// and order (QuickMatch, PresetOrder, the usage history) over the presets that
// have a folder, all of it in memory, so that a query never waits for a disk.
// The presets are gathered again only after the grid has changed.
class PresetSearch : public QObject
{
    Q_OBJECT

public:
    struct Found
    {
        QString id; // "2c": what the search hands back to open it
        const QuickPreset* preset = nullptr;
        int score = 0;
        int words = 0; // of the query, for how good the score is
    };

    PresetSearch(const PresetGrid& grid, const UsageKeeper& usage, QObject* parent = nullptr);

    // The presets that match every term (a term may hold several words), best
    // first. No terms, or only blank ones, match nothing: a search asks only once
    // something has been typed.
    QList<Found> find(const QStringList& terms);
    // The preset an id names, if it still has a folder.
    const QuickPreset* preset(const QString& id);

    // The line under a preset's caption: its menu item and its folder, as the
    // quick-open window shows them.
    static QString description(const QuickPreset& preset);
    // "2c" for (2, 2); false for anything that names no preset.
    static bool parseId(const QString& id, int& menu, int& button);

private:
    const QList<QuickPreset>& presets();

    const PresetGrid& m_grid;
    const UsageKeeper& m_usage;
    QList<QuickPreset> m_presets;
    bool m_stale = true;
};
