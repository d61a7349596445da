// SPDX-License-Identifier: GPL-3.0-or-later
#include "rawclient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

// The built program as a person and a desktop run it: later launches, with and
// without a display, in the user's language, its end on a termination signal,
// and the bookmark import a launch asks for.
namespace
{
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
        const bool started =
            QTest::qWaitFor([&] { return QFile::exists(socket) || process.state() == QProcess::NotRunning; }, 20000) &&
            process.state() == QProcess::Running;
        if (!started) // say why, in the test's output
            qWarning("the program did not start: %s, %s %d (%s)",
                     process.state() == QProcess::Running ? "no socket in 20 s" : "it ended",
                     process.exitStatus() == QProcess::CrashExit ? "signal" : "status", process.exitCode(),
                     qPrintable(process.errorString()));
        return started;
    }
    // A later launch, started.
    void startLaunch(QProcess& launch, const QStringList& arguments) const
    {
        launch.setProcessEnvironment(env);
        launch.start(binary(), arguments);
    }
    // What a finished launch printed on its standard error, and its status (-1 when it crashed).
    // On a busy machine the program may take over a second for a request, and the
    // launch then says once, before the answer, that it is still at it: that line
    // is the launch's patience, not the answer, and is left out here.
    static QPair<int, QStringList> result(QProcess& launch)
    {
        if (!launch.waitForFinished(60000))
            return {-2, {}};
        const int status = launch.exitStatus() == QProcess::NormalExit ? launch.exitCode() : -1;
        QStringList lines = QString::fromUtf8(launch.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty() && lines.first().startsWith(QStringLiteral("vantrel: Vantrel is still at it")))
            lines.removeFirst();
        return {status, lines};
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
} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterLaunchNeedsNoDisplay();
    void displayAtItsLimitOfClientsSaysWhy();
    void laterLaunchCompletesItsStartupSequence_data();
    void laterLaunchCompletesItsStartupSequence();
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

void TestProgram::laterLaunchNeedsNoDisplay()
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

void TestProgram::displayAtItsLimitOfClientsSaysWhy()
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

void TestProgram::laterLaunchCompletesItsStartupSequence_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a start in the tray") << QStringList{"--tray"};
    QTest::newRow("an open, no window") << QStringList{"--open", "2c"};
    QTest::newRow("the window, shown already") << QStringList{};
}

void TestProgram::laterLaunchCompletesItsStartupSequence()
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

void TestProgram::launchWithoutADisplaySaysWhy_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("why");
    QTest::newRow("no DISPLAY") << QByteArray() << "(DISPLAY is not set)";
    QTest::newRow("nobody on DISPLAY") << QByteArray(":4097") << "(nothing answers on DISPLAY :4097)";
}

void TestProgram::launchWithoutADisplaySaysWhy()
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

void TestProgram::launchSpeaksTheUsersLanguage_data()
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

void TestProgram::launchSpeaksTheUsersLanguage()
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

void TestProgram::terminationSignalEndsTheProgram_data()
{
    QTest::addColumn<bool>("x11"); // on an X display, where Qt asks the bus whether a screen reader is on
    QTest::addColumn<bool>("silentBus");
    QTest::addColumn<bool>("startsUp"); // the window comes up, and the program saves as it ends
    QTest::newRow("running, no session bus") << false << false << true;
    QTest::newRow("running, a session bus that never answers") << false << true << true;
    QTest::newRow("held up at start by a session bus that never answers") << true << true << false;
}

void TestProgram::terminationSignalEndsTheProgram()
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

void TestProgram::stoppedProgramDropsTheRequestsOfLaunchesThatGaveUp()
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

void TestProgram::importAnswersWithWhatItDid_data()
{
    QTest::addColumn<int>("bookmarks"); // -1: no bookmark file at all
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("last"); // the start of its last line
    QTest::newRow("1000 bookmarks for 8 free presets")
        << 1000 << 0 << 1000 << "vantrel: did not fit into menu item 3: f0999";
    QTest::newRow("no bookmarks at all") << -1 << 1 << 1 << "vantrel: no bookmarks to import";
}

void TestProgram::importAnswersWithWhatItDid()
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
    const auto [exitStatus, errors] = program.launch({"--import-bookmarks", "3"});
    QCOMPARE(exitStatus, status);
    QCOMPARE(errors.size(), lines);
    QVERIFY2(errors.last().startsWith(last), qPrintable(errors.last()));
    if (bookmarks > 0)
        QCOMPARE(errors.first(), QStringLiteral("vantrel: 3a: f0000 (%1/f0000)").arg(program.path("folders")));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
