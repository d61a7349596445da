// SPDX-License-Identifier: GPL-3.0-or-later
// The built program answering the desktops' searches on a private session bus:
// running already, and started by the bus for a search (from service files as
// the package installs them, naming the built program).
#include "privatebus.h"
#include "search/krunnerrunner.h"
#include "search/searchservice.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace
{
QString program() { return qEnvironmentVariable("VANTREL"); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestSearchActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void theRunningProgramAnswers();
    void aSearchStartsTheProgram();

private:
    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }
    QStringList gnomeIds(const QStringList& terms, int timeoutMs);
    uint ownerPid(const QString& name);

    QTemporaryDir m_root;
    PrivateBus m_bus;
    QProcess m_running;
};

void TestSearchActivation::initTestCase()
{
    QVERIFY2(QFile::exists(program()), "VANTREL must name the built program");
    for (const char* name : {"config", "runtime", "home", "services"})
        QVERIFY(QDir(m_root.path()).mkdir(QString::fromLatin1(name)));
    ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
    IniSettingsStore store(path("config"));
    QVERIFY(store.save(KeyLayout::application(), KeyLayout::presetSection(2), KeyLayout::captionKey(2, 2),
                       QStringLiteral("Project Notes")));
    QVERIFY(store.save(KeyLayout::application(), KeyLayout::presetSection(2), KeyLayout::pathKey(2, 2),
                       QStringLiteral("/srv/notes")));
    // What the bus starts for a search, as the installed service files say but
    // naming the built program.
    for (const QString& name : {Gnome, KRunner})
        QVERIFY(writeFile(path("services") + u'/' + name + QStringLiteral(".service"),
                          "[D-BUS Service]\nName=" + name.toUtf8() + "\nExec=" + program().toUtf8() + " --tray\n"));
    QVERIFY(writeFile(path("bus.conf"),
                      "<busconfig><type>session</type><listen>unix:tmpdir=" + QFile::encodeName(m_root.path()) +
                          "</listen><servicedir>" + QFile::encodeName(path("services")) +
                          "</servicedir><policy context=\"default\"><allow send_destination=\"*\" "
                          "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                          "</policy></busconfig>\n"));
    // The bus starts programs with its own environment: the test's folders,
    // offscreen.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER",
                             "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("runtime")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(path("home")));
    qputenv("HOME", QFile::encodeName(path("home")));
    QVERIFY(m_bus.start(path("bus.conf")));
    KRunnerRunner::registerTypes();
}

void TestSearchActivation::cleanup()
{
    // The program started for the test, by the test or by the bus for it, ends
    // as a signal to end asks.
    for (const QString& name : {Gnome, KRunner}) {
        if (const uint pid = m_bus.owned(name) ? ownerPid(name) : 0)
            ::kill(pid_t(pid), SIGTERM);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_bus.owned(Gnome) && !m_bus.owned(KRunner), 10000);
    m_running.waitForFinished(10000);
}

QStringList TestSearchActivation::gnomeIds(const QStringList& terms, int timeoutMs)
{
    const QDBusPendingReply<QStringList> reply = m_bus.call<QStringList>(
        Gnome, QString::fromLatin1(SearchService::GnomePath), QStringLiteral("org.gnome.Shell.SearchProvider2"),
        QStringLiteral("GetInitialResultSet"), {terms}, timeoutMs);
    if (reply.isError())
        qWarning() << reply.error();
    return reply.value();
}

uint TestSearchActivation::ownerPid(const QString& name)
{
    return m_bus
        .call<uint>(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {name})
        .value();
}

void TestSearchActivation::theRunningProgramAnswers()
{
    m_running.setProcessChannelMode(QProcess::ForwardedChannels);
    m_running.start(program(), {});
    QVERIFY(m_running.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.owned(Gnome) && m_bus.owned(KRunner), 10000);
    QCOMPARE(ownerPid(Gnome), uint(m_running.processId()));
    QCOMPARE(ownerPid(KRunner), uint(m_running.processId()));
    QCOMPARE(gnomeIds({"proj"}, 5000), QStringList{"2c"});
    const QDBusPendingReply<QList<RemoteMatch>> matches =
        m_bus.call<QList<RemoteMatch>>(KRunner, QString::fromLatin1(SearchService::KRunnerPath),
                                       QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"), {"notes proj"});
    QCOMPARE(matches.value().size(), 1);
    QCOMPARE(matches.value().at(0).id, QStringLiteral("2c"));
}

void TestSearchActivation::aSearchStartsTheProgram()
{
    // The bus starts `vantrel --tray`, hidden in the tray (the desktop matrix
    // looks that it stays out of sight; offscreen there is nothing to see).
    QProcess help;
    help.start(program(), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished());
    if (!help.readAllStandardOutput().contains("--tray"))
        QSKIP("this build of vantrel has no --tray option, which the service files start it with");

    QVERIFY(!m_bus.owned(Gnome));
    // The first search waits for the program to start and take the name.
    QCOMPARE(gnomeIds({"proj"}, 25000), QStringList{"2c"});
    const uint pid = ownerPid(Gnome);
    QVERIFY(pid != 0);
    // One program answers both searches: KRunner's asks the same one.
    QTRY_VERIFY(m_bus.owned(KRunner));
    QCOMPARE(ownerPid(KRunner), pid);
}

QTEST_GUILESS_MAIN(TestSearchActivation)
#include "tst_searchactivation.moc"
