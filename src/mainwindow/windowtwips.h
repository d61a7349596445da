#pragma once

#include <QRect>
#include <QtGlobal>

// The main window is laid out in twips, 15 to a device-independent pixel. A box
// is converted by its edges, so boxes that meet in twips meet in pixels too.
namespace WindowTwips
{
inline int px(int twips) { return qRound(twips / 15.0); }

inline QRect rect(int left, int top, int width, int height)
{
    const int x = px(left);
    const int y = px(top);
    return QRect(x, y, px(left + width) - x, px(top + height) - y);
}
} // namespace WindowTwips
