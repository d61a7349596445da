// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// A mouse event as the window system delivers it, at pos in widget: a release goes
// to the widget its press went to, and two quick clicks make Qt report a double click.
inline void systemMouse(QTest::MouseAction action, QWidget* widget, Qt::MouseButton button, QPoint pos)
{
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseEvent(action, window, button, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
}
