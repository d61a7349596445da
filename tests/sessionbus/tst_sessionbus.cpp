// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/sessionbus.h"

#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>

namespace
{
// Whoever the bus is for, holding its ticket as a member.
struct Asker
{
    Asker()
        : ticket(SessionBus::connectLater([this](const QDBusConnection& bus) { told = bus; }))
    {
    }
    std::optional<QDBusConnection> told;
    Background::Ticket ticket;
};
} // namespace

// Every asker gets the one connection, on the interface thread, in a later
// turn of the event loop, and only while it holds its ticket.
class TestSessionBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void oneConnectionForWhoeverStillAsks();

private:
    QProcess m_daemon;
};

void TestSessionBus::initTestCase()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(m_daemon.waitForStarted(10000));
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    const QByteArray address = m_daemon.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void TestSessionBus::cleanupTestCase()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

void TestSessionBus::oneConnectionForWhoeverStillAsks()
{
    auto gone = std::make_unique<Asker>(); // goes while the bus is being connected
    auto dropped = std::make_unique<Asker>();
    dropped->ticket.cancel();
    Asker first;
    QVERIFY(!first.told); // never within the call
    QVERIFY(first.ticket.isPending());
    gone.reset();
    QTRY_VERIFY(first.told);
    QVERIFY(first.told->isConnected());
    QVERIFY(!dropped->told);

    // Whoever asks once it is connected gets the same connection, as late.
    auto late = std::make_unique<Asker>();
    Asker later;
    QVERIFY(!later.told);
    late.reset();
    QTRY_VERIFY(later.told);
    QCOMPARE(later.told->baseService(), first.told->baseService());
    QCOMPARE(later.told->name(), first.told->name());
    QVERIFY(!dropped->told);
}

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
