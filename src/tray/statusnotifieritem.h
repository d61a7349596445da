// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tray/dbustypes.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <functional>

class ExportedMenu;
class QDBusServiceWatcher;

// The program's icon in a tray host on the session bus (the StatusNotifierItem
// protocol of KDE Plasma, GNOME's AppIndicator extension, the Xfce panel, waybar),
// made once the connection to the bus is there. Everything on the bus is
// asynchronous: start() returns at once, and the icon goes into the tray whenever
// a StatusNotifierWatcher is there, now or later, and again each time the watcher
// is replaced (a restarted panel). A watcher that does not answer the
// registration is asked again.
class StatusNotifierItem : public QObject
{
    Q_OBJECT

public:
    // bus: a connected session bus.
    StatusNotifierItem(const QDBusConnection& bus, const QIcon& icon, const QString& toolTip,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Asks the bus whether a StatusNotifierWatcher owns its name; answered with
    // false also when the bus does not answer in time.
    static void askForWatcher(const QDBusConnection& bus, QObject* context, std::function<void(bool)> answered);

    // The menu the host draws at the icon; exported from the start.
    void setMenu(ExportedMenu* menu);
    void start();

    // A watcher owns its name on the bus (it may not have answered yet).
    bool watcherPresent() const { return !m_watcherOwner.isEmpty(); }
    // The bus has said whether there is a watcher.
    bool watcherKnown() const { return m_watcherKnown; }
    // The watcher took the icon and reports a host that shows it.
    bool inTray() const { return m_registered && m_hostPresent; }
    // The token a host passed for the next activation (Wayland's xdg-activation),
    // empty when there is none; it is given out once.
    QString takeActivationToken();

    QString toolTip() const { return m_toolTip; }
    TrayBus::IconPixmapList pixmaps() const { return m_pixmaps; }
    // The program's one-colour icon in the hicolor theme, which a host may draw in
    // its own text colour. Where the host's theme has no icon of that name (the
    // program started from its build folder), the host draws the pixmaps: waybar,
    // GNOME's extension, Plasma and the Xfce panel were seen to. Naming it always
    // keeps the disk out of the item's making.
    static QString iconName() { return QStringLiteral("vantrel-symbolic"); }

    static constexpr int RegisterTimeoutMs = 5000;
    static constexpr int RetryMs = 3000;

Q_SIGNALS:
    // A left click (or the host's activate action) and a right click that the
    // host leaves to the program, at the screen position the host gave.
    void activated(const QPoint& pos);
    void contextMenuRequested(const QPoint& pos);
    // The bus state, the watcher or inTray() changed.
    void stateChanged();

private Q_SLOTS:
    void askForHost();

private:
    friend class StatusNotifierItemAdaptor;
    void onWatcherOwner(const QString& owner);
    void registerWithWatcher();
    void retryLater();
    void setState(bool registered, bool hostPresent);
    void provideActivationToken(const QString& token) { m_activationToken = token; }

    QString m_toolTip;
    TrayBus::IconPixmapList m_pixmaps;
    QPointer<ExportedMenu> m_menu;
    QDBusConnection m_bus;
    QString m_serviceName;
    QString m_watcherOwner;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer m_retry;
    quint64 m_attempt = 0; // replies to an older attempt are ignored
    bool m_registered = false;
    bool m_hostPresent = false;
    bool m_watcherKnown = false;
    QString m_activationToken;
    bool m_started = false;
};
