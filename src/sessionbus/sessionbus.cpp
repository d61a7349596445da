// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/sessionbus.h"

#include <QMetaObject>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace SessionBus
{
namespace
{
// Where the connection goes to one asker: the receiver for as long as it lives.
// A QPointer cannot be read on another thread while its object is being
// deleted, so the receiver is cleared under the lock as it goes, and the
// connection is posted only under the same lock; what was posted to a receiver
// that then goes is dropped with the receiver.
struct Handoff
{
    std::mutex lock;
    QObject* receiver = nullptr;
    std::function<void(QDBusConnection)> done;

    void deliver(const QDBusConnection& bus)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [done = done, bus] { done(bus); }, Qt::QueuedConnection);
    }
};

// The one attempt to connect: who waits for it, then its outcome.
struct Attempt
{
    std::mutex lock;
    bool started = false;
    std::optional<QDBusConnection> bus;
    std::vector<std::shared_ptr<Handoff>> waiting;
};

Attempt& attempt()
{
    static Attempt* const once = new Attempt; // never destroyed: the thread may outlive main()
    return *once;
}

void connectOnce()
{
    // A plain thread, without an event loop of its own, and not waited for at
    // exit: a bus that never answers keeps it blocked, and the process ends
    // without it.
    std::thread([] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        std::vector<std::shared_ptr<Handoff>> waiting;
        {
            const std::lock_guard<std::mutex> guard(attempt().lock);
            attempt().bus = bus;
            waiting.swap(attempt().waiting);
        }
        for (const auto& handoff : waiting)
            handoff->deliver(bus);
    }).detach();
}
} // namespace

void connectLater(QObject* context, std::function<void(QDBusConnection)> done)
{
    auto handoff = std::make_shared<Handoff>();
    handoff->receiver = context;
    handoff->done = std::move(done);
    QObject::connect(context, &QObject::destroyed, [handoff] {
        const std::lock_guard<std::mutex> guard(handoff->lock);
        handoff->receiver = nullptr;
    });
    std::optional<QDBusConnection> known;
    {
        const std::lock_guard<std::mutex> guard(attempt().lock);
        known = attempt().bus;
        if (!known) {
            attempt().waiting.push_back(handoff);
            if (!std::exchange(attempt().started, true))
                connectOnce();
        }
    }
    if (known)
        handoff->deliver(*known); // still later, as for the first asker
}
} // namespace SessionBus
