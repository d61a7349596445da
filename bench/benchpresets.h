// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"

#include <QString>

// The 80 presets the quick-open and search benchmarks measure, the same as the
// start-up benchmark's settings file: every menu item named, every preset with
// a caption and a folder, and each folder opened one to five times.
inline void fillBenchPresets(PresetGrid& grid, UsageKeeper& usage)
{
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        grid.setMenuCaption(m, QStringLiteral("Menu item %1").arg(m));
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            const QString suffix = Preset::suffix(m, b);
            grid.setPresetCaption(m, b, QStringLiteral("Preset ") + suffix);
            grid.setPresetPath(m, b, QStringLiteral("/home/someone/Projects/folder ") + suffix);
            for (int n = 0; n <= (m * 7 + b) % 5; ++n)
                usage.recordOpen(QStringLiteral("/home/someone/Projects/folder ") + suffix,
                                 1'700'000'000 + m * 100 + b);
        }
    }
}
