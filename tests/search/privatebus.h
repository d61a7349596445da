// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/searchservice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantList>

// Where the program's searches answer, as the shells call them.
inline const QString Gnome = QString::fromLatin1(SearchService::GnomeName);
inline const QString GnomePath = QString::fromLatin1(SearchService::GnomePath);
inline const QString GnomeInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");
inline const QString KRunner = QString::fromLatin1(SearchService::KRunnerName);
inline const QString KRunnerPath = QString::fromLatin1(SearchService::KRunnerPath);
inline const QString KRunnerInterface = QStringLiteral("org.kde.krunner1");

// A session bus of the test's own (dbus-daemon --session), made the session bus
// of everything the test starts from now on, and a client connection to it that
// calls as a desktop's search does.
class PrivateBus
{
public:
    // With configFile, the daemon is started with that configuration instead of
    // the session one (a folder of service files to start programs from, say).
    bool start(const QString& configFile = {})
    {
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {configFile.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--config-file=") + configFile,
             QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(10000))
            return false;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine().trimmed());
        if (address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        client = QDBusConnection::connectToBus(address, QStringLiteral("test-client"));
        return client.isConnected();
    }

    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("test-client"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Calls method and waits, on the event loop, for its answer.
    template <typename... T>
    QDBusPendingReply<T...> call(const QString& service, const QString& path, const QString& interface,
                                 const QString& method, const QVariantList& arguments, int timeoutMs = 5000)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        QDBusPendingReply<T...> reply = client.asyncCall(message, timeoutMs);
        static_cast<void>(QTest::qWaitFor([&] { return reply.isFinished(); }, timeoutMs + 1000));
        return reply;
    }

    // Whether service has an owner on the bus now.
    bool owned(const QString& service)
    {
        return call<bool>(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {service})
            .value();
    }

    QString address;
    QDBusConnection client{QString()};

private:
    QProcess m_daemon;
};
