// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QPushButton;

// The bottom bar PicHidehelp with "E&xit" (CmdExit) and "&Hide" (CmdHide1).
class HideBar : public QFrame
{
    Q_OBJECT

public:
    explicit HideBar(QWidget* parent = nullptr);

Q_SIGNALS:
    void exitClicked();
    void hideClicked();
};
