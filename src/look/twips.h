// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

// Layouts are given in twips, 1/1440 of an inch: 15 to a device-independent
// pixel at the 96 dpi reference. Every conversion of the program goes through
// here. A box is converted by its edges, so boxes that meet in twips meet in
// pixels too.
namespace Twips
{
inline constexpr int PerPixel = 15;

inline int px(int twips) { return qRound(twips / double(PerPixel)); }

inline QRect rect(int left, int top, int width, int height)
{
    const int x = px(left);
    const int y = px(top);
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}

inline QRect rect(const QRect& twips) { return rect(twips.x(), twips.y(), twips.width(), twips.height()); }

inline QSize size(const QSize& twips) { return QSize(px(twips.width()), px(twips.height())); }
} // namespace Twips
