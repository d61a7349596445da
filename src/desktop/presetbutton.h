// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A command button that acts on the release of a mouse button only: it reports
// which button was released over it. Clicks, Space, Enter and its access key do
// nothing of themselves.
class PresetButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PresetButton(QWidget* parent = nullptr);

Q_SIGNALS:
    void released(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
};
