// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/background.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

class ExportedMenu;
class QDBusConnection;
class QSystemTrayIcon;
class TrayPopup;
class StatusNotifierItem;

// The program's icon in the notification area. Two kinds of tray hold it: a tray
// host on the session bus (StatusNotifierItem: KDE Plasma, GNOME's AppIndicator
// extension, the Xfce panel, waybar; the only kind on Wayland), which draws the
// tray menu itself at the icon, and an X11 tray (XEmbed), where the program pops
// the menu up on a right click. The bus is asked first and without waiting for
// it; while it has no tray host, an X11 tray is looked for. With no session bus
// nothing of the bus tray is made, the menu it would export neither. At login the tray
// often starts after the programs it hosts, so both keep watching and the icon
// goes in as soon as one appears, and again after the tray host restarts.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    using Probe = std::function<bool()>;
    using MenuSource = std::function<TrayPopup*()>;
    enum class Trays
    {
        BusThenX11,
        BusOnly,
        X11Only
    };

    explicit TrayHost(Probe x11TrayAvailable, QObject* parent = nullptr);
    ~TrayHost() override;

    // Where the menu a bus tray host draws comes from, asked for once the bus is
    // there; call before putInTray().
    void exportMenu(MenuSource popup);
    // Withdrawn, the bus host reads an empty menu.
    void offerMenu(bool offered);
    // A caption changed: the bus host is told to read the menu again.
    void menuCaptionsChanged();
    // Puts the icon into the tray, now or as soon as a tray host appears.
    void putInTray(Trays trays);
    // Takes the icon out for good (the program ends).
    void leave();

    // True while the icon is in a tray that is still there: only then can a
    // hidden window be found again.
    bool inTray() const;
    // The picture shown in the tray, the program icon.
    QIcon picture() const { return m_picture; }
    // The token the tray host passed with its last activation, given out once.
    QString takeActivationToken();

    // Well inside the few seconds a hidden start waits for a tray (MainWindow's
    // grace): a tray that comes two seconds in is found before the grace ends.
    static constexpr int WatchIntervalMs = 1000;
    static constexpr int WatchAttempts = 120;         // two minutes, then
    static constexpr int SlowWatchIntervalMs = 30000; // for as long as it takes

Q_SIGNALS:
    void leftClicked();
    // At the screen position the tray gave (the pointer's on an X11 tray).
    void rightClicked(const QPoint& pos);
    // inTray() changed, or the bus has said whether its tray host took the icon.
    void presenceChanged();

private:
    enum class Bus
    {
        Unasked,
        Connecting,
        Asking, // whether the bus has a tray host, before the item is made
        Connected,
        Unavailable
    };

    void onBus(const QDBusConnection& bus);
    void startItem(const QDBusConnection& bus);
    void onBusChanged();
    void lookForX11Tray();
    void stopX11Tray();
    void watchX11Tray();
    void ensureX11Icon();

    Probe m_x11TrayAvailable;
    QIcon m_picture;
    Trays m_trays = Trays::BusThenX11;
    Bus m_bus = Bus::Unasked;
    Background::Ticket m_connecting; // the session bus, while it is being connected
    StatusNotifierItem* m_item = nullptr;
    MenuSource m_menuSource;
    ExportedMenu* m_menu = nullptr;
    bool m_menuOffered = true;
    bool m_left = false;
    QSystemTrayIcon* m_x11Icon = nullptr;
    QTimer m_watch{this};
    int m_attemptsLeft = 0;
    bool m_inX11Tray = false;
    bool m_lookingForX11 = false;
};
