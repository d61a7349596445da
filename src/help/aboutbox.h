// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Desktop;
class QPushButton;

// The about box: the program's name and version, the copyright notice, a short
// description and a link to the web page, all as the build set them.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(Desktop& desktop, QWidget* parent = nullptr);

    static QString applicationTitle();
    static QString webAddress();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openWebPage();

    Desktop& m_desktop;
    QPushButton* m_ok;
};
