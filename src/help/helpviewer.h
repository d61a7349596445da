// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "help/helppages.h"

#include <QWidget>
#include <array>

class QPushButton;
class QScrollArea;

// The built-in manual: five fixed pages reached through links and one Back
// button. Every page has a fixed parent, so there is no history. A top-level,
// modeless window that deletes itself when closed.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows page and leaves back as the one visible Back button; every link and
    // Back button does exactly this for its own route.
    void showPage(HelpPage page, BackButton back);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildButtonBar();
    void layOutPages();
    void connectRoutes();

    std::array<QWidget*, HelpPageCount> m_pages{};
    std::array<QPushButton*, BackButtonCount> m_backButtons{};
    QScrollArea* m_scrolled = nullptr;
};
