// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/sessionbus.h"

#include <QMetaObject>
#include <memory>
#include <mutex>
#include <thread>

namespace SessionBus
{
namespace
{
// Where the connecting thread hands its connection over: the receiver for as
// long as it lives. A QPointer cannot be read on another thread while its object
// is being deleted, so the receiver is cleared under the lock as it goes, and
// the thread posts only under the same lock; what it posted to a receiver
// that then goes is dropped with the receiver.
struct Handoff
{
    std::mutex lock;
    QObject* receiver = nullptr;
};
} // namespace

void connectLater(const QString& name, QObject* context, std::function<void(QDBusConnection)> done)
{
    auto handoff = std::make_shared<Handoff>();
    handoff->receiver = context;
    QObject::connect(context, &QObject::destroyed, [handoff] {
        const std::lock_guard<std::mutex> guard(handoff->lock);
        handoff->receiver = nullptr;
    });
    // A plain thread, without an event loop of its own, and not waited for at
    // exit: a bus that never answers keeps it blocked, and the process ends
    // without it.
    std::thread([name, handoff, done = std::move(done)] {
        const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        const std::lock_guard<std::mutex> guard(handoff->lock);
        if (handoff->receiver)
            QMetaObject::invokeMethod(
                handoff->receiver, [done, bus] { done(bus); }, Qt::QueuedConnection);
    }).detach();
}
} // namespace SessionBus
