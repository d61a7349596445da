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

// Spelled without dashes, the form in which the parser takes names and gives them back. The count
// of actions in parse() compares against these same strings.
const QString OptShow = QStringLiteral("show");
const QString OptOpen = QStringLiteral("open");
const QString OptMenu = QStringLiteral("menu");
const QString OptFind = QStringLiteral("find");
const QString OptImport = QStringLiteral("import-bookmarks");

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

// The checks run in a fixed order: a malformed line or stray argument comes before help, help
// before version, and both before the count of actions. So "--help --show --find" prints the
// usage. With no action the kind stays Start. The activation token is not read here and stays
// empty.
Command parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr("Opens any of 80 favourite folders with one click from the system tray.\n"
                                              "A later launch hands its request to the program already running."));
    // Makes "-session" one option name. By default a single dash would start a row of one-letter
    // options, and the session's restart line would be refused.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Print this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Text::tr("Print the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption({OptShow, Text::tr("Show and raise the main window.")});
    parser.addOption({OptOpen, Text::tr("Open the folder of a preset, from 1a to 10h."), QStringLiteral("preset")});
    parser.addOption({OptMenu, Text::tr("Pop up the tray menu at the mouse pointer (X11; elsewhere show the "
                                        "quick-open window).")});
    parser.addOption({OptFind, Text::tr("Show the quick-open window: type a few letters of a preset, then Enter.")});
    parser.addOption({OptImport,
                      Text::tr("Fill the empty presets of menu item N (1 to 10) from the file manager's bookmarks."),
                      QStringLiteral("N")});

    // Qt's own options, which the application object takes later; the desktop
    // session restarts the program with -session.
    for (const char* name : {"session", "platform", "display", "style", "stylesheet", "name"}) {
        // The value name tells the parser that the option takes a value. Without it, "-platform
        // xcb" would leave "xcb" as a positional argument, which is refused below. The values are
        // not used here.
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }

    // parse() only reports an error, where process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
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
        // QStringLiteral needs a string literal, so the build must define VANTREL_VERSION with its
        // quotes.
        command.text = QStringLiteral("Vantrel %1").arg(QStringLiteral(VANTREL_VERSION));
        return command;
    }

    // optionNames() lists every occurrence, so "--show --show" counts twice.
    const QStringList actionNames{OptShow, OptOpen, OptMenu, OptFind, OptImport};
    const QStringList given = parser.optionNames();
    const auto actions =
        std::count_if(given.cbegin(), given.cend(), [&](const QString& name) { return actionNames.contains(name); });
    // Repeats are refused too, because value() returns just the last one: "--open 1a --open 2b"
    // would otherwise drop 1a silently.
    if (actions > 1)
        return failure(Text::tr("give one of --show, --open, --menu, --find and --import-bookmarks, once"));

    if (parser.isSet(OptShow)) {
        command.kind = Command::Kind::Show;
    } else if (parser.isSet(OptMenu)) {
        command.kind = Command::Kind::Menu;
    } else if (parser.isSet(OptFind)) {
        command.kind = Command::Kind::Find;
    } else if (parser.isSet(OptOpen)) {
        const QString preset = parser.value(OptOpen);
        // The numbers go straight into the command. On a refusal this command is abandoned and
        // failure() builds a new one.
        if (!parsePreset(preset, command.menu, command.button))
            return failure(Text::tr("--open wants a preset from 1a to 10h, not \"%1\"").arg(preset));
        command.kind = Command::Kind::Open;
    } else if (parser.isSet(OptImport)) {
        const QString menu = parser.value(OptImport);
        if (!parseMenu(menu, command.menu))
            return failure(Text::tr("--import-bookmarks wants a menu item from 1 to 10, not \"%1\"").arg(menu));
        command.kind = Command::Kind::ImportBookmarks;
    }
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

// The word of a request that shows a window, with the token after it if any.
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

// The counterpart of fromRequest(); the words must stay the same in both. Start and Show share one
// word, so a Start comes back as Show. Help, Version and Error give an empty line, as they have
// nothing to ask of a running program.
QByteArray Command::request() const
{
    switch (kind) {
    case Kind::Start:
    case Kind::Show:
        return withToken("show", activationToken);
    case Kind::Menu:
        return withToken("menu", activationToken);
    case Kind::Find:
        return withToken("find", activationToken);
    case Kind::Open:
        // Menu 10 with button 7 becomes "open 10h", the form parsePreset() reads back.
        return "open " + QByteArray::number(menu) + char('a' + button);
    case Kind::ImportBookmarks:
        return "import " + QByteArray::number(menu);
    case Kind::Help:
    case Kind::Version:
    case Kind::Error:
        break;
    }
    return {};
}

Command Command::fromRequest(const QByteArray& line)
{
    Command command;
    const QString text = QString::fromLatin1(line);
    // Everything after the first space, so "open 2c x" gives "2c x", which the anchored pattern
    // refuses. A line end left on the line would fail in the same way.
    const QString argument = text.section(u' ', 1);
    if (showsAWindow(line, "show", command.activationToken)) {
        command.kind = Kind::Show;
    } else if (showsAWindow(line, "menu", command.activationToken)) {
        command.kind = Kind::Menu;
    } else if (showsAWindow(line, "find", command.activationToken)) {
        command.kind = Kind::Find;
    } else if (line.startsWith("open ") && CommandLine::parsePreset(argument, command.menu, command.button)) {
        command.kind = Kind::Open;
    } else if (line.startsWith("import ") && parseMenu(argument, command.menu)) {
        command.kind = Kind::ImportBookmarks;
    } else {
        // Puts every field back to its default, so an Error from here carries no menu, button,
        // token or text.
        command = {};
        command.kind = Kind::Error;
    }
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
