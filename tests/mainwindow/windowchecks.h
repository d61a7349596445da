// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/keylayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStringList>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

// Small helpers of the main window's tests.

// What the close box of the window manager delivers: a spontaneous close event.
inline bool closeBox(QWidget& window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
    return event.isAccepted();
}

inline QString menuKey(int menu) { return KeyLayout::menuCaptionKey(menu); }

// The names of the dialog's widgets that start with prefix and are shown in it.
inline QStringList visibleNames(QWidget* dialog, const QString& prefix)
{
    QStringList names;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (child->objectName().startsWith(prefix) && child->isVisibleTo(dialog))
            names.append(child->objectName());
    return names;
}
