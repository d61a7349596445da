// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;

// Texts in the fixed layout that a translation makes longer than their box: they
// are cut short with "…" rather than cut off, and the whole text becomes the
// tooltip. A text that fits is left exactly as it is.
namespace TextFit
{
// A one-line label ends in "…" where it would run past its box.
void elideLine(QLabel& label);
// A word-wrapped label keeps the lines its box holds, the last ending in "…".
void fitParagraph(QLabel& label);
// The text a label had before it was cut short, or an empty string.
inline constexpr char ElidedFrom[] = "vantrelElidedFrom";

// No window is wide enough to show more than the first MostDrawn characters of a
// caption, and laying a text out costs time in proportion to its whole length at
// every paint: a caption read from a file edited by hand may hold a megabyte. So
// what a widget is given to draw is cut to that many characters, never between the
// two halves of a surrogate pair; a shorter text is handed over exactly as it is,
// and the settings keep the whole caption.
inline constexpr qsizetype MostDrawn = 512;
QString drawable(const QString& text);
} // namespace TextFit
