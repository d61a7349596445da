// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/presetgrid.h"

// Holds the captions and paths in two flat arrays and turns menu and button numbers into positions
// in them. A setter stores the new value before it emits, so a directly connected slot that reads
// the grid back sees the new value.
PresetGrid::PresetGrid(QObject* parent)
    : QObject(parent)
{
}

int PresetGrid::index(int menu, int button)
{
    // Menu 2, button 3 gives (2 - 1) * 8 + 3 = 11. Release builds drop the assert, so callers must
    // pass valid numbers.
    Q_ASSERT(Preset::isValidMenu(menu) && Preset::isValidButton(button));
    return Preset::slot(menu, button);
}

QString PresetGrid::menuCaption(int menu) const
{
    Q_ASSERT(Preset::isValidMenu(menu));
    return m_menuCaptions[Preset::menuSlot(menu)];
}

QString PresetGrid::presetCaption(int menu, int button) const { return m_presets[index(menu, button)].caption; }

QString PresetGrid::presetPath(int menu, int button) const { return m_presets[index(menu, button)].path; }

void PresetGrid::setMenuCaption(int menu, const QString& caption)
{
    Q_ASSERT(Preset::isValidMenu(menu));
    QString& held = m_menuCaptions[Preset::menuSlot(menu)];
    if (held == caption)
        return;
    held = caption;
    Q_EMIT menuCaptionChanged(menu);
}

void PresetGrid::nameMenu(int menu, const QString& caption)
{
    // Going through setMenuCaption keeps its change check: clearing a caption that is already
    // "Untitled" emits nothing.
    setMenuCaption(menu, caption.isEmpty() ? untitled() : caption);
}

void PresetGrid::setPresetCaption(int menu, int button, const QString& caption)
{
    QString& held = m_presets[index(menu, button)].caption;
    if (held == caption)
        return;
    held = caption;
    Q_EMIT presetCaptionChanged(menu, button);
}

void PresetGrid::setPresetPath(int menu, int button, const QString& path)
{
    QString& held = m_presets[index(menu, button)].path;
    if (held == path)
        return;
    held = path;
    Q_EMIT presetPathChanged(menu, button);
}
