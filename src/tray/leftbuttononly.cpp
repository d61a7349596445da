// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/leftbuttononly.h"

#include <QMenu>
#include <QMouseEvent>

bool LeftButtonOnly::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return type == QEvent::MouseButtonRelease; // no other button chooses
    const auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return false;
    QAction* under = menu->actionAt(mouse->position().toPoint());
    switch (type) {
    case QEvent::MouseButtonPress:
        m_pressedOn.insert(menu, under);
        return false;
    case QEvent::MouseButtonDblClick: // the click before it has chosen already
        m_pressedOn.remove(menu);
        return false;
    default:
        // A release off this menu's entries is the menu's own business (it hands it
        // on to the menu it came from, or closes); over an entry it chooses that
        // entry only when the press was on it too.
        return under && under != m_pressedOn.take(menu);
    }
}
