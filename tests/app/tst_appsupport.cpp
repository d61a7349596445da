// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/singleinstance.h"
#include "app/terminationsignals.h"
#include "rawclient.h"

#include <QDateTime>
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
#include <memory>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The one-per-user guard and its socket, the display check and the termination
// signals, in this process, against probes: second processes running the same
// start-up check (instanceprobe) and raw clients on the socket.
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

using Status = SingleInstance::Answer::Status;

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

class TestAppSupport : public QObject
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
    void fallbackFolderIsTheUsersOwn_data();
    void fallbackFolderIsTheUsersOwn();
};

void TestAppSupport::displayCheck_data()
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

void TestAppSupport::displayCheck()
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

void TestAppSupport::localDisplayNumber_data()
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

void TestAppSupport::localDisplayNumber()
{
    QFETCH(QString, display);
    QFETCH(QString, number);
    QCOMPARE(DisplayCheck::localDisplayNumber(display), number);
}

void TestAppSupport::terminationSignalsArriveOnTheEventLoop_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestAppSupport::terminationSignalsArriveOnTheEventLoop()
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

void TestAppSupport::secondLaunchTellsTheFirst()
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

void TestAppSupport::staleLockOfAKilledProgramIsTakenOver()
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

void TestAppSupport::secondLaunchWhileTheFirstHoldsTheLock()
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

void TestAppSupport::unusableFolderRunsUnguarded()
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

void TestAppSupport::socketIsPrivateToTheUser()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QCOMPARE(first.start(), SingleInstance::Outcome::First);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 077, 0u);
}

void TestAppSupport::strangersOnTheSocketAreIgnored_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("halfClose");
    QTest::newRow("another request") << QByteArrayLiteral("quit\n") << false;
    QTest::newRow("a long line") << QByteArray(SingleInstance::MaxRequest, 'x') + "show\n" << false;
    QTest::newRow("oversize without a line end") << QByteArray(4096, 's') << false;
    QTest::newRow("no line end before the end") << QByteArrayLiteral("show") << true;
}

void TestAppSupport::strangersOnTheSocketAreIgnored()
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

void TestAppSupport::requestOfAnAskerThatHasGoneIsNotCarriedOut_data()
{
    QTest::addColumn<bool>("halfClose");
    QTest::newRow("closed its end") << false;
    QTest::newRow("ended its sending") << true;
}

void TestAppSupport::requestOfAnAskerThatHasGoneIsNotCarriedOut()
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

void TestAppSupport::answerGoesBackToTheLaunch_data()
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

void TestAppSupport::answerGoesBackToTheLaunch()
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

void TestAppSupport::slowWorkIsAnsweredWhenItIsDone()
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

void TestAppSupport::answerEndsTheConnectionWhileAMessageBoxIsOpen()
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

void TestAppSupport::askerGoneWhileItsWorkIsPendingGivesItUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+C of the launch") << "interrupt";
    QTest::newRow("closes its end") << "close";
    QTest::newRow("ends its sending") << "half-close";
    QTest::newRow("says more") << "more";
}

void TestAppSupport::askerGoneWhileItsWorkIsPendingGivesItUp()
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

void TestAppSupport::longAnswerReachesTheLaunchWhole_data()
{
    QTest::addColumn<int>("count"); // lines of 60 bytes
    QTest::newRow("over 16 KiB") << 300;
    QTest::newRow("many times the socket's buffer") << 40000;
}

void TestAppSupport::longAnswerReachesTheLaunchWhole()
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

void TestAppSupport::askerGoneInTheMiddleOfTheAnswerIsHarmless()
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

void TestAppSupport::launchSendsItsRequestOnce_data()
{
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the program closes without an answer") << true << "noanswer";
    QTest::newRow("the program says nothing") << false << "firstsilent";
}

void TestAppSupport::launchSendsItsRequestOnce()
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

void TestAppSupport::endingProgramAnswersWhatItWasDoing()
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

void TestAppSupport::floodOfSilentAskersIsBounded()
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

void TestAppSupport::waitingLaunchesAreBoundedAndAHealthyOneGetsThrough()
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

void TestAppSupport::sameSettingsMeanOneProgram_data()
{
    QTest::addColumn<bool>("reachable"); // the program on those settings listens on its socket
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the program answers") << true << QStringList{"toldfirst"};
    QTest::newRow("the program cannot be reached") << false << QStringList{"settingsinuse"};
}

void TestAppSupport::sameSettingsMeanOneProgram()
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

void TestAppSupport::flatpakRunsShareTheAppsRuntimeFolder()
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

void TestAppSupport::fallbackFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("before"); // what is at the temporary folder's name beforehand
    QTest::addColumn<bool>("underTemp"); // whether the guard may use it
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("ours, open to others") << "ours 0777" << false;
    QTest::newRow("made first by another user") << "stranger" << false;
    QTest::newRow("a link of ours to a folder") << "link" << false;
}

void TestAppSupport::fallbackFolderIsTheUsersOwn()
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

QTEST_GUILESS_MAIN(TestAppSupport)
#include "tst_appsupport.moc"
