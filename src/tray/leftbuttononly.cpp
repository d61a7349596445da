// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftbuttononly.h"

#include <QMouseEvent>

bool LeftButtonOnly::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return true;
    return QObject::eventFilter(watched, event);
}
