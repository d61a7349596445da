#include "displaycheck.h"
#include "fonts.h"
#include "frmfolder.h"
#include "inisettingsstore.h"
#include "qtdesktop.h"
#include "singleinstance.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <utility>

int main(int argc, char* argv[])
{
    // Without a display Qt would abort with a core dump; say why instead.
    if (const QString why = DisplayCheck::missingDisplay(); !why.isEmpty()) {
        std::fprintf(stderr, "vantrel: cannot start: %s\n", qUtf8Printable(why));
        return 1;
    }

    Fonts::registerSubstitutions();
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication app(argc, argv);
    // Wayland task bars find the program's icon through its desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::defaultFolder());
    switch (instance.start()) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::ToldFirst:
        return 0;
    case SingleInstance::Outcome::FirstSilent:
        std::fprintf(stderr, "vantrel: cannot start: Vantrel is already running but does not answer\n");
        return 1;
    case SingleInstance::Outcome::Unguarded:
        std::fprintf(stderr, "vantrel: warning: cannot tell whether Vantrel is already running (%s)\n",
                     qUtf8Printable(instance.lockPath()));
        break;
    }

    IniSettingsStore store;
    QtDesktop desktop;
    FrmFolder window(store, desktop);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &FrmFolder::bringForward);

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
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &FrmFolder::commitMenuCaptions);

    window.start();
    return app.exec();
}
