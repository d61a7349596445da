// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/presetbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>

PresetButton::PresetButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
}

void PresetButton::setText(const QString& text)
{
    QPushButton::setText(text);
    setShortcut(QKeySequence()); // gives up the key that the caption's "&" claimed
}

void PresetButton::mousePressEvent(QMouseEvent* event)
{
    m_pressedHere |= event->button();
    QPushButton::mousePressEvent(event);
}

// The second press of a double click: its release opens nothing a second time.
void PresetButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    m_pressedHere &= ~event->button();
}

// A release counts only over the button that the same mouse button was pressed
// on, as with every push button: dragging off it, onto another preset or out of
// the window, lets go of it.
void PresetButton::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const bool acts = m_pressedHere.testFlag(button) && hitButton(event->position().toPoint());
    m_pressedHere &= ~button;
    QPushButton::mouseReleaseEvent(event);
    if (acts)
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
