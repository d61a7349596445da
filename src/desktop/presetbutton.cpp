// SPDX-License-Identifier: GPL-3.0-or-later
#include "presetbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Lets the base class finish a mouse release before emitting its own released(button), and
// swallows the key and shortcut events that would make the base class click.
PresetButton::PresetButton(QWidget* parent)
    : QPushButton(parent)
{
    // In a dialog, an auto-default button can become the one that Enter clicks while another
    // widget has the focus, and keyPressEvent() here would not see that key.
    setAutoDefault(false);
}

void PresetButton::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    QPushButton::mouseReleaseEvent(event);
    Q_EMIT released(button);
}

void PresetButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Select:
        event->accept(); // keyboard activation does nothing
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void PresetButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

bool PresetButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) { // the access key
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}
