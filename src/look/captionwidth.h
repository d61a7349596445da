// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/twips.h"

#include <QString>

// The one check applied to a menu caption: drawn on one line in Times New Roman
// 8.25 pt, ampersands drawn as characters, it may be at most 2400 twips wide.
// Measured at the 96 dpi reference (15 twips a pixel), whatever the screen.
namespace CaptionWidth
{
inline constexpr double LimitTwips = 2400.0;
inline constexpr double TwipsPerPixel = Twips::PerPixel;

double twips(const QString& caption);
inline bool fits(const QString& caption) { return twips(caption) <= LimitTwips; }
} // namespace CaptionWidth
