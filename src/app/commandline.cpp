// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace
{
// The command line's texts, in the context "CommandLine" of the catalogues.
struct Text
{
    // Gives this struct a static tr(), which the free functions here can call without a QObject.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// What a request of a later launch carries after its word.
enum class Argument
{
    Token,  // the launcher's activation token, if any ("show <token>")
    Preset, // "open 2c"
    Menu,   // "import 3"
};

// The actions of the command line, one a row: the parser, the help, the request
// line a later launch sends and the manual page's check (which reads the help)
// all follow this table.
struct Action
{
    Command::Kind kind;
    Argument argument;
    const char* option;
    const char* word;      // of the request line
    const char* valueName; // in the help; none for an option without a value
    const char* help;
};

constexpr Action Actions[] = {
    {Command::Kind::Show, Argument::Token, "show", "show", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Show and raise the main window.")},
    {Command::Kind::Open, Argument::Preset, "open", "open", "preset",
     QT_TRANSLATE_NOOP("CommandLine", "Open the folder of a preset, from 1a to 10h.")},
    {Command::Kind::Menu, Argument::Token, "menu", "menu", nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "Pop up the tray menu at the mouse pointer (X11; elsewhere show the quick-open window).")},
    {Command::Kind::Find, Argument::Token, "find", "find", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Show the quick-open window: type a few letters of a preset, then Enter.")},
    {Command::Kind::Tray, Argument::Token, "tray", "tray", nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "Start in the tray with the window hidden, whatever \"Hide on Startup\" says; nothing when "
                       "Vantrel runs already.")},
    {Command::Kind::ImportBookmarks, Argument::Menu, "import-bookmarks", "import", "N",
     QT_TRANSLATE_NOOP("CommandLine",
                       "Fill the empty presets of menu item N (1 to 10) from the file manager's bookmarks.")},
};

const Action* actionOf(Command::Kind kind)
{
    // A launch with no option asks the running program to come forward.
    if (kind == Command::Kind::Start)
        kind = Command::Kind::Show;
    for (const Action& action : Actions) {
        if (action.kind == kind)
            return &action;
    }
    return nullptr;
}

// The message names what it did not take as it was given, on one line: a line
// end or another control character in an argument is shown as an escape.
Command failure(const QString& why)
{
    QString shown;
    for (const QChar c : why) {
        // The three common controls get their short escapes. The others below 0x20, and 0x7f,
        // become two hex digits padded with a zero, so an escape character is shown as \x1b.
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    Command command;
    command.kind = Command::Kind::Error;
    // The escaped text goes in through a single arg() call, so a "%1" inside a user's argument is
    // printed as it is and not filled in again.
    command.text = QStringLiteral("vantrel: ") + Text::tr("%1 (try \"vantrel --help\")").arg(shown);
    return command;
}

// An option as the person typed it: "--bogus", "-bogus" or "--bogus=1" all give
// Qt's "bogus"; the dashes come back from the arguments.
QString asGiven(const QString& name, const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        const QString option = argument.section(u'=', 0, 0);
        if (option.startsWith(u'-') && QStringView(option).mid(option.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

// The whole text must match: "$" alone would also take a line end after it.
bool parseMenu(const QString& text, int& menu)
{
    // Static, so the expression is built once. It takes no sign, leading zero or blank: "10"
    // passes, "0", "07" and "11" do not. That also means toInt() below cannot fail, and menu is
    // written only on a match.
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("(10|[1-9])")));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return false;
    menu = match.captured(1).toInt();
    return true;
}

// QCommandLineParser names the program after the running application; without
// one (the usage is printed before any display is opened) a short-lived one is made.
QString usage(const QCommandLineParser& parser)
{
    std::unique_ptr<QCoreApplication> temporary;
    // QCoreApplication keeps references to argc and argv for as long as it lives, so they are
    // static and outlast the temporary object.
    static int argc = 1;
    static char name[] = "vantrel";
    static char* argv[] = {name, nullptr};
    // An application already running is used as it is. The temporary one is gone when this
    // function returns, which leaves room for the real application object later.
    if (!QCoreApplication::instance())
        temporary = std::make_unique<QCoreApplication>(argc, argv);
    return parser.helpText();
}
} // namespace

namespace CommandLine
{
bool parsePreset(const QString& text, int& menu, int& button)
{
    // Only small letters are taken, so "2C" is refused. Both numbers are written after the whole
    // text has matched; on false the caller's values are unchanged.
    static const QRegularExpression preset(QRegularExpression::anchoredPattern(QStringLiteral("(10|[1-9])([a-h])")));
    const QRegularExpressionMatch match = preset.match(text);
    if (!match.hasMatch())
        return false;
    menu = match.captured(1).toInt();
    // The distance from 'a' is the button index: 'a' gives 0 and 'h' gives 7.
    button = match.captured(2).at(0).unicode() - u'a';
    return true;
}

Command parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr("Opens any of 80 favourite folders with one click from the system tray.\n"
                                              "A later launch hands its request to the program already running."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Print this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Text::tr("Print the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    for (const Action& action : Actions) {
        const QString help = Text::tr(action.help);
        parser.addOption(action.valueName ? QCommandLineOption(QString::fromLatin1(action.option), help,
                                                               QString::fromLatin1(action.valueName))
                                          : QCommandLineOption(QString::fromLatin1(action.option), help));
    }

    // Qt's own options, which the application object takes later; the desktop
    // session restarts the program with -session.
    for (const char* name : {"session", "platform", "display", "style", "stylesheet", "name"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }

    if (!parser.parse(arguments)) {
        // Qt's message drops the dashes the person typed: ours names the option as given.
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            return failure(Text::tr("unknown option \"%1\"").arg(asGiven(unknown.first(), arguments)));
        return failure(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(Text::tr("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    Command command;
    if (parser.isSet(help)) {
        command.kind = Command::Kind::Help;
        command.text = usage(parser);
        return command;
    }
    if (parser.isSet(version)) {
        command.kind = Command::Kind::Version;
        command.text = QStringLiteral("Vantrel %1").arg(QStringLiteral(VANTREL_VERSION));
        return command;
    }

    // optionNames() lists every occurrence, so "--show --show" counts twice.
    const Action* chosen = nullptr;
    int actions = 0;
    QStringList names;
    for (const Action& action : Actions)
        names << QStringLiteral("--") + QLatin1String(action.option);
    for (const QString& name : parser.optionNames()) {
        for (const Action& action : Actions) {
            if (name == QLatin1String(action.option)) {
                chosen = &action;
                ++actions;
            }
        }
    }
    if (actions > 1) {
        const QString last = names.takeLast();
        return failure(Text::tr("give one of %1 and %2, once").arg(names.join(QStringLiteral(", ")), last));
    }
    if (!chosen)
        return command;

    const QString value = chosen->valueName ? parser.value(QString::fromLatin1(chosen->option)) : QString();
    switch (chosen->argument) {
    case Argument::Token:
        break;
    case Argument::Preset:
        if (!parsePreset(value, command.menu, command.button))
            return failure(Text::tr("--open wants a preset from 1a to 10h, not \"%1\"").arg(value));
        break;
    case Argument::Menu:
        if (!parseMenu(value, command.menu))
            return failure(Text::tr("--import-bookmarks wants a menu item from 1 to 10, not \"%1\"").arg(value));
        break;
    }
    command.kind = chosen->kind;
    return command;
}
} // namespace CommandLine

namespace
{
// A request that shows a window, with the launcher's token if it can go along.
QByteArray withToken(const QByteArray& word, const QByteArray& token)
{
    // An unfit token is left out and the bare word is sent, so the window is still asked for.
    return Command::isActivationToken(token) ? word + ' ' + token : word;
}

// The start of a request line (its word, and its argument if it takes one), with
// the launcher's token after it if any.
bool showsAWindow(const QByteArray& line, const QByteArray& word, QByteArray& token)
{
    if (line == word)
        return true;
    // The prefix is tested first, which makes the cut at word.size() + 1 valid. "show abc" yields
    // "abc"; "show " has an empty token and "shown" lacks the space, so both are refused. The
    // token is written only on success.
    if (!line.startsWith(word + ' ') || !Command::isActivationToken(line.sliced(word.size() + 1)))
        return false;
    token = line.sliced(word.size() + 1);
    return true;
}
} // namespace

QByteArray Command::request() const
{
    const Action* action = actionOf(kind);
    if (!action)
        return {};
    const QByteArray word(action->word);
    switch (action->argument) {
    case Argument::Token:
        return withToken(word, activationToken);
    case Argument::Preset:
        return withToken(word + ' ' + QByteArray::number(menu) + char('a' + button), activationToken);
    case Argument::Menu:
        return withToken(word + ' ' + QByteArray::number(menu), activationToken);
    }
    return {};
}

Command Command::fromRequest(const QByteArray& line)
{
    Command command;
    // "open 2c", "open 2c <token>": the word and its argument, then the token.
    const qsizetype first = line.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
    const QByteArray head = second < 0 ? line : line.first(second);
    const QString argument = QString::fromLatin1(head).section(u' ', 1);
    for (const Action& action : Actions) {
        const QByteArray word(action.word);
        bool taken = false;
        switch (action.argument) {
        case Argument::Token:
            taken = showsAWindow(line, word, command.activationToken);
            break;
        case Argument::Preset:
            taken = head.startsWith(word + ' ') && CommandLine::parsePreset(argument, command.menu, command.button) &&
                    showsAWindow(line, head, command.activationToken);
            break;
        case Argument::Menu:
            taken = head.startsWith(word + ' ') && parseMenu(argument, command.menu) &&
                    showsAWindow(line, head, command.activationToken);
            break;
        }
        if (taken) {
            command.kind = action.kind;
            return command;
        }
    }
    command = {};
    command.kind = Kind::Error;
    return command;
}

bool Command::isActivationToken(const QByteArray& token)
{
    // The empty test stands first because front() and back() must not be called on an empty array.
    if (token.isEmpty() || token.size() > MaxActivationToken || token.front() == ' ' || token.back() == ' ')
        return false;
    // A line end in a token would break the one-line request in two. The cast matters where char
    // is signed: a UTF-8 byte such as 0xC3 would be negative there and count as a control
    // character. Spaces inside the token are allowed.
    return std::none_of(token.cbegin(), token.cend(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}
