// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

// Connecting to the session bus waits for the bus to answer, which at login can
// take seconds. This connects on a thread of its own and hands the connection
// (connected or not) to done on context's thread; nothing waits meanwhile.
namespace SessionBus
{
void connectLater(const QString& name, QObject* context, std::function<void(QDBusConnection)> done);
} // namespace SessionBus
