// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/background.h"

#include <QDBusConnection>
#include <functional>

// The program's one connection to the session bus: Qt's own
// (QDBusConnection::sessionBus()), which Qt's tray icon, its accessibility
// bridge and its menus use too. Where the session has no bus address, libdbus
// starts a bus (dbus-launch) for each new connection it opens, so a second
// connection of the program's own would run a second autolaunch; one
// connection runs it once.
//
// Connecting waits for the bus to answer, which at login can take seconds. The
// connection is made once, off the interface thread (Background), as soon as
// anything asks for it, and handed (connected or not) to done on the interface
// thread, never within this call, while the ticket is held; nothing waits
// meanwhile. Whoever else needs the bus (the tray, a search provider) asks here.
namespace SessionBus
{
[[nodiscard]] Background::Ticket connectLater(std::function<void(QDBusConnection)> done);
} // namespace SessionBus
