// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QWidget;
class QIcon;

// The colours of the layout, and what makes them readable on any colour scheme.
namespace Colours
{
// The layout's blue: the title strip, the path label, the about box's link and
// the help pages' titles.
inline QColor blue() { return QColor(0x00, 0x00, 0xff); }

// Sets the colour the widget draws its text in.
void setText(QWidget& widget, const QColor& colour);

// What text needs against its background to be read, and an icon to be made
// out (the contrast ratio of the Web Content Accessibility Guidelines).
inline constexpr double TextContrast = 4.5;
inline constexpr double IconContrast = 3.0;
// The relative luminance of a colour, 0 (black) to 1 (white).
double luminance(const QColor& colour);
// From 1 (the same luminance) to 21 (black and white).
double contrast(const QColor& a, const QColor& b);
// The layout's colour where it can be read on the background; on a background
// too dark (or too light) for it, the colour of the same hue made just lighter
// (or darker) enough to be read: the layout's black becomes a light grey on a
// dark colour scheme.
QColor readable(const QColor& colour, const QColor& background);
QColor readableBlue(const QColor& background);
// Draws the widget's text in the layout's colour, made readable on the widget's
// background, and keeps it so when the palette changes (a dark colour scheme).
void setReadableText(QWidget& widget, const QColor& colour);
void setReadableBlueText(QWidget& widget);
// The icon as it is where it stands out from the background of lists and text
// boxes (the palette's Base); where it does not (a theme's dark outlines on a dark
// colour scheme), drawn with its lightness turned over, so dark becomes light.
QIcon readableIcon(const QIcon& icon);
} // namespace Colours
