// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class Desktop;
class FolderOpen;
class HelpViewer;
class TrayPopup;
class PresetGrid;
class QPoint;

// The windows the main window opens beside itself: the hidden holder of the tray
// menu (made on first need, kept until exit), the modeless help viewer (made on
// first use, gone when closed) and the modal about box.
class CompanionWindows : public QObject
{
    Q_OBJECT

public:
    // owner: the main window, which owns these helpers and the about box. The
    // tray menu opens its presets through open.
    CompanionWindows(const PresetGrid& grid, Desktop& desktop, FolderOpen& open, QWidget* owner);
    ~CompanionWindows() override;

    // Pops the tray menu up and returns once it is closed and its choice has run.
    // A position off every screen is brought onto the nearest one.
    void popUpTrayMenu(const QPoint& globalPos);
    // The tray menu's window, made now if need be (a tray host on the session bus
    // draws its menu itself and reads it from the start).
    TrayPopup* trayMenu();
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

    QWidget* m_owner;
    const PresetGrid& m_grid;
    Desktop& m_desktop;
    FolderOpen& m_open;
    QPointer<TrayPopup> m_popup;
    QPointer<TrayPopup> m_discardedPopup;
    QPointer<HelpViewer> m_help;
};
