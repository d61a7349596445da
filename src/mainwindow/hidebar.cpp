// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/hidebar.h"

#include "look/twips.h"

#include <QPushButton>

namespace
{
QPushButton* addButton(QFrame* bar, const char* name, const QString& caption, const QString& tooltip, int left)
{
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    // Keeps the Enter key from treating the button as a dialog's automatic default.
    button->setAutoDefault(false);
    button->setGeometry(Twips::rect(left, 0, 1230, 375).translated(bar->contentsRect().topLeft()));
    return button;
}
} // namespace

HideBar::HideBar(QWidget* parent)
    : QFrame(parent)
{
    // The frame is set up before the buttons are added, because addButton places them relative to
    // the contents corner.
    setObjectName(QStringLiteral("PicHidehelp"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFixedSize(Twips::px(2535), Twips::px(440));

    QPushButton* exit = addButton(this, "CmdExit", tr("E&xit"), tr("Close Program"), 0);
    // Exit ends at 1230 twips, pixel 82, and Hide starts at 1250, pixel 83, which leaves a gap of
    // one pixel.
    QPushButton* hide = addButton(this, "CmdHide1", tr("&Hide"), tr("Minimize to System Tray"), 1250);
    connect(exit, &QPushButton::clicked, this, &HideBar::exitClicked);
    connect(hide, &QPushButton::clicked, this, &HideBar::hideClicked);
}
