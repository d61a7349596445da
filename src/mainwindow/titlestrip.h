// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

// The title strip above the pages (Frame1 with the label LblMenus): the caption of
// the menu item whose page is shown, centred in blue. Like a menu entry, a single
// "&" is not drawn and underlines the next character; "&&" draws one "&".
class TitleStrip : public QFrame
{
    Q_OBJECT

public:
    explicit TitleStrip(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }

private:
    QLabel* m_label;
    QString m_caption;
};
