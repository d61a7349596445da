// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Desktop;
class QPushButton;

// The about box: the program's name and version, the copyright notice, a short
// description and a link to the web page, all as the build set them. Without a
// web page (a build whose publisher set none) the link is hidden.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(Desktop& desktop, QWidget* parent = nullptr, QString webAddress = builtWebAddress());

    static QString applicationTitle();
    // The project's web page as the build was given it; empty when it was not.
    static QString builtWebAddress();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openWebPage();

    Desktop& m_desktop;
    QString m_webAddress;
    QPushButton* m_ok;
};
