// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/program.h"
#include "app/singleinstance.h"
#include "app/startupmarks.h"
#include "i18n/translations.h"
#include "settings/inisettingsstore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dlfcn.h>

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

// The program's module, at the place the build gave it beside this executable
// (VANTREL_PROGRAM_MODULE, relative to the executable's folder): never one that
// the environment or the working folder could name, as whatever it names runs
// as the program. Null, with the loader's reason, if it cannot be loaded.
ProgramEntry loadProgram(QString& why)
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        why = QString::fromLocal8Bit(error.message()) + QStringLiteral(" (/proc/self/exe)");
        return nullptr;
    }
    const std::string module = (executable.parent_path() / VANTREL_PROGRAM_MODULE).lexically_normal().string();
    void* library = ::dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    void* entry = library ? ::dlsym(library, VANTREL_PROGRAM_ENTRY) : nullptr;
    if (!entry) {
        const char* reason = ::dlerror();
        why = reason ? QString::fromLocal8Bit(reason) : QString::fromLocal8Bit(module);
        return nullptr;
    }
    return reinterpret_cast<ProgramEntry>(entry);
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
    // The rest of the program, with the libraries of the display, is loaded
    // only now: a later launch ends above without mapping any of them.
    QString failure;
    const ProgramEntry program = loadProgram(failure);
    if (!program) {
        terminal.speak();
        say(Text::tr("cannot start: %1").arg(failure));
        return 1;
    }
    terminal.end();
    SingleInstance::raiseDescriptorLimit();

    return program(ProgramStart{argc, argv, command, instance, say});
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
