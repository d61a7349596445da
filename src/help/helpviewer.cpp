// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helpviewer.h"

#include "help/helppage.h"
#include "help/linklabel.h"
#include "look/fonts.h"
#include "look/programicon.h"
#include "look/screencentre.h"
#include "look/twips.h"

#include <QPushButton>
#include <QScrollArea>

namespace
{
// The client area holds the pages exactly: they start 360 twips down, under the
// button bar, and are 7180 x 5660 twips.
constexpr int ClientWidth = 7180;
constexpr int PagesTop = 360;
constexpr int PagesHeight = 5660;
// Ten twips more than PagesTop, so the bar reaches slightly below the line where the pages begin.
// The scroll area is created later and so lies on top there.
constexpr int BarHeight = 370;
} // namespace

// The order matters: the bar and the pages must exist before connectRoutes() looks up their
// widgets by name, and before showPage() walks both arrays.
HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Frmhelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Vantrel Help"));
    setWindowIcon(ProgramIcon::help());
    setFont(Fonts::control());
    setFixedSize(Twips::px(ClientWidth), Twips::px(PagesTop + PagesHeight));

    buildButtonBar();
    // The pages scroll under the bar where the screen is too small for them.
    // Built in the window, so that they fit their texts in the window's font.
    auto* pages = new QWidget(this);
    pages->setObjectName(QStringLiteral("Pages"));
    pages->setFixedSize(Twips::rect(0, PagesTop, ClientWidth, PagesHeight).size());
    const auto layouts = HelpPages::pages();
    for (int i = 0; i < HelpPageCount; ++i)
        m_pages[i] = buildHelpPage(layouts[i], pages);
    m_scrolled = new QScrollArea(this);
    m_scrolled->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of pages and reparents it, yet the links stay descendants of
    // the window, so connectRoutes() still finds them.
    m_scrolled->setWidget(pages);
    // Needed here because Qt holds back the resize event of a hidden window until it is shown.
    layOutPages();
    scrollWhereTooLarge(*this, *m_scrolled);
    connectRoutes();
    showPage(HelpPage::Enter, BackButton::Start);

    centreOnScreen(*this, parent);
}

void HelpViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutPages();
}

void HelpViewer::layOutPages()
{
    // Whatever height is left below the bar goes to the pages; at full size that is 6020 - 360 =
    // 5660 twips.
    m_scrolled->setGeometry(0, Twips::px(PagesTop), width(), height() - Twips::px(PagesTop));
}

void HelpViewer::buildButtonBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PicBar"));
    bar->setGeometry(0, 0, Twips::px(ClientWidth), Twips::px(BarHeight));
    const auto names = HelpPages::backButtonNames();
    // All the buttons get the same rectangle, so the bar looks right only while showPage() keeps a
    // single one visible.
    for (int i = 0; i < BackButtonCount; ++i) {
        auto* button = new QPushButton(tr("&Back"), bar);
        button->setObjectName(names[i].toString());
        button->setGeometry(Twips::rect(0, 0, 900, 320));
        button->setAutoDefault(false);
        m_backButtons[i] = button;
    }
    // It marks the start page, from which there is no way back.
    m_backButtons[int(BackButton::Start)]->setEnabled(false);
}

void HelpViewer::connectRoutes()
{
    // A trigger must equal the object name of a link or button already built. One click handler
    // serves both kinds.
    for (const HelpRoute& route : HelpPages::routes()) {
        QWidget* trigger = findChild<QWidget*>(route.trigger.toString());
        Q_ASSERT(trigger);
        // Page and back are copied into the handler, which outlives this loop.
        const auto go = [this, page = route.page, back = route.back] { showPage(page, back); };
        if (auto* link = qobject_cast<LinkLabel*>(trigger))
            connect(link, &LinkLabel::clicked, this, go);
        else if (auto* button = qobject_cast<QPushButton*>(trigger))
            connect(button, &QPushButton::clicked, this, go);
    }
}

void HelpViewer::showPage(HelpPage page, BackButton back)
{
    // Enum values serve as indexes: Enter with Start shows m_pages[1] and m_backButtons[0], and
    // hides the rest.
    for (int i = 0; i < HelpPageCount; ++i)
        m_pages[i]->setVisible(i == int(page));
    for (int i = 0; i < BackButtonCount; ++i)
        m_backButtons[i]->setVisible(i == int(back));
}
