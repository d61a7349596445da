// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/singleinstance.h"
#include "app/terminationsignals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// A second process running the same start-up check on the folder.
struct Probe
{
    QProcess process;

    void start(const QString& folder, bool hold = false)
    {
        QStringList arguments{folder};
        if (hold)
            arguments << QStringLiteral("hold");
        process.start(qEnvironmentVariable("INSTANCE_PROBE"), arguments);
    }
    void start(const QString& folder, const QString& mode, const QString& argument)
    {
        process.start(qEnvironmentVariable("INSTANCE_PROBE"), {folder, mode, argument});
    }
    // Every line it printed, once it ended.
    QStringList lines()
    {
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The outcome line it printed, once it printed one.
    QString outcome(int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine() && !deadline.hasExpired())
            QTest::qWait(10);
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    ~Probe()
    {
        process.kill();
        process.waitForFinished();
    }
};

// A raw client on the program's socket, for talking to it the way no launch of ours would.
struct RawClient
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    bool connectTo(const QString& path)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    bool send(const QByteArray& bytes)
    {
        return ::send(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    }
    // True once the other end closed the connection (what it sent before is dropped).
    bool closedByPeer()
    {
        pollfd entry = {fd, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            return false;
        char chunk[64];
        return ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT) <= 0;
    }
    ~RawClient() { ::close(fd); }
};
} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayCheck_data();
    void displayCheck();
    void localDisplayNumber_data();
    void localDisplayNumber();
    void terminationSignalsArriveOnTheEventLoop_data();
    void terminationSignalsArriveOnTheEventLoop();
    void secondLaunchTellsTheFirst();
    void staleLockOfAKilledProgramIsTakenOver();
    void secondLaunchWhileTheFirstHoldsTheLock();
    void unusableFolderRunsUnguarded();
    void socketIsPrivateToTheUser();
    void strangersOnTheSocketAreIgnored_data();
    void strangersOnTheSocketAreIgnored();
    void askerGoneBeforeTheAnswerIsHarmless();
    void answerGoesBackToTheLaunch_data();
    void answerGoesBackToTheLaunch();
    void floodOfSilentAskersIsBounded();
    void fallbackFolderIsTheUsersOwn_data();
    void fallbackFolderIsTheUsersOwn();
};

void TestApp::displayCheck_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << true;
    QTest::newRow("empty DISPLAY") << QByteArray("") << QByteArray() << QByteArray() << true;
    QTest::newRow("X display of another host") << QByteArray("elsewhere:0") << QByteArray() << QByteArray() << false;
    QTest::newRow("Wayland") << QByteArray() << QByteArray("wayland-0") << QByteArray() << false;
    QTest::newRow("platform chosen") << QByteArray() << QByteArray() << QByteArray("offscreen") << false;
}

void TestApp::displayCheck()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QFETCH(bool, missing);
    const auto set = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", wayland);
    set("QT_QPA_PLATFORM", platform);
    const QString why = DisplayCheck::missingDisplay();
    qputenv("QT_QPA_PLATFORM", savedPlatform);
    QCOMPARE(why.isEmpty(), !missing);
    if (missing)
        QCOMPARE(why, QStringLiteral("no graphical display (DISPLAY is not set)"));
}

void TestApp::localDisplayNumber_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("number"); // empty: not a local display, Qt tries it itself
    QTest::newRow(":0") << QStringLiteral(":0") << QStringLiteral("0");
    QTest::newRow(":12.1") << QStringLiteral(":12.1") << QStringLiteral("12");
    QTest::newRow("unix:3") << QStringLiteral("unix:3") << QStringLiteral("3");
    QTest::newRow("unix:3.0") << QStringLiteral("unix:3.0") << QStringLiteral("3");
    QTest::newRow("another host") << QStringLiteral("elsewhere:0") << QString();
    QTest::newRow("no number") << QStringLiteral(":") << QString();
    QTest::newRow("no screen after the dot") << QStringLiteral(":0.") << QString();
    QTest::newRow("two dots") << QStringLiteral(":0.1.2") << QString();
    QTest::newRow("letters") << QStringLiteral(":0x") << QString();
    QTest::newRow("unix without colon") << QStringLiteral("unix0") << QString();
    QTest::newRow("not ASCII digits") << QStringLiteral(":\u0663") << QString();
}

void TestApp::localDisplayNumber()
{
    QFETCH(QString, display);
    QFETCH(QString, number);
    QCOMPARE(DisplayCheck::localDisplayNumber(display), number);
}

void TestApp::terminationSignalsArriveOnTheEventLoop_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestApp::terminationSignalsArriveOnTheEventLoop()
{
    QFETCH(int, number);
    {
        TerminationSignals watcher;
        QVERIFY(watcher.isActive());
        QSignalSpy spy(&watcher, &TerminationSignals::received);
        ::raise(number);
        ::raise(number);
        QVERIFY(spy.isEmpty()); // nothing runs inside the handler itself
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), number);
    }
    // Once the watcher is gone the default action is back.
    struct sigaction current = {};
    ::sigaction(number, nullptr, &current);
    QVERIFY(current.sa_handler == SIG_DFL);
}

void TestApp::secondLaunchTellsTheFirst()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    Probe second;
    second.start(dir.path());
    QCOMPARE(second.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 1);
    QTRY_COMPARE(second.process.state(), QProcess::NotRunning);
    QCOMPARE(second.process.exitCode(), 0);
}

void TestApp::staleLockOfAKilledProgramIsTakenOver()
{
    QTemporaryDir dir;
    {
        Probe crashed;
        crashed.start(dir.path(), true);
        QCOMPARE(crashed.outcome(), QStringLiteral("first"));
        crashed.process.kill(); // SIGKILL: lock file and socket file stay behind
        QTRY_COMPARE(crashed.process.state(), QProcess::NotRunning);
    }
    SingleInstance next(dir.path());
    QVERIFY(QFile::exists(next.lockPath()));
    QCOMPARE(next.start(), SingleInstance::Outcome::First);

    // And it is reachable on the socket the dead program left behind.
    QSignalSpy asked(&next, &SingleInstance::activationRequested);
    Probe later;
    later.start(dir.path());
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 1);
}

void TestApp::secondLaunchWhileTheFirstHoldsTheLock()
{
    // A live program that holds the lock but cannot answer (here: stopped) is
    // not taken over, however long it has been running; the second launch gives up.
    QTemporaryDir dir;
    Probe busy;
    busy.start(dir.path(), true);
    QCOMPARE(busy.outcome(), QStringLiteral("first"));
    QFile lock(dir.filePath(QStringLiteral("vantrel.lock")));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    const auto pid = pid_t(busy.process.processId());
    ::kill(pid, SIGSTOP);
    SingleInstance second(dir.path());
    const SingleInstance::Outcome outcome = second.start(300);
    ::kill(pid, SIGCONT);
    QCOMPARE(outcome, SingleInstance::Outcome::FirstSilent);
}

void TestApp::unusableFolderRunsUnguarded()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plain")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SingleInstance underFile(file.fileName());
    QCOMPARE(underFile.start(), SingleInstance::Outcome::Unguarded);
    SingleInstance missing(QString{});
    QCOMPARE(missing.start(), SingleInstance::Outcome::Unguarded);
}

void TestApp::socketIsPrivateToTheUser()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 077, 0u);
}

void TestApp::strangersOnTheSocketAreIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("halfClose");
    QTest::newRow("another request") << QByteArrayLiteral("quit\n") << false;
    QTest::newRow("a long line") << QByteArray(SingleInstance::MaxRequest, 'x') + "show\n" << false;
    QTest::newRow("oversize without a line end") << QByteArray(4096, 's') << false;
    QTest::newRow("no line end before the end") << QByteArrayLiteral("show") << true;
}

void TestApp::strangersOnTheSocketAreIgnored()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, halfClose);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    RawClient stranger;
    QVERIFY(stranger.connectTo(first.socketPath()));
    QVERIFY(stranger.send(bytes));
    if (halfClose)
        ::shutdown(stranger.fd, SHUT_WR);
    QTRY_VERIFY(stranger.closedByPeer());
    QCOMPARE(asked.count(), 0);

    // And the program still answers a launch of ours.
    Probe later;
    later.start(dir.path());
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 1);
}

void TestApp::askerGoneBeforeTheAnswerIsHarmless()
{
    // The answer goes to a connection whose other end is already closed: that
    // must neither end the program (SIGPIPE) nor lose the request.
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    {
        RawClient impatient;
        QVERIFY(impatient.connectTo(first.socketPath()));
        QVERIFY(impatient.send(QByteArrayLiteral("show\n")));
    }
    QTRY_COMPARE(asked.count(), 1);
    Probe later;
    later.start(dir.path());
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 2);
}

void TestApp::answerGoesBackToTheLaunch_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("a failure with its message")
        << QStringLiteral("open 2c") << QStringList{"toldfirst", "failed", "Error executing command."};
    QTest::newRow("done, with what was done")
        << QStringLiteral("import 3") << QStringList{"toldfirst", "ok", "3a: Music (/m)", "did not fit: x y"};
    QTest::newRow("not ours") << QStringLiteral("quit") << QStringList{"toldfirst", "refused"};
    QTest::newRow("a message of more than one line stays one line")
        << QStringLiteral("two lines") << QStringList{"toldfirst", "ok", "one two"};
    QTest::newRow("show with the longest activation token")
        << QStringLiteral("show ") + QString(Command::MaxActivationToken - 9, u'x') + QStringLiteral("/Files 9/")
        << QStringList{"toldfirst", "ok"};
}

void TestApp::answerGoesBackToTheLaunch()
{
    QFETCH(QString, request);
    QFETCH(QStringList, printed);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QByteArrayList seen;
    first.setHandler([&](const QByteArray& line) {
        seen << line;
        using Status = SingleInstance::Answer::Status;
        if (line == "open 2c")
            return SingleInstance::Answer{Status::Failed, {"Error executing command."}};
        if (line == "import 3")
            return SingleInstance::Answer{Status::Ok, {"3a: Music (/m)", "did not fit: x y"}};
        if (line == "two lines")
            return SingleInstance::Answer{Status::Ok, {"one\ntwo"}};
        if (line.startsWith("show "))
            return SingleInstance::Answer{Status::Ok, {}};
        return SingleInstance::Answer{};
    });
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), request);
    QTRY_COMPARE(later.process.state(), QProcess::NotRunning);
    QCOMPARE(later.lines(), printed);
    QCOMPARE(seen, QByteArrayList{request.toUtf8()});
}

void TestApp::floodOfSilentAskersIsBounded()
{
    // With few descriptors to spare, a thousand connections that never say
    // anything must neither use them up nor make the event loop spin, and a real
    // launch still gets through while they hold on.
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 128;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    const auto openDescriptors = [] { // sockets only: the probes' pipes come and go
        const QDir fds(QStringLiteral("/proc/self/fd"));
        const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        return std::count_if(entries.cbegin(), entries.cend(), [&](const QString& fd) {
            return QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("socket:"));
        });
    };

    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    const auto before = openDescriptors();
    QVERIFY(before >= 1); // the listener

    Probe flood;
    flood.start(dir.path(), QStringLiteral("flood"), QStringLiteral("1000"));
    bool counted = false;
    const int connected = flood.outcome(30000).toInt(&counted);
    QVERIFY(counted);
    QVERIFY2(connected > SingleInstance::MaxConnections, qPrintable(QString::number(connected)));

    rusage start = {};
    ::getrusage(RUSAGE_SELF, &start);
    QTest::qWait(1000);
    rusage end = {};
    ::getrusage(RUSAGE_SELF, &end);
    const auto ms = [](const timeval& t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    const qint64 busyMs = ms(end.ru_utime) + ms(end.ru_stime) - ms(start.ru_utime) - ms(start.ru_stime);
    QVERIFY2(busyMs < 300, qPrintable(QStringLiteral("%1 ms of processor time in 1 s").arg(busyMs)));
    QVERIFY(first.connectionCount() <= SingleInstance::MaxConnections);
    QVERIFY2(openDescriptors() <= before + SingleInstance::MaxConnections,
             qPrintable(QStringLiteral("%1 descriptors, %2 before").arg(openDescriptors()).arg(before)));

    Probe later;
    later.start(dir.path());
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 1);
}

void TestApp::fallbackFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("before"); // what is at the temporary folder's name beforehand
    QTest::addColumn<bool>("underTemp"); // whether the guard may use it
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("ours, open to others") << "ours 0777" << false;
    QTest::newRow("made first by another user") << "stranger" << false;
    QTest::newRow("a link of ours to a folder") << "link" << false;
}

void TestApp::fallbackFolderIsTheUsersOwn()
{
    QFETCH(QString, before);
    QFETCH(bool, underTemp);
    if (before == QLatin1String("stranger") && ::getuid() != 0)
        QSKIP("another user can only be played by root (setpriv)");
    QTemporaryDir temp, config;
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
    const QByteArray savedTmp = qgetenv("TMPDIR"), savedRuntime = qgetenv("XDG_RUNTIME_DIR"),
                     savedConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", savedTmp);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    });
    qputenv("TMPDIR", temp.path().toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    const QString name = temp.filePath(QStringLiteral("vantrel-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(name);
    if (before == QLatin1String("ours 0777")) {
        QVERIFY(::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), 0777) == 0);
    } else if (before == QLatin1String("stranger")) {
        QCOMPARE(QProcess::execute(QStringLiteral("setpriv"),
                                   {"--reuid=65534", "--regid=65534", "--clear-groups", "mkdir", "-m", "0777", name}),
                 0);
    } else if (before == QLatin1String("link")) {
        QVERIFY(QFile::link(config.path(), name));
    }

    const QString folder = SingleInstance::defaultFolder();
    QCOMPARE(folder, underTemp ? name : config.filePath(QStringLiteral("Vantrel/instance")));
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, ::getuid());
    QCOMPARE(info.st_mode & 0777, 0700u);
    // And the guard works there.
    SingleInstance guard(folder);
    QCOMPARE(guard.start(), SingleInstance::Outcome::First);
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
