// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A command button that acts on the release of a mouse button only: it reports
// which button was released over it, when that button was also pressed on it.
// Clicks, Space, Enter and its access key do nothing of themselves; the press
// that a screen reader asks for counts as a left release. The keys that open a
// context menu (the Menu key, Shift+F10) count as a right release, and so does
// the "ShowMenu" action a screen reader offers.
//
// A caption too wide for the button shows its start and ends in an ellipsis;
// the whole caption is the button's accessible name, and follows the tooltip's
// text where the button has one. A button without a caption is named for a
// screen reader by the text given for it (which preset it is).
class PresetButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PresetButton(QWidget* parent = nullptr);

    // Shows the caption, its access key underlined as in every caption, but takes
    // no key of the window: the key stays with the window's menus and buttons.
    void setText(const QString& text);
    // What a screen reader calls the button while it has no caption.
    void setEmptyName(const QString& name);
    // What the button draws of its caption at its present width.
    QString shownText() const;
    // The caption as it reads, without its access-key marks.
    QString plainText() const;
    // What the Menu key does: reports a right release.
    void releaseRightButton();

Q_SIGNALS:
    // The one thing the button reports (see above); QAbstractButton's own
    // released() is left to Qt and means nothing here.
    void releasedWith(Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void nameForScreenReaders();
    int roomForText() const;

    Qt::MouseButtons m_pressedHere; // pressed on this button and not yet released
    bool m_releasing = false;       // within a mouse release, whose click is not a screen reader's
    QString m_emptyName;
};
