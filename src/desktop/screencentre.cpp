// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

// Does window placement as rectangle arithmetic: one function moves the window itself, the other
// only computes a frame for its caller.
void centreOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed(QPoint(), window.size());
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

QRect keptWhollyIn(const QRect& frame, const QRect& area)
{
    const auto kept = [](int start, int length, int areaStart, int areaLength) {
        // The far edge is applied first so that the near edge wins. In an area from 0 to 100,
        // length 30 at 90 moves to 70; length 120 at 10 gives -20, then 0.
        return std::max(std::min(start, areaStart + areaLength - length), areaStart);
    };
    return QRect(QPoint(kept(frame.x(), frame.width(), area.x(), area.width()),
                        kept(frame.y(), frame.height(), area.y(), area.height())),
                 frame.size());
}
