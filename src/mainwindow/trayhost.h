// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

// The program's icon in the notification area: left click and right click are
// reported, no context menu is attached (the main window decides what a right
// click does). At login the tray host often starts after the programs it hosts,
// so while there is none the icon keeps watching for one and goes in when it comes.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    using Probe = std::function<bool()>;

    explicit TrayHost(Probe trayAvailable, QObject* parent = nullptr);

    // Puts the icon into the tray, now or as soon as a tray host appears.
    void putInTray();
    // True while the icon is in a tray that is still there: only then can a
    // hidden window be found again.
    bool inTray() const { return m_inTray && m_trayAvailable(); }
    QSystemTrayIcon* icon() { return &m_icon; }

    static constexpr int WatchIntervalMs = 2000;
    static constexpr int WatchAttempts = 60; // two minutes, then
    static constexpr int SlowWatchIntervalMs = 30000; // for as long as it takes

Q_SIGNALS:
    void leftClicked();
    void rightClicked();

private:
    void lookForTray();

    Probe m_trayAvailable;
    QSystemTrayIcon m_icon;
    QTimer m_watch{this};
    int m_attemptsLeft = 0;
    bool m_inTray = false;
};
