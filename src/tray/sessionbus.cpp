// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/sessionbus.h"

#include <QMetaObject>
#include <QPointer>
#include <thread>

namespace SessionBus
{
void connectLater(const QString& name, QObject* context, std::function<void(QDBusConnection)> done)
{
    QPointer<QObject> receiver(context);
    // A plain thread, without an event loop of its own, and not waited for at
    // exit: a bus that never answers keeps it blocked, and the process ends
    // without it.
    std::thread([name, receiver, done = std::move(done)] {
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done, bus] { done(bus); }, Qt::QueuedConnection);
    }).detach();
}
} // namespace SessionBus
