// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
} // namespace TextFit
