// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/trayhost.h"

#include "look/programicon.h"
#include "sessionbus/sessionbus.h"
#include "tray/exportedmenu.h"
#include "tray/logging.h"
#include "tray/statusnotifieritem.h"
#include "tray/traypopup.h"

#include <QCursor>
#include <QPointer>
#include <QSystemTrayIcon>

namespace
{
// Asked for when the icon is made, so that it speaks the language loaded at start.
QString trayToolTip() { return TrayHost::tr("Click to show / Right-click for menu"); }
} // namespace

// Nothing is asked of the bus or of an X11 tray before putInTray(). The probe is called anew at
// each check, so what it captures has to last as long as this object uses it.
TrayHost::TrayHost(Probe x11TrayAvailable, QObject* parent)
    : QObject(parent)
    , m_x11TrayAvailable(std::move(x11TrayAvailable))
    , m_picture(ProgramIcon::program())
{
    m_watch.setInterval(WatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &TrayHost::watchX11Tray);
}

TrayHost::~TrayHost() = default;

void TrayHost::exportMenu(MenuSource popup) { m_menuSource = std::move(popup); }

void TrayHost::offerMenu(bool offered)
{
    // Kept as well, since the menu may not exist yet; onBus() applies it when it makes the menu.
    m_menuOffered = offered;
    if (m_menu)
        m_menu->setOffered(offered);
}

void TrayHost::menuCaptionsChanged()
{
    if (m_menu)
        m_menu->prepare();
}

void TrayHost::putInTray(Trays trays)
{
    if (m_bus != Bus::Unasked || m_lookingForX11)
        return;
    m_trays = trays;
    if (trays == Trays::X11Only) {
        lookForX11Tray();
        return;
    }
    m_bus = Bus::Connecting;
    m_connecting = SessionBus::connectLater([this](const QDBusConnection& bus) { onBus(bus); });
}

void TrayHost::onBus(const QDBusConnection& bus)
{
    if (m_left)
        return;
    if (!bus.isConnected()) {
        qCDebug(lcTray, "no session bus: only an X11 tray can take the icon");
        m_bus = Bus::Unavailable;
        onBusChanged();
        return;
    }
    if (m_trays == Trays::BusOnly) {
        startItem(bus);
        return;
    }
    // Whether the bus has a tray host is asked before the item and its menu are
    // made: without one the icon goes into the X11 tray first, and the item,
    // which a tray host that comes later will find, after it.
    m_bus = Bus::Asking;
    StatusNotifierItem::askForWatcher(bus, this, [this, bus](bool present) {
        if (m_left)
            return;
        if (!present) {
            m_bus = Bus::Connected; // decided: the X11 tray, until a host comes
            lookForX11Tray();
        }
        startItem(bus);
    });
}

void TrayHost::startItem(const QDBusConnection& bus)
{
    m_bus = Bus::Connected;
    if (m_menuSource && !m_menu) {
        QPointer<TrayPopup> holder(m_menuSource());
        m_menu = new ExportedMenu(
            holder->popupMenu(),
            [holder] {
                if (holder)
                    holder->refreshCaptions();
            },
            this);
        m_menu->setOffered(m_menuOffered);
    }
    m_item = new StatusNotifierItem(bus, m_picture, trayToolTip(), this);
    m_item->setObjectName(QStringLiteral("TrayIcon"));
    m_item->setMenu(m_menu);
    connect(m_item, &StatusNotifierItem::stateChanged, this, &TrayHost::onBusChanged);
    connect(m_item, &StatusNotifierItem::activated, this, &TrayHost::leftClicked);
    connect(m_item, &StatusNotifierItem::contextMenuRequested, this, &TrayHost::rightClicked);
    m_item->start();
}

void TrayHost::leave()
{
    m_left = true;
    m_watch.stop();
    if (m_x11Icon)
        m_x11Icon->hide();
    // Deleted at once rather than later, so the item's objects are off the bus when this returns.
    delete m_item;
    m_item = nullptr;
}

// m_inX11Tray only says that the icon was put there; the probe tells whether a tray is still there
// now.
bool TrayHost::inTray() const { return (m_item && m_item->inTray()) || (m_inX11Tray && m_x11TrayAvailable()); }

QString TrayHost::takeActivationToken() { return m_item ? m_item->takeActivationToken() : QString(); }

void TrayHost::onBusChanged()
{
    if (m_item && m_item->inTray()) {
        stopX11Tray(); // the bus host has the icon: one icon, not two
    } else if (m_trays == Trays::BusThenX11 && (!m_item || (m_item->watcherKnown() && !m_item->watcherPresent()))) {
        // Asked only now: Qt's tray icon looks at the bus itself, once, when it is
        // made, and would take the bus path for good if it found a host there.
        lookForX11Tray();
    }
    // Sent whether or not the outcome differs, so a listener has to read inTray() and deciding()
    // itself.
    Q_EMIT presenceChanged();
}

void TrayHost::ensureX11Icon()
{
    if (m_x11Icon)
        return;
    m_x11Icon = new QSystemTrayIcon(m_picture, this);
    m_x11Icon->setObjectName(QStringLiteral("TrayIcon"));
    m_x11Icon->setToolTip(trayToolTip());
    connect(m_x11Icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Double and middle clicks match neither case and are ignored.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT leftClicked();
        else if (reason == QSystemTrayIcon::Context)
            Q_EMIT rightClicked(QCursor::pos());
    });
}

void TrayHost::lookForX11Tray()
{
    if (m_lookingForX11)
        return;
    ensureX11Icon();
    // Stays true after a tray is found. Only stopX11Tray() clears it, which lets the search start
    // again once the bus tray is lost.
    m_lookingForX11 = true;
    if (m_x11TrayAvailable()) {
        qCDebug(lcTray, "an X11 tray is there: the icon goes into it");
        m_x11Icon->show();
        m_inX11Tray = true;
        Q_EMIT presenceChanged();
        return;
    }
    qCDebug(lcTray, "no X11 tray yet: looked for every %d ms", WatchIntervalMs);
    m_attemptsLeft = WatchAttempts;
    // Passing the interval also brings it back to 1 second after an earlier slow search.
    m_watch.start(WatchIntervalMs);
}

void TrayHost::stopX11Tray()
{
    m_watch.stop();
    m_lookingForX11 = false;
    m_inX11Tray = false;
    if (m_x11Icon)
        m_x11Icon->hide();
}

void TrayHost::watchX11Tray()
{
    if (m_x11TrayAvailable()) {
        qCDebug(lcTray, "an X11 tray has come: the icon goes into it");
        m_watch.stop();
        // The icon exists by now: lookForX11Tray() makes it before it starts the timer.
        m_x11Icon->show();
        m_inX11Tray = true;
        Q_EMIT presenceChanged();
    } else if (--m_attemptsLeft == 0) {
        // Reached once in a search, at the 120th failed look: after two minutes the timer goes to
        // 30 seconds, and the count runs on below zero without matching again.
        m_watch.setInterval(SlowWatchIntervalMs);
    }
}
