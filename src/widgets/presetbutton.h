// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A command button that acts on the release of a mouse button only: it reports
// which button was released over it, when that button was also pressed on it.
// Clicks, Space, Enter and its access key do nothing of themselves.
class PresetButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PresetButton(QWidget* parent = nullptr);

    // Shows the caption, its access key underlined as in every caption, but takes
    // no key of the window: the key stays with the window's menus and buttons.
    void setText(const QString& text);

Q_SIGNALS:
    void released(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    Qt::MouseButtons m_pressedHere; // pressed on this button and not yet released
};
