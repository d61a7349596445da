// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The fonts and colours of the layout. The program names the fonts the classic
// way; on Linux the metric-compatible Liberation faces stand in for them.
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

namespace Colours
{
// The layout's blue: the title strip, the path label, the about box's link and
// the help pages' titles.
inline QColor blue() { return QColor(0x00, 0x00, 0xff); }

// Sets the colour the widget draws its text in.
void setText(QWidget& widget, const QColor& colour);
} // namespace Colours
