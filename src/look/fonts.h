// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The fonts of the layout. The program names the fonts the classic way; on
// Linux the metric-compatible Liberation faces stand in for them.
namespace Fonts
{
// Registers "Times New Roman" -> "Liberation Serif", "Arial" and "MS Sans Serif"
// -> "Liberation Sans", "MS Serif" -> "Liberation Serif". Call once at start.
void registerSubstitutions();

// A font of the layout: family and size in points, as the layout gives them.
QFont layoutFont(const QString& family, qreal points, bool bold = false);

// The font of the windows and of their controls: "MS Sans Serif" 8.25 pt.
QFont control(bool bold = false);
// The font a menu caption is drawn in on the title strip and measured in
// against the caption width limit: "Times New Roman" 8.25 pt.
QFont caption();
} // namespace Fonts
