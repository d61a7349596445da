#pragma once

#include <QRect>
#include <QtGlobal>

// Layouts are given in twips, 15 to a device-independent pixel at 96 dpi.
// A box is converted by its edges, so boxes that meet in twips meet in pixels too.
namespace Twips
{
inline int px(int twips) { return qRound(twips / 15.0); }

inline QRect rect(int left, int top, int width, int height)
{
    const int x = px(left);
    const int y = px(top);
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}
} // namespace Twips
