// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/singleinstance.h"
#include "app/terminationsignals.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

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
    void start(const QStringList& arguments) { process.start(qEnvironmentVariable("INSTANCE_PROBE"), arguments); }
    // Every line it printed, once it ended.
    QStringList lines()
    {
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // The outcome line it printed, once it printed one.
    QString outcome(int timeoutMs = 10000)
    {
        if (!QTest::qWaitFor([this] { return process.canReadLine(); }, timeoutMs))
            return {};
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
    // What the other end has sent by now, without waiting.
    QByteArray received()
    {
        QByteArray bytes;
        char chunk[4096];
        for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            bytes.append(chunk, got);
        return bytes;
    }
    void close()
    {
        ::close(fd);
        fd = -1;
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

using Status = SingleInstance::Answer::Status;

// The built program, on folders of the test's own (settings, runtime folder with
// the lock and the socket, home) and without a session bus, offscreen.
struct Program
{
    QTemporaryDir root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;

    Program()
    {
        for (const char* name : {"config", "runtime", "home", "folders"})
            QDir(root.path()).mkdir(QString::fromLatin1(name));
        ::chmod(QFile::encodeName(path("runtime")).constData(), 0700);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER",
                                 "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path("no-bus"));
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning)
            ::kill(pid_t(process.processId()), SIGCONT);
        process.kill();
        process.waitForFinished();
    }
    QString path(const char* name) const { return root.filePath(QString::fromLatin1(name)); }
    static QString binary() { return qEnvironmentVariable("VANTREL"); }
    pid_t pid() const { return pid_t(process.processId()); }

    // Starts it, and waits until it takes later launches.
    bool start()
    {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(binary(), {});
        const QString socket = path("runtime") + QStringLiteral("/vantrel.socket");
        return QTest::qWaitFor([&] { return QFile::exists(socket) || process.state() == QProcess::NotRunning; },
                               20000) &&
               process.state() == QProcess::Running;
    }
    // A later launch, started.
    void startLaunch(QProcess& launch, const QStringList& arguments) const
    {
        launch.setProcessEnvironment(env);
        launch.start(binary(), arguments);
    }
    // What a finished launch printed on its standard error, and its status (-1 when it crashed).
    static QPair<int, QStringList> result(QProcess& launch)
    {
        if (!launch.waitForFinished(60000))
            return {-2, {}};
        const int status = launch.exitStatus() == QProcess::NormalExit ? launch.exitCode() : -1;
        return {status, QString::fromUtf8(launch.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts)};
    }
    QPair<int, QStringList> launch(const QStringList& arguments) const
    {
        QProcess launch;
        startLaunch(launch, arguments);
        return result(launch);
    }
    // The GTK bookmarks file, one line a bookmark.
    void writeBookmarks(const QStringList& lines)
    {
        QDir(path("config")).mkdir(QStringLiteral("gtk-3.0"));
        QFile file(path("config") + QStringLiteral("/gtk-3.0/bookmarks"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u'\n').toUtf8() + '\n');
    }
    QByteArray settings() const
    {
        QFile file(path("config") + QStringLiteral("/Vantrel/Vantrel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// An X display of the test's own, on Xvfb, which picks a free number and writes
// it on a pipe.
struct XDisplay
{
    QProcess server;
    QString name; // ":12"; empty when Xvfb could not start here

    explicit XDisplay(const QStringList& options = {})
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        ::fcntl(pipe[1], F_SETFD, 0); // the server writes on it
        server.start(QStringLiteral("Xvfb"), QStringList{"-displayfd", QString::number(pipe[1]), "-nolisten", "tcp",
                                                         "-screen", "0", "640x480x24"} +
                                                 options);
        ::close(pipe[1]);
        QByteArray number;
        pollfd entry = {pipe[0], POLLIN, 0};
        char chunk[16];
        for (ssize_t got; !number.endsWith('\n') && ::poll(&entry, 1, 20000) > 0 &&
                          (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
            number.append(chunk, got);
        ::close(pipe[0]); // only now: the server ends when the pipe closes before it has written
        if (number.endsWith('\n'))
            name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~XDisplay()
    {
        server.kill();
        server.waitForFinished();
    }
};

// A session bus that takes every connection and never says a word on it, as a
// bus daemon that hangs does.
struct SilentBus
{
    explicit SilentBus(const QString& path)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 16) == 0);
        notifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
            for (int client; (client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                clients << client;
        });
    }
    ~SilentBus()
    {
        notifier.reset();
        for (int fd : std::as_const(clients))
            ::close(fd);
        ::close(listener);
    }

    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QList<int> clients;
};

// Stands in for a running program that holds the lock and takes connections on
// the socket, but never answers: it reads each request line and then closes the
// connection, or keeps it open and says nothing.
struct MuteFirst
{
    explicit MuteFirst(const QString& folder, bool closes)
        : lock(folder + QStringLiteral("/vantrel.lock"))
        , closes(closes)
    {
        QVERIFY(lock.tryLock(0));
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(folder + QStringLiteral("/vantrel.socket"));
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 16) == 0);
        notifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { accept(); });
    }
    void accept()
    {
        for (int client; (client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            // A launch sends its line at once; a moment is enough to read it whole.
            pollfd entry = {client, POLLIN, 0};
            QByteArray line;
            char chunk[256];
            while (!line.endsWith('\n') && ::poll(&entry, 1, 1000) > 0) {
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                line.append(chunk, got);
            }
            requests << line;
            if (closes)
                ::close(client);
            else
                held << client;
        }
    }
    ~MuteFirst()
    {
        notifier.reset();
        for (int fd : std::as_const(held))
            ::close(fd);
        ::close(listener);
    }

    QLockFile lock;
    bool closes;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArrayList requests;
    QList<int> held;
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
    void requestOfAnAskerThatHasGoneIsNotCarriedOut_data();
    void requestOfAnAskerThatHasGoneIsNotCarriedOut();
    void answerGoesBackToTheLaunch_data();
    void answerGoesBackToTheLaunch();
    void slowWorkIsAnsweredWhenItIsDone();
    void answerEndsTheConnectionWhileAMessageBoxIsOpen();
    void askerGoneWhileItsWorkIsPendingGivesItUp_data();
    void askerGoneWhileItsWorkIsPendingGivesItUp();
    void longAnswerReachesTheLaunchWhole_data();
    void longAnswerReachesTheLaunchWhole();
    void askerGoneInTheMiddleOfTheAnswerIsHarmless();
    void launchSendsItsRequestOnce_data();
    void launchSendsItsRequestOnce();
    void endingProgramAnswersWhatItWasDoing();
    void floodOfSilentAskersIsBounded();
    void waitingLaunchesAreBoundedAndAHealthyOneGetsThrough();
    void sameSettingsMeanOneProgram_data();
    void sameSettingsMeanOneProgram();
    void flatpakRunsShareTheAppsRuntimeFolder();
    void laterLaunchNeedsNoDisplay();
    void displayAtItsLimitOfClientsSaysWhy();
    void laterLaunchCompletesItsStartupSequence_data();
    void laterLaunchCompletesItsStartupSequence();
    void fallbackFolderIsTheUsersOwn_data();
    void fallbackFolderIsTheUsersOwn();
    void launchWithoutADisplaySaysWhy_data();
    void launchWithoutADisplaySaysWhy();
    void launchSpeaksTheUsersLanguage_data();
    void launchSpeaksTheUsersLanguage();
    void terminationSignalEndsTheProgram_data();
    void terminationSignalEndsTheProgram();
    void stoppedProgramDropsTheRequestsOfLaunchesThatGaveUp();
    void importAnswersWithWhatItDid_data();
    void importAnswersWithWhatItDid();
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
    // X11 chosen needs an X display, as the default does, in a Wayland session too.
    QTest::newRow("X11 chosen") << QByteArray() << QByteArray() << QByteArray("xcb") << true;
    QTest::newRow("X11 chosen in a Wayland session")
        << QByteArray() << QByteArray("wayland-0") << QByteArray("xcb") << true;
    QTest::newRow("X11 chosen with an option") << QByteArray() << QByteArray() << QByteArray("xcb:name=v") << true;
    QTest::newRow("X11 chosen before another platform")
        << QByteArray() << QByteArray() << QByteArray("xcb;offscreen") << false;
    QTest::newRow("X11 chosen after Wayland") << QByteArray() << QByteArray() << QByteArray("wayland;xcb") << false;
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

void TestApp::requestOfAnAskerThatHasGoneIsNotCarriedOut_data()
{
    QTest::addColumn<bool>("halfClose");
    QTest::newRow("closed its end") << false;
    QTest::newRow("ended its sending") << true;
}

void TestApp::requestOfAnAskerThatHasGoneIsNotCarriedOut()
{
    // A launch that gave up (the program was stopped or busy) before its line was
    // read has gone, or has no more to say: what it asked for is not done, and
    // nothing written to it raises SIGPIPE.
    QFETCH(bool, halfClose);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    {
        RawClient gone;
        QVERIFY(gone.connectTo(first.socketPath()));
        QVERIFY(gone.send(QByteArrayLiteral("show\n")));
        if (halfClose)
            ::shutdown(gone.fd, SHUT_WR);
        else
            gone.close();
        // Connections are taken in the order they came: a launch after it is
        // answered only once this one has been dealt with.
        Probe later;
        later.start(dir.path());
        QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
        if (halfClose)
            QTRY_VERIFY(gone.closedByPeer());
    }
    QCOMPARE(asked.count(), 1);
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
    first.setHandler([&](SingleInstance::Request* request) {
        const QByteArray& line = request->line();
        seen << line;
        if (line == "open 2c")
            request->answer({Status::Failed, {"Error executing command."}});
        else if (line == "import 3")
            request->answer({Status::Ok, {"3a: Music (/m)", "did not fit: x y"}});
        else if (line == "two lines")
            request->answer({Status::Ok, {"one\ntwo"}});
        else if (line.startsWith("show "))
            request->answer({Status::Ok, {}});
        else
            request->answer({});
    });
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), request);
    QTRY_COMPARE(later.process.state(), QProcess::NotRunning);
    QCOMPARE(later.lines(), printed);
    QCOMPARE(seen, QByteArrayList{request.toUtf8()});
}

void TestApp::slowWorkIsAnsweredWhenItIsDone()
{
    // Work that takes longer than the request line may (the deadline that once
    // deleted the connection under a pending handler) and longer than the launch
    // waits for a word from the program: the launch waits, is told once that the
    // program is still at it, and gets the answer whole when the work is done.
    constexpr int WorkMs = 2500; // the probe gives up after 2000 ms of silence
    static_assert(WorkMs > SingleInstance::RequestDeadlineMs);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    int handled = 0;
    first.setHandler([&](SingleInstance::Request* request) {
        ++handled;
        QTimer::singleShot(WorkMs, request, [request] { request->answer({Status::Ok, {"opened at last"}}); });
    });
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 2c"));
    QTRY_COMPARE_WITH_TIMEOUT(later.process.state(), QProcess::NotRunning, 3 * WorkMs);
    QCOMPARE(later.lines(), (QStringList{"still working", "toldfirst", "ok", "opened at last"}));
    QCOMPARE(handled, 1);
}

void TestApp::answerEndsTheConnectionWhileAMessageBoxIsOpen()
{
    // A failure's message box opens right after the answer, and runs a loop of its
    // own until it is dismissed: the connection ends with the answer all the same,
    // so that the launch knows it has all of it.
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    RawClient asker;
    QByteArray said;
    bool ended = false;
    QEventLoop running; // the program's own, as QApplication::exec() runs it
    first.setHandler([&](SingleInstance::Request* request) {
        QTimer::singleShot(0, request, [&, request] {
            // The box is queued first, and then the answer is given, as a failed open does.
            QTimer::singleShot(0, [&] {
                QEventLoop box;
                QSocketNotifier readable(asker.fd, QSocketNotifier::Read);
                QObject::connect(&readable, &QSocketNotifier::activated, &box, [&] {
                    char chunk[256];
                    const ssize_t got = ::recv(asker.fd, chunk, sizeof chunk, MSG_DONTWAIT);
                    if (got > 0)
                        said.append(chunk, got);
                    ended = got == 0;
                    if (ended)
                        box.quit();
                });
                QTimer::singleShot(5000, &box, &QEventLoop::quit); // nobody dismisses it here
                box.exec();
                running.quit();
            });
            request->answer({Status::Failed, {"Error executing command."}});
        });
    });
    QVERIFY(asker.connectTo(first.socketPath()));
    QVERIFY(asker.send(QByteArrayLiteral("open 2c\n")));
    QTimer::singleShot(10000, &running, &QEventLoop::quit);
    running.exec();
    QVERIFY(ended);
    QCOMPARE(said, QByteArrayLiteral("pending\nsay Error executing command.\nfailed\n"));
}

void TestApp::askerGoneWhileItsWorkIsPendingGivesItUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+C of the launch") << "interrupt";
    QTest::newRow("closes its end") << "close";
    QTest::newRow("ends its sending") << "half-close";
    QTest::newRow("says more") << "more";
}

void TestApp::askerGoneWhileItsWorkIsPendingGivesItUp()
{
    // The request is the context of its work: once its asker has gone, it is
    // destroyed, and what was started for it goes with it.
    QFETCH(QString, how);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QPointer<SingleInstance::Request> pending;
    QPointer<QObject> work;
    first.setHandler([&](SingleInstance::Request* request) {
        pending = request;
        work = new QObject(request); // a disk job on a disk that never answers
    });

    Probe launch;
    RawClient raw;
    if (how == QLatin1String("interrupt")) {
        launch.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 2c"));
        QTRY_VERIFY(pending);
        ::kill(pid_t(launch.process.processId()), SIGINT);
    } else {
        QVERIFY(raw.connectTo(first.socketPath()));
        QVERIFY(raw.send(QByteArrayLiteral("open 2c\n")));
        QTRY_VERIFY(pending);
        QByteArray said;
        QTRY_VERIFY((said += raw.received()).startsWith("pending\n")); // the program is at it
        if (how == QLatin1String("close"))
            raw.close();
        else if (how == QLatin1String("half-close"))
            ::shutdown(raw.fd, SHUT_WR);
        else
            QVERIFY(raw.send(QByteArrayLiteral("x")));
    }
    QTRY_VERIFY(!pending);
    QVERIFY(!work);
    if (raw.fd >= 0)
        QTRY_VERIFY(raw.closedByPeer());
}

void TestApp::longAnswerReachesTheLaunchWhole_data()
{
    QTest::addColumn<int>("count"); // lines of 60 bytes
    QTest::newRow("over 16 KiB") << 300;
    QTest::newRow("many times the socket's buffer") << 40000;
}

void TestApp::longAnswerReachesTheLaunchWhole()
{
    // The program writes on as the launch reads, and the launch reads until the
    // program closes: what 1000 bookmarks for 8 free presets say fits, and the
    // request is sent once.
    QFETCH(int, count);
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QStringList messages;
    for (int i = 0; i < count; ++i)
        messages
            << QStringLiteral("did not fit into menu item 3: Folder %1 (/home/someone/%1)").arg(i, 5, 10, QChar(u'0'));
    int handled = 0;
    first.setHandler([&](SingleInstance::Request* request) {
        ++handled;
        request->answer({Status::Ok, messages});
    });
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), QStringLiteral("import 3"));
    QTRY_COMPARE_WITH_TIMEOUT(later.process.state(), QProcess::NotRunning, 20000);
    QCOMPARE(later.lines(), QStringList({"toldfirst", "ok"}) + messages);
    QCOMPARE(handled, 1);
}

void TestApp::askerGoneInTheMiddleOfTheAnswerIsHarmless()
{
    // The rest of an answer goes to a connection whose other end has closed: that
    // must neither end the program (SIGPIPE) nor keep the connection.
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    const QStringList messages(100000, QStringLiteral("a line of an answer that fills the socket's buffer"));
    first.setHandler([&](SingleInstance::Request* request) {
        request->answer(request->line() == "import 3" ? SingleInstance::Answer{Status::Ok, messages}
                                                      : SingleInstance::Answer{});
    });
    const qsizetype listening = first.children().size();
    RawClient leaving;
    QVERIFY(leaving.connectTo(first.socketPath()));
    QVERIFY(leaving.send(QByteArrayLiteral("import 3\n")));
    QByteArray read;
    QTRY_VERIFY(!(read += leaving.received()).isEmpty());
    leaving.close();
    QTRY_COMPARE(first.children().size(), listening); // the connection has gone

    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), QStringLiteral("quit"));
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
}

void TestApp::launchSendsItsRequestOnce_data()
{
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the program closes without an answer") << true << "noanswer";
    QTest::newRow("the program says nothing") << false << "firstsilent";
}

void TestApp::launchSendsItsRequestOnce()
{
    // Once sent, the request may be under way in the program: a launch tries
    // again only while it cannot reach the program, never after sending.
    QFETCH(bool, closes);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    MuteFirst first(dir.path(), closes);
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 2c"));
    QTRY_COMPARE_WITH_TIMEOUT(later.process.state(), QProcess::NotRunning, 10000);
    QCOMPARE(later.lines(), QStringList{outcome});
    QCOMPARE(first.requests, QByteArrayList{"open 2c\n"});
}

void TestApp::endingProgramAnswersWhatItWasDoing()
{
    // A program that ends with work pending (a folder whose disk never answered)
    // tells the launch that waits for it, rather than leaving it to guess.
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    QCOMPARE(first->start(), SingleInstance::Outcome::First);
    QPointer<SingleInstance::Request> pending;
    first->setHandler([&](SingleInstance::Request* request) { pending = request; });
    Probe later;
    later.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 2c"));
    QTRY_VERIFY(pending);
    first.reset();
    QVERIFY(!pending);
    QCOMPARE(later.lines(), (QStringList{"toldfirst", "failed", SingleInstance::endedMessage()}));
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
    // A loop that spins on the silent connections is busy for nearly all of this
    // second, one that waits on them for almost none: 300 ms parts the two at any load.
    // Within it the silent askers are still before their deadline, so the most
    // held at any moment shows the bound, not the deadline.
    int mostHeld = 0;
    qsizetype mostDescriptors = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        mostHeld = std::max(mostHeld, first.connectionCount());
        mostDescriptors = std::max(mostDescriptors, openDescriptors());
    });
    sample.start(50);
    QTest::qWait(1000);
    sample.stop();
    rusage end = {};
    ::getrusage(RUSAGE_SELF, &end);
    const auto ms = [](const timeval& t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    const qint64 busyMs = ms(end.ru_utime) + ms(end.ru_stime) - ms(start.ru_utime) - ms(start.ru_stime);
    QVERIFY2(busyMs < 300, qPrintable(QStringLiteral("%1 ms of processor time in 1 s").arg(busyMs)));
    QVERIFY2(mostHeld <= SingleInstance::MaxConnections, qPrintable(QString::number(mostHeld)));
    QVERIFY2(mostDescriptors <= before + SingleInstance::MaxConnections,
             qPrintable(QStringLiteral("%1 descriptors, %2 before").arg(mostDescriptors).arg(before)));

    Probe later;
    later.start(dir.path());
    QCOMPARE(later.outcome(), QStringLiteral("toldfirst"));
    QTRY_COMPARE(asked.count(), 1);
}

void TestApp::waitingLaunchesAreBoundedAndAHealthyOneGetsThrough()
{
    // 1030 launches ask for a folder whose disk never answers, under the usual
    // soft limit of 1024 descriptors: the program holds a bounded number of
    // them, refuses the rest with a line that says why, and a launch asking for
    // something else is still answered.
    rlimit saved = {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 1024;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });

    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QList<QPointer<SingleInstance::Request>> stalled;
    first.setHandler([&](SingleInstance::Request* request) {
        if (request->line() == "open 1a")
            stalled << request; // the dead disk: never answered
        else
            request->answer({Status::Ok, {}});
    });
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    QVERIFY(first.maxWaiting() < 1024);

    Probe flood;
    flood.start({dir.path(), QStringLiteral("flood"), QStringLiteral("1030"), QStringLiteral("open 1a")});
    QCOMPARE(flood.outcome(60000), QStringLiteral("1030"));
    QTRY_COMPARE(first.waitingCount(), first.maxWaiting());

    // One more launch that asks for the same is refused, and hears why.
    Probe excess;
    excess.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 1a"));
    QTRY_COMPARE_WITH_TIMEOUT(excess.process.state(), QProcess::NotRunning, 10000);
    const QStringList lines = excess.lines();
    QCOMPARE(lines.mid(0, 2), (QStringList{"toldfirst", "failed"}));
    QCOMPARE(lines.value(2), SingleInstance::crowdedMessage(first.maxWaiting()));

    Probe healthy;
    healthy.start(dir.path(), QStringLiteral("ask"), QStringLiteral("open 1b"));
    QTRY_COMPARE_WITH_TIMEOUT(healthy.process.state(), QProcess::NotRunning, 10000);
    QCOMPARE(healthy.lines(), (QStringList{"toldfirst", "ok"}));
    QVERIFY(first.waitingCount() <= first.maxWaiting());
}

void TestApp::sameSettingsMeanOneProgram_data()
{
    QTest::addColumn<bool>("reachable"); // the program on those settings listens on its socket
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the program answers") << true << QStringList{"toldfirst"};
    QTest::newRow("the program cannot be reached") << false << QStringList{"settingsinuse"};
}

void TestApp::sameSettingsMeanOneProgram()
{
    // Two runtime folders, one settings folder: the second is a later launch.
    QFETCH(bool, reachable);
    QFETCH(QStringList, lines);
    QTemporaryDir runtime1, runtime2, settings;
    SingleInstance first(runtime1.path());
    first.setSettingsFolder(settings.path());
    QProcess holder; // takes the settings lock and names no socket
    if (reachable) {
        QCOMPARE(first.start(), SingleInstance::Outcome::First);
    } else {
        holder.start(QStringLiteral("flock"),
                     {"-n", settings.filePath(QStringLiteral("vantrel.instance")), "-c", "echo locked; exec sleep 60"});
        QVERIFY(holder.waitForReadyRead(10000));
    }
    const auto stop = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished();
    });
    Probe second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SETTINGS_FOLDER"), settings.path());
    second.process.setProcessEnvironment(env);
    second.start(runtime2.path());
    QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.lines(), lines);
}

void TestApp::flatpakRunsShareTheAppsRuntimeFolder()
{
    // Each run of a Flatpak has a runtime folder of its own; the application's
    // folder under it is the one they share.
    QTemporaryDir runtime;
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qunsetenv("FLATPAK_ID");
    });
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("FLATPAK_ID", "org.vantrel.Vantrel");
    const QString folder = SingleInstance::defaultFolder();
    QCOMPARE(folder, runtime.filePath(QStringLiteral("app/org.vantrel.Vantrel")));
    SingleInstance guard(folder);
    QCOMPARE(guard.start(), SingleInstance::Outcome::First);
    qunsetenv("FLATPAK_ID");
    QCOMPARE(SingleInstance::defaultFolder(), runtime.path());
}

void TestApp::laterLaunchNeedsNoDisplay()
{
    // A launch from a terminal without a display (over ssh, from a script) hands
    // its request to the running program and ends with its answer.
    Program program;
    QVERIFY(program.start());
    program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // and no DISPLAY
    QCOMPARE(program.launch({"--show"}), qMakePair(0, QStringList()));
    QCOMPARE(program.launch({"--open", "2c"}), qMakePair(1, QStringList{"vantrel: preset 2c has no folder"}));
    // Where a start in the tray would have put it: nothing to do.
    QCOMPARE(program.launch({"--tray"}), qMakePair(0, QStringList()));
}

void TestApp::displayAtItsLimitOfClientsSaysWhy()
{
    // An X server that takes no more clients still listens on its socket; Qt
    // would abort with a core dump there. The program says why it cannot start.
    XDisplay display({"-maxclients", "64"});
    if (display.name.isEmpty())
        QSKIP("no Xvfb here");
    // Other programs take every place: each one an X connection set up.
    const QByteArray socket = "/tmp/.X11-unix/X" + display.name.mid(1).toLatin1();
    QList<std::shared_ptr<RawClient>> clients;
    for (bool refused = false; !refused && clients.size() < 100;) {
        auto client = std::make_shared<RawClient>();
        QVERIFY(client->connectTo(QString::fromLatin1(socket)));
        // The setup request: little-endian, protocol 11.0, no authorisation.
        QVERIFY(client->send(QByteArray("l\0\x0b\0\0\0\0\0\0\0\0\0", 12)));
        pollfd entry = {client->fd, POLLIN, 0};
        char status = 0;
        QVERIFY(::poll(&entry, 1, 10000) == 1 && ::recv(client->fd, &status, 1, 0) == 1);
        refused = status != 1;
        clients << client;
    }
    QVERIFY2(clients.size() < 100, "the server takes every client");

    Program program;
    program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.env.insert(QStringLiteral("DISPLAY"), display.name);
    QCOMPARE(program.launch({}), qMakePair(1, QStringList{QStringLiteral("vantrel: cannot start: no graphical "
                                                                         "display (DISPLAY %1 refuses: Maximum number "
                                                                         "of clients reached)")
                                                              .arg(display.name)}));
}

void TestApp::laterLaunchCompletesItsStartupSequence_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a start in the tray") << QStringList{"--tray"};
    QTest::newRow("an open, no window") << QStringList{"--open", "2c"};
    QTest::newRow("the window, shown already") << QStringList{};
}

void TestApp::laterLaunchCompletesItsStartupSequence()
{
    // A launcher with StartupNotify shows busy feedback until a "remove:" for
    // its launch's id reaches the root window. The later launch ends without a
    // display; the running program sends it on its behalf.
    QFETCH(QStringList, arguments);
    XDisplay display;
    if (display.name.isEmpty())
        QSKIP("no Xvfb here");
    Program program;
    program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.env.insert(QStringLiteral("DISPLAY"), display.name);
    QVERIFY(program.start());

    // What a launcher's feedback watches: the root window's client messages.
    xcb_connection_t* x = xcb_connect(display.name.toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([x] { xcb_disconnect(x); });
    QVERIFY(!xcb_connection_has_error(x));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server watches for us before anyone sends.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    const auto atom = [x](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    const xcb_atom_t begin = atom("_NET_STARTUP_INFO_BEGIN"), more = atom("_NET_STARTUP_INFO");
    QByteArrayList messages;
    QByteArray message;
    const auto collect = [&] {
        xcb_flush(x);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                (client->type == begin || client->type == more)) {
                if (client->type == begin)
                    message.clear();
                const char* data = reinterpret_cast<const char*>(client->data.data8);
                const qsizetype length = qsizetype(strnlen(data, 20));
                message.append(data, length);
                if (length < 20)
                    messages << message;
            }
            std::free(event);
        }
        return messages;
    };
    collect();

    program.env.remove(QStringLiteral("DISPLAY"));
    program.env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("launcher-4242-host-vantrel-0_TIME99"));
    QVERIFY(program.launch(arguments).first >= 0);
    QTRY_VERIFY2(collect().contains(R"(remove: ID="launcher-4242-host-vantrel-0_TIME99")"),
                 messages.join(" | ").constData());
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

void TestApp::launchWithoutADisplaySaysWhy_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("why");
    QTest::newRow("no DISPLAY") << QByteArray() << "(DISPLAY is not set)";
    QTest::newRow("nobody on DISPLAY") << QByteArray(":4097") << "(nothing answers on DISPLAY :4097)";
}

void TestApp::launchWithoutADisplaySaysWhy()
{
    // With X11 chosen and no X display Qt would abort with a core dump; the
    // program says why it cannot start, on one line, and ends with 1.
    QFETCH(QByteArray, display);
    QFETCH(QString, why);
    if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X4097")))
        QSKIP("display :4097 is taken here");
    Program program;
    program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!display.isNull())
        program.env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    const auto [status, errors] = program.launch({"--show"});
    QCOMPARE(status, 1);
    QCOMPARE(errors, QStringList{QStringLiteral("vantrel: cannot start: no graphical display ") + why});
}

void TestApp::launchSpeaksTheUsersLanguage_data()
{
    // What a launch says at the terminal, before a display is known to be there
    // and after the running program has answered, is in the language of the
    // locale; in English it is what it always was, to the byte.
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("running"); // a program is running and answers the launch
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said"); // the first line on standard error, or with --help on standard output
    const QString nbsp(QChar(0xa0));
    QTest::newRow("German, a bad preset")
        << "de_DE.UTF-8" << false << QStringList{"--open", "1z"} << 2
        << QStringLiteral(
               "vantrel: --open braucht eine Ordnervorgabe von 1a bis 10h, nicht „1z“ (siehe „vantrel --help“)");
    QTest::newRow("French, an unknown option, with its dashes")
        << "fr_FR.UTF-8" << false << QStringList{"--bogus"} << 2
        << QStringLiteral("vantrel: option inconnue «%1--bogus%1» (voir «%1vantrel --help%1»)").arg(nbsp);
    QTest::newRow("French, no display") << "fr_FR.UTF-8" << false << QStringList{"--show"} << 1
                                        << QStringLiteral("vantrel: démarrage impossible%1: pas d’affichage "
                                                          "graphique (DISPLAY n’est pas défini)")
                                               .arg(nbsp);
    QTest::newRow("LANGUAGE, an unknown language first, then French")
        << "de_DE.UTF-8 LANGUAGE=xx:fr" << false << QStringList{"--open", "1z"} << 2
        << QStringLiteral("vantrel: --open attend un favori de 1a à 10h, pas «%1%2%1» (voir «%1vantrel --help%1»)")
               .arg(nbsp, QStringLiteral("1z"));
    QTest::newRow("LANGUAGE, ignored in the C locale")
        << "C LANGUAGE=fr" << false << QStringList{"--open", "1z"} << 2
        << QStringLiteral("vantrel: --open wants a preset from 1a to 10h, not \"1z\" (try \"vantrel --help\")");
    QTest::newRow("German, the help") << "de_DE.UTF-8" << false << QStringList{"--help"} << 0
                                      << QStringLiteral("Aufruf: vantrel [Optionen]");
    QTest::newRow("German, the running program's answer")
        << "de_DE.UTF-8" << true << QStringList{"--open", "2c"} << 1
        << QStringLiteral("vantrel: Die Ordnervorgabe 2c hat keinen Ordner");
    QTest::newRow("English, a bad preset")
        << "en_GB.UTF-8" << false << QStringList{"--open", "1z"} << 2
        << QStringLiteral("vantrel: --open wants a preset from 1a to 10h, not \"1z\" (try \"vantrel --help\")");
    QTest::newRow("C, no display") << "C" << false << QStringList{"--show"} << 1
                                   << QStringLiteral(
                                          "vantrel: cannot start: no graphical display (DISPLAY is not set)");
    // An empty preset: the launch says what is wrong, where the window says
    // "Error executing command." as for every other failed open.
    QTest::newRow("C, the running program's answer")
        << "C" << true << QStringList{"--open", "2c"} << 1 << QStringLiteral("vantrel: preset 2c has no folder");
}

void TestApp::launchSpeaksTheUsersLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, running);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    Program program;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        program.env.remove(QString::fromLatin1(name));
    // "de_DE.UTF-8 LANGUAGE=xx:fr": the locale, then variables beside it.
    const QStringList variables = lang.split(u' ');
    program.env.insert(QStringLiteral("LANG"), variables.first());
    for (const QString& variable : variables.mid(1))
        program.env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    if (running) {
        QVERIFY(program.start()); // in the same locale: the answer is made there
    } else {
        program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // and no DISPLAY
    }
    QProcess launch;
    program.startLaunch(launch, arguments);
    QVERIFY(launch.waitForFinished(60000));
    QCOMPARE(launch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launch.exitCode(), status);
    const bool help = arguments.contains(QStringLiteral("--help"));
    const QStringList lines = QString::fromUtf8(help ? launch.readAllStandardOutput() : launch.readAllStandardError())
                                  .split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty(), "nothing was said");
    QCOMPARE(lines.first(), said);
}

void TestApp::terminationSignalEndsTheProgram_data()
{
    QTest::addColumn<bool>("x11"); // on an X display, where Qt asks the bus whether a screen reader is on
    QTest::addColumn<bool>("silentBus");
    QTest::addColumn<bool>("startsUp"); // the window comes up, and the program saves as it ends
    QTest::newRow("running, no session bus") << false << false << true;
    QTest::newRow("running, a session bus that never answers") << false << true << true;
    QTest::newRow("held up at start by a session bus that never answers") << true << true << false;
}

void TestApp::terminationSignalEndsTheProgram()
{
    // SIGTERM ends the program with status 0, having saved the menu captions,
    // whatever the session bus does; and while Qt holds up the start waiting for
    // a bus that never answers, when nothing can be unsaved yet, it ends at once.
    QFETCH(bool, x11);
    QFETCH(bool, silentBus);
    QFETCH(bool, startsUp);
    Program program;
    std::unique_ptr<XDisplay> display;
    if (x11) {
        display = std::make_unique<XDisplay>();
        if (display->name.isEmpty())
            QSKIP("no Xvfb here");
        program.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.env.insert(QStringLiteral("DISPLAY"), display->name);
    }
    std::unique_ptr<SilentBus> bus;
    if (silentBus)
        bus = std::make_unique<SilentBus>(program.path("no-bus"));
    QVERIFY(program.start());
    if (startsUp) {
        QCOMPARE(program.launch({"--show"}).first, 0);
    } else {
        // The tray asks for its connection once the signals are watched; Qt's
        // own, asked for as the window is made, waits behind it, and the window
        // with it: the program never gets to answer a launch.
        QTRY_VERIFY_WITH_TIMEOUT(!bus->clients.isEmpty(), 20000);
        QCOMPARE(program.launch({"--show"}),
                 qMakePair(1, QStringList{"vantrel: cannot start: Vantrel is already running but does not answer"}));
    }
    ::kill(program.pid(), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(program.process.state(), QProcess::NotRunning, 10000);
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    if (startsUp)
        QVERIFY2(program.settings().contains("Menu 01=Untitled"), program.settings().constData());
}

void TestApp::stoppedProgramDropsTheRequestsOfLaunchesThatGaveUp()
{
    // Launches against a program that is stopped give up, each after one request;
    // once it goes on, the program does none of what they asked for.
    Program program;
    const QString folder = program.path("folders") + QStringLiteral("/Tunes");
    QVERIFY(QDir().mkpath(folder));
    program.writeBookmarks({QStringLiteral("file://%1 Tunes").arg(folder)});
    QVERIFY(program.start());
    QCOMPARE(program.launch({"--show"}).first, 0);

    ::kill(program.pid(), SIGSTOP);
    QProcess launches[3];
    for (QProcess& launch : launches)
        program.startLaunch(launch, {"--import-bookmarks", "3"});
    for (QProcess& launch : launches) {
        const auto [status, errors] = Program::result(launch);
        QCOMPARE(status, 1);
        QCOMPARE(errors, QStringList{"vantrel: cannot start: Vantrel is already running but does not answer"});
    }
    ::kill(program.pid(), SIGCONT);

    // Their connections were there before this one: by its answer they have been
    // dealt with, and none of the imports was done.
    QCOMPARE(program.launch({"--show"}).first, 0);
    QVERIFY2(!program.settings().contains("Button3a"), program.settings().constData());
    // One that waits for its answer is.
    const auto [status, errors] = program.launch({"--import-bookmarks", "3"});
    QCOMPARE(status, 0);
    QCOMPARE(errors, QStringList{QStringLiteral("vantrel: 3a: Tunes (%1)").arg(folder)});
}

void TestApp::importAnswersWithWhatItDid_data()
{
    QTest::addColumn<int>("bookmarks"); // -1: no bookmark file at all
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last"); // the start of its last line
    QTest::newRow("1000 bookmarks for 8 free presets")
        << 1000 << 0 << 1000 << "vantrel: did not fit into menu item 3: f0999";
    QTest::newRow("no bookmarks at all") << -1 << 1 << 1 << "vantrel: no bookmarks to import";
}

void TestApp::importAnswersWithWhatItDid()
{
    // The launch ends with what the import did, once it has done it: every line
    // of it, however many, and status 1 when it did not.
    QFETCH(int, bookmarks);
    QFETCH(int, status);
    QFETCH(int, lines);
    QFETCH(QString, last);
    Program program;
    QStringList file;
    for (int i = 0; i < bookmarks; ++i) {
        const QString folder = program.path("folders") + QStringLiteral("/f%1").arg(i, 4, 10, QChar(u'0'));
        QVERIFY(QDir().mkpath(folder));
        file << QStringLiteral("file://") + folder;
    }
    if (bookmarks >= 0)
        program.writeBookmarks(file);
    QVERIFY(program.start());
    auto [exitStatus, errors] = program.launch({"--import-bookmarks", "3"});
    // On a busy machine the import outlasts the launch's patience, and it says
    // once, before the answer, that the program is still at it.
    if (!errors.isEmpty() && errors.first().startsWith(QStringLiteral("vantrel: Vantrel is still at it")))
        errors.removeFirst();
    QCOMPARE(exitStatus, status);
    QCOMPARE(errors.size(), lines);
    QVERIFY2(errors.last().startsWith(last), qPrintable(errors.last()));
    if (bookmarks > 0)
        QCOMPARE(errors.first(), QStringLiteral("vantrel: 3a: f0000 (%1/f0000)").arg(program.path("folders")));
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
