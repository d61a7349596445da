// SPDX-License-Identifier: GPL-3.0-or-later
#include "trayhost.h"

#include "programicon.h"

// Shows the tray icon once the probe reports a tray, and turns its left and right clicks into
// signals. putInTray asks the probe at once; if there is no tray, the timer calls lookForTray
// until one is found.
TrayHost::TrayHost(Probe trayAvailable, QObject* parent)
    : QObject(parent)
    , m_trayAvailable(std::move(trayAvailable))
    , m_icon(ProgramIcon::program(), this)
{
    m_icon.setObjectName(QStringLiteral("TrayIcon"));
    m_icon.setToolTip(QStringLiteral("Click to show / Right-click for menu"));
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT leftClicked();
        else if (reason == QSystemTrayIcon::Context)
            Q_EMIT rightClicked();
    });
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &TrayHost::lookForTray);
}

void TrayHost::putInTray()
{
    // A repeated call during the wait must not refill the countdown.
    if (m_inTray || m_watch.isActive())
        return;
    if (m_trayAvailable()) {
        m_icon.show();
        m_inTray = true;
        return;
    }
    m_attemptsLeft = WatchAttempts;
    m_watch.start(WatchIntervalMs);
}

void TrayHost::lookForTray()
{
    if (m_trayAvailable()) {
        m_watch.stop();
        m_icon.show();
        m_inTray = true;
    } else if (--m_attemptsLeft == 0) {
        // Reached at the 60th failed look, after 60 × 2 s. The count then goes below 0, so this
        // runs once per wait.
        m_watch.setInterval(SlowWatchIntervalMs);
    }
}
