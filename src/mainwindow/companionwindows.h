// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class Desktop;
class Frmhelp;
class QSystemTrayIcon;
class FrmPopup;
class PresetGrid;
class QPoint;

// The windows the main window opens beside itself: the hidden holder of the tray
// menu (made on first need, kept until exit), the modeless help viewer (made on
// first use, gone when closed) and the modal about box.
class CompanionWindows : public QObject
{
    Q_OBJECT

public:
    CompanionWindows(const PresetGrid& grid, Desktop& desktop, QObject* parent = nullptr);
    ~CompanionWindows() override;

    // Pops the tray menu up and returns once it is closed and its choice has run.
    void popUpTrayMenu(const QPoint& globalPos);
    // Tray hosts on the session bus that only ever draw the item's own menu (and
    // never tell the program of a right click) get the tray menu to draw, so the
    // user reaches the same entries there. Such hosts show it whether or not the
    // main window is shown.
    void offerTrayMenu(QSystemTrayIcon& icon);
    // Shows the help viewer, or brings the open one forward.
    void openHelp();
    void showAbout();

    // The first two exit steps: the tray menu's window, then the help viewer.
    void discardTrayMenu();
    void closeHelp();

Q_SIGNALS:
    void configureRequested();
    // Queued: the exit steps destroy the tray menu's window while it still emits.
    void exitRequested();

private:
    void ensureTrayMenu();

    const PresetGrid& m_grid;
    Desktop& m_desktop;
    QPointer<FrmPopup> m_popup;
    QPointer<FrmPopup> m_discardedPopup;
    QPointer<Frmhelp> m_help;
};
