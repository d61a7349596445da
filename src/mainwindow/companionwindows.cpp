// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/companionwindows.h"

#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "settings/presetgrid.h"
#include "tray/traypopup.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

CompanionWindows::CompanionWindows(const PresetGrid& grid, Desktop& desktop, FolderOpen& open, QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
    , m_grid(grid)
    , m_desktop(desktop)
    , m_open(open)
{
}

CompanionWindows::~CompanionWindows()
{
    delete m_popup.data();
    delete m_discardedPopup.data(); // the event loop ended before its deferred delete
    delete m_help.data();
}

void CompanionWindows::ensureTrayMenu()
{
    if (m_popup)
        return;
    // No parent: a child widget would be shown inside the main window with it.
    m_popup = new TrayPopup(m_grid, m_open);
    connect(m_popup, &TrayPopup::helpRequested, this, &CompanionWindows::openHelp);
    connect(m_popup, &TrayPopup::configureRequested, this, &CompanionWindows::configureRequested);
    connect(m_popup, &TrayPopup::exitRequested, this, &CompanionWindows::exitRequested, Qt::QueuedConnection);
}

namespace
{
QPoint onScreen(const QPoint& pos)
{
    const QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
        for (const QScreen* other : QGuiApplication::screens()) {
            const auto distance = [&pos](const QScreen* s) {
                const QRect r = s->geometry();
                return (QPoint(qBound(r.left(), pos.x(), r.right()), qBound(r.top(), pos.y(), r.bottom())) - pos)
                    .manhattanLength();
            };
            if (distance(other) < distance(screen))
                screen = other;
        }
    }
    if (!screen)
        return pos;
    const QRect r = screen->geometry();
    return {qBound(r.left(), pos.x(), r.right()), qBound(r.top(), pos.y(), r.bottom())};
}
} // namespace

void CompanionWindows::popUpTrayMenu(const QPoint& globalPos)
{
    ensureTrayMenu();
    m_popup->popupAt(onScreen(globalPos));
}

TrayPopup* CompanionWindows::trayMenu()
{
    ensureTrayMenu();
    return m_popup;
}

void CompanionWindows::openHelp()
{
    if (!m_help)
        m_help = new HelpViewer(); // deletes itself when closed
    m_help->setWindowState(m_help->windowState() & ~Qt::WindowMinimized);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void CompanionWindows::showAbout()
{
    // Owned by the main window, so the desktop lists no task of its own for it;
    // the box centres itself on its owner's screen.
    AboutBox box(m_desktop, m_owner);
    box.exec();
}

void CompanionWindows::discardTrayMenu()
{
    if (!m_popup)
        return;
    m_popup->close();
    // Later, in case the exit runs while the menu's own loop is still on the stack.
    m_popup->deleteLater();
    m_discardedPopup = m_popup;
    m_popup = nullptr;
}

void CompanionWindows::closeHelp()
{
    if (!m_help)
        return;
    m_help->close();
    delete m_help.data();
}
