// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/sessionbus.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <memory>

namespace SessionBus
{
void connectLater(const QString& name, QObject* context, std::function<void(QDBusConnection)> done)
{
    QPointer<QObject> receiver(context);
    // No parent and no wait at exit: a bus that never answers keeps the thread
    // blocked, and the process ends without it.
    QThread* thread = QThread::create([name, receiver, done = std::move(done)] {
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done, bus] { done(bus); }, Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
} // namespace SessionBus
