// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/remotecommands.h"
#include "app/searchrequests.h"
#include "app/singleinstance.h"
#include "app/startupmarks.h"
#include "app/startupnotification.h"
#include "app/terminationsignals.h"
#include "desktop/qtdesktop.h"
#include "i18n/translations.h"
#include "look/fonts.h"
#include "mainwindow/mainwindow.h"
#include "search/searchservice.h"
#include "settings/inisettingsstore.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
// What a launch tells a person at a terminal, in the context "Terminal" of the
// catalogues; every line starts with the program's name, which is not translated.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Terminal)
};

void printTo(std::FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", qUtf8Printable(text)); }

void say(const QString& text) { printTo(stderr, QStringLiteral("vantrel: ") + text); }

// What a launch says before it is the program (the help, a bad command line, no
// display, a later launch's own lines) is said in the user's language too: the
// catalogues are loaded into an application object that needs no display, made
// only when there is something to say, and gone before the program's own. It has
// the name the help text shows.
class Terminal
{
public:
    void speak()
    {
        if (m_application || QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "vantrel";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QCoreApplication>(argc, argv);
        Translations::installForEnvironment(*m_application);
    }
    void end() { m_application.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_application;
};

// What a later launch prints of the running program's answer, and its status.
int reportAnswer(const SingleInstance::Answer& answer, Terminal& terminal)
{
    for (const QString& message : answer.messages)
        say(message);
    switch (answer.status) {
    case SingleInstance::Answer::Status::Ok:
        return 0;
    case SingleInstance::Answer::Status::Failed:
        return 1;
    case SingleInstance::Answer::Status::Refused:
        break;
    }
    terminal.speak();
    say(Text::tr("the running Vantrel does not take this request"));
    return 1;
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The token the launcher gave this launch, if it is one that can be passed on.
QByteArray launcherActivationToken()
{
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        if (Command::isActivationToken(token))
            return token;
    }
    return {};
}

int run(int argc, char* argv[])
{
    startupMark("main");
    // The command line is read before anything else: help, version and a bad
    // command line need no display and touch nothing.
    Command command = CommandLine::parse(argumentsOf(argc, argv));
    // Read before Qt's Wayland plugin takes it: a later launch hands it over to
    // the running program, which may bring its window forward only with it.
    command.activationToken = launcherActivationToken();
    Terminal terminal;
    switch (command.kind) {
    case Command::Kind::Help:
    case Command::Kind::Version: {
        terminal.speak();
        const QString text = CommandLine::parse(argumentsOf(argc, argv)).text; // now in the user's language
        std::fputs(qUtf8Printable(text.endsWith(u'\n') ? text : text + u'\n'), stdout);
        return 0;
    }
    case Command::Kind::Error: {
        terminal.speak();
        printTo(stderr, CommandLine::parse(argumentsOf(argc, argv)).text);
        return 2;
    }
    default:
        break;
    }

    // A later launch hands its request over before anything of the display:
    // what it costs the desktop is a socket, and it works where there is no
    // display at all (a terminal over ssh, a script). The name goes into the
    // lock, as the program's does.
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    SingleInstance instance(SingleInstance::defaultFolder());
    instance.setSettingsFolder(IniSettingsStore::defaultRoot() + QStringLiteral("/Vantrel"));
    // A launch waits for as long as the running program works on its request (a
    // folder whose disk is slow to answer); a person at a terminal learns why.
    instance.setStillWorkingNotice([&terminal] {
        terminal.speak();
        say(Text::tr("Vantrel is still at it (a disk can be slow to answer); Ctrl+C gives up"));
    });
    switch (instance.start(command.request())) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::ToldFirst:
        return reportAnswer(instance.answer(), terminal);
    case SingleInstance::Outcome::FirstSilent:
        terminal.speak();
        say(Text::tr("cannot start: Vantrel is already running but does not answer"));
        return 1;
    case SingleInstance::Outcome::NoAnswer:
        terminal.speak();
        say(Text::tr("the running Vantrel ended the request without an answer"));
        return 1;
    case SingleInstance::Outcome::SettingsInUse:
        terminal.speak();
        say(Text::tr("cannot start: another Vantrel uses these settings (%1)").arg(instance.settingsLockPath()));
        return 1;
    case SingleInstance::Outcome::Unguarded:
        terminal.speak();
        say(Text::tr("warning: cannot tell whether Vantrel is already running (%1)").arg(instance.lockPath()));
        break;
    }
    startupMark("lock");

    // Only the program connects to the display. Without one Qt would abort
    // with a core dump; say why instead.
    if (const QString why = DisplayCheck::missingDisplay(); !why.isEmpty()) {
        terminal.speak();
        const QString again = DisplayCheck::missingDisplay(); // in the user's language
        say(Text::tr("cannot start: %1").arg(again.isEmpty() ? why : again));
        return 1;
    }
    terminal.end();
    SingleInstance::raiseDescriptorLimit();

    Fonts::registerSubstitutions();
    QApplication app(argc, argv);
    DisplayCheck::releaseProbe();
    // Wayland task bars find the program's icon through its desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the first window: every caption is translated as it is made.
    Translations::installForEnvironment(app);
    startupMark("application");

    startupMark("lock");

    IniSettingsStore store;
    QtDesktop desktop;
    MainWindow window(store, desktop);
    startupMark("window");
    markFirstPaint(&window);
    RemoteCommands commands(window);
    instance.setHandler([&](SingleInstance::Request* request) {
        const Command asked = Command::fromRequest(request->line());
        // The launch has ended, or ends now: its launcher's feedback with it.
        const auto completeStartup = qScopeGuard([&] { StartupNotification::complete(asked.activationToken); });
        commands.run(request);
    });
    instance.takeLaterLaunches();

    // A signal to end is a close request from outside: the menu captions are
    // saved and the program ends with status 0.
    bool ending = false;
    const auto endProgram = [&] {
        if (std::exchange(ending, true))
            return;
        window.exitProgram();
    };
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, endProgram, Qt::QueuedConnection);
    // The desktop session asks for the data at a checkpoint as well as before it
    // ends, and does not say which: save the captions and go on. When the session
    // really ends it has the application quit, and the captions are saved again on
    // the way out, whatever ended the event loop.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&](QSessionManager&) { window.commitMenuCaptions(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &MainWindow::commitMenuCaptions);

    window.start(command.kind == Command::Kind::Tray);
    // Qt completes the launcher's startup sequence when it shows a window; a
    // start in the tray shows none, an open may show none.
    StartupNotification::complete(command.activationToken);
    startupMark("started");
    // The desktops' searches (GNOME's overview, KRunner) ask through the same door.
    SearchService search(window.grid(), window.usage(), SearchRequests::door(commands, window, desktop));
    search.start();
    // The event loop's first turn: from now on the user can change something.
    QTimer::singleShot(0, &termination, &TerminationSignals::startedUp);
    // A first launch with something to do starts the program and then does it.
    if (command.kind != Command::Kind::Start && command.kind != Command::Kind::Tray) {
        QTimer::singleShot(0, &window, [&] {
            commands.run(command, &window, [](const SingleInstance::Answer& answer) {
                for (const QString& message : answer.messages)
                    say(message);
            });
        });
    }
    return app.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    const int status = run(argc, argv);
    // Everything of the program's own is saved and closed by now. What is left
    // are Qt's process-wide objects, and the one of the session bus waits for its
    // thread, which a bus that takes the connection and never answers holds in
    // its call forever: the program would never end. So nothing of that runs.
    std::fflush(nullptr);
    std::_Exit(status);
}
