// SPDX-License-Identifier: GPL-3.0-or-later
#include "traymenuexport.h"

#include "frmpopup.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace TrayMenuExport
{
bool wanted(bool busTrayHost, const QString& currentDesktop)
{
    if (!busTrayHost)
        return false;
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return !desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

bool busTrayHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage get =
        QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool wantedHere() { return wanted(busTrayHostRegistered(), qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }

void handOver(QSystemTrayIcon& icon, FrmPopup& popup)
{
    icon.setContextMenu(popup.popupMenu());
    // Before the menu itself goes, so the host is never left with a dead menu.
    QObject::connect(&popup, &QObject::destroyed, &icon, [&icon] { icon.setContextMenu(nullptr); });
}

bool offer(QSystemTrayIcon& icon, FrmPopup& popup)
{
    if (!wantedHere())
        return false;
    handOver(icon, popup);
    return true;
}
} // namespace TrayMenuExport
