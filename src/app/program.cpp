// SPDX-License-Identifier: GPL-3.0-or-later
// The program: everything of a start from the application object on, loaded by
// the launch (main.cpp) once it knows it is the program.
#include "app/program.h"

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

#include <utility>

namespace
{
// The launch's own line for a person at a terminal.
void (*sayLine)(const QString& text) = nullptr;

void say(const QString& text) { sayLine(text); }
} // namespace

extern "C" int vantrelProgramMain(const ProgramStart& start)
{
    int argc = start.argc;
    char** argv = start.argv;
    const Command& command = start.command;
    SingleInstance& instance = start.instance;
    sayLine = start.say;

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
