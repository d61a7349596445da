// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchservice.h"

#include "quickopen/usagekeeper.h"
#include "search/gnomesearchprovider.h"
#include "search/krunnerrunner.h"
#include "search/logging.h"
#include "search/presetsearch.h"
#include "sessionbus/sessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace
{
// RequestName's flag: refuse rather than wait in the queue for the name.
constexpr uint DoNotQueue = 4;
// RequestName's replies that mean the name is ours. AlreadyOwner equals DoNotQueue in number only:
// one is an answer, the other a request flag.
constexpr uint PrimaryOwner = 1;
constexpr uint AlreadyOwner = 4;
} // namespace

struct SearchService::Bus
{
    // Declared before the two providers because both keep a reference to it: it is built first and
    // destroyed last.
    PresetSearch search;
    GnomeSearchProvider gnome;
    KRunnerRunner krunner;
    bool started = false;
    Background::Ticket connecting; // the session bus, while it is being connected

    // Members are built in declaration order, so gnome copies door before krunner moves it away.
    Bus(const PresetGrid& grid, const UsageKeeper& usage, SearchDoor door)
        : search(grid, usage)
        , gnome(search, door)
        , krunner(search, std::move(door))
    {
    }
};

SearchService::SearchService(const PresetGrid& grid, UsageKeeper& usage, SearchDoor door, QObject* parent)
    : QObject(parent)
    , m_usage(usage)
    , m_bus(std::make_unique<Bus>(grid, usage, std::move(door)))
{
}

// Defined here, where Bus is a complete type, because the unique_ptr must be able to delete it.
SearchService::~SearchService() = default;

void SearchService::start()
{
    // A second call stops here, so the objects and names are requested once.
    if (std::exchange(m_bus->started, true))
        return;
    m_usage.load();
    // The program's one connection, shared with the tray: a session without a
    // bus address autolaunches one bus, not one for each.
    m_bus->connecting = SessionBus::connectLater([this](QDBusConnection bus) {
        // Without a bus, ready(0) still tells listeners that the start has ended.
        if (!bus.isConnected()) {
            qCDebug(lcSearch, "no session bus: the desktops' searches cannot ask for presets");
            Q_EMIT ready(0);
            return;
        }
        // The objects first: a search that started the program is delivered as
        // soon as a name is taken.
        bus.registerObject(QLatin1String(GnomePath), &m_bus->gnome, QDBusConnection::ExportAllSlots);
        bus.registerObject(QLatin1String(KRunnerPath), &m_bus->krunner, QDBusConnection::ExportAllSlots);
        // The replies come after this function has returned, so the watchers' lambdas share
        // ownership of both counters.
        auto answered = std::make_shared<int>(0);
        auto held = std::make_shared<int>(0);
        for (const char* name : {GnomeName, KRunnerName}) {
            QDBusMessage request = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
            request << QString::fromLatin1(name) << DoNotQueue;
            // The call does not block. The watcher belongs to this service, so it goes with it if
            // no reply has come.
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                    [this, watcher, answered, held, name = QString::fromLatin1(name)] {
                        // Deferred, since the watcher is still emitting the signal that runs this
                        // lambda.
                        watcher->deleteLater();
                        const QDBusPendingReply<uint> reply = *watcher;
                        // An error reply carries no value, so validity is tested first.
                        if (reply.isValid() && (reply.value() == PrimaryOwner || reply.value() == AlreadyOwner)) {
                            ++*held;
                            qCDebug(lcSearch, "took the bus name %s", qUtf8Printable(name));
                        } else {
                            qCWarning(lcSearch, "could not take the bus name %s: %s", qUtf8Printable(name),
                                      qUtf8Printable(reply.isError() ? reply.error().message()
                                                                     : QStringLiteral("another program holds it")));
                        }
                        // Replies may come in either order; the last one emits ready(). One name
                        // taken and one refused gives ready(1). The 2 must match the number of
                        // names in the loop above.
                        if (++*answered == 2)
                            Q_EMIT ready(*held);
                    });
        }
    });
}
