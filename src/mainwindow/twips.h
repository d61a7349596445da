#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtMath>

// The layout is drawn in twips; 15 of them make a device-independent pixel.
namespace Twips
{
inline int px(int twips) { return qRound(twips / 15.0); }
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace Twips
