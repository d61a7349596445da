// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/sessionbus.h"

#include <optional>

namespace SessionBus
{
namespace
{
// Never destroyed: the attempt's thread may outlive main(), a bus that never
// answers keeping it blocked, and the process ends without it.
Background::Jobs& connecting()
{
    static Background::Jobs* const jobs = new Background::Jobs;
    return *jobs;
}

// The one attempt's own interest in its outcome, kept whoever else gives up,
// and then the outcome, for everyone who asks later. Interface thread only.
struct Attempt
{
    Background::Ticket keeping;
    std::optional<QDBusConnection> bus;
};

Attempt& attempt()
{
    static Attempt* const once = new Attempt;
    return *once;
}

Background::Ticket ask(std::function<void(const QDBusConnection&)> done)
{
    // An attempt that could not be started answers a connection to nothing
    // (no name: made without starting Qt D-Bus on this thread).
    return connecting().ask<QDBusConnection>(
        "session bus", [] { return QDBusConnection::sessionBus(); }, std::move(done), QDBusConnection(QString()));
}
} // namespace

Background::Ticket connectLater(std::function<void(QDBusConnection)> done)
{
    Attempt& once = attempt();
    // Once connected, the connection is handed over as late as to the first
    // asker. The first ask starts the attempt, which keeps its outcome before
    // anyone hears it, whoever gives up meanwhile.
    if (once.bus)
        return Background::answerLater<QDBusConnection>(*once.bus, std::move(done));
    if (!once.keeping.isPending())
        once.keeping = ask([](const QDBusConnection& bus) { attempt().bus = bus; });
    return ask(std::move(done));
}
} // namespace SessionBus
