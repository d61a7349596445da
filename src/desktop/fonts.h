#pragma once

#include <QFont>

// The program names the fonts of its layout the classic way; on Linux the
// metric-compatible Liberation faces stand in for them.
namespace Fonts
{
// Registers "Times New Roman" -> "Liberation Serif", "Arial" and "MS Sans Serif"
// -> "Liberation Sans", "MS Serif" -> "Liberation Serif". Call once at start.
void registerSubstitutions();

// A font of the layout: family and size in points, as the layout gives them.
QFont layoutFont(const QString& family, qreal points, bool bold = false);
} // namespace Fonts
