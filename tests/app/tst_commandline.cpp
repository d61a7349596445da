// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QTest>

// Checks how arguments become a Command, and how a Command travels as one line of bytes and is
// read back. Each test is a pair: the _data function fills a table, and Qt Test runs the function
// of the same name once for each row, where QFETCH picks the columns by name. parse() stops at the
// Command, while the other tests go through request() and fromRequest(), which have to agree on
// one spelling. Rows share no state, but each must fill its columns in the order they were added.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void requestsRoundTrip_data();
    void requestsRoundTrip();
    void strangeRequestsAreRefused_data();
    void strangeRequestsAreRefused();
    void activationTokenGoesWithEveryRequest_data();
    void activationTokenGoesWithEveryRequest();
};

using Kind = Command::Kind;
// The tables store Kind values through Qt's meta-type system, so the enum is declared to it before
// addColumn and QFETCH name it below.
Q_DECLARE_METATYPE(Command::Kind)

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    // Both numbers are compared in every row, errors included: a refused "--open 11a" must not
    // leave 11 behind.
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("says"); // a part of the text printed

    QTest::newRow("nothing") << QStringList{} << Kind::Start << 0 << 0 << "";
    QTest::newRow("--show") << QStringList{"--show"} << Kind::Show << 0 << 0 << "";
    QTest::newRow("--menu") << QStringList{"--menu"} << Kind::Menu << 0 << 0 << "";
    QTest::newRow("--find") << QStringList{"--find"} << Kind::Find << 0 << 0 << "";
    // The menu counts from 1 and the button letter from a as 0, so "2c" gives 2 and 2, and "10h"
    // below gives 10 and 7.
    QTest::newRow("--open 2c") << QStringList{"--open", "2c"} << Kind::Open << 2 << 2 << "";
    QTest::newRow("--open=1a") << QStringList{"--open=1a"} << Kind::Open << 1 << 0 << "";
    QTest::newRow("--open 10h") << QStringList{"--open", "10h"} << Kind::Open << 10 << 7 << "";
    // The number travels in the menu field, and button stays 0.
    QTest::newRow("--import-bookmarks 3")
        << QStringList{"--import-bookmarks", "3"} << Kind::ImportBookmarks << 3 << 0 << "";
    QTest::newRow("--import-bookmarks 10")
        << QStringList{"--import-bookmarks", "10"} << Kind::ImportBookmarks << 10 << 0 << "";
    QTest::newRow("--help") << QStringList{"--help"} << Kind::Help << 0 << 0 << "--import-bookmarks <N>";
    QTest::newRow("--help names --find") << QStringList{"--help"} << Kind::Help << 0 << 0 << "--find";
    QTest::newRow("-h") << QStringList{"-h"} << Kind::Help << 0 << 0 << "--open <preset>";
    QTest::newRow("--version") << QStringList{"--version"} << Kind::Version << 0 << 0 << "Vantrel 1.";
    // A session manager restarts a program with -session and an id. Both words have to be passed
    // over, or the first would count as an unknown option and the second as a stray argument.
    QTest::newRow("the session's restart") << QStringList{"-session", "10abc"} << Kind::Start << 0 << 0 << "";

    QTest::newRow("--tray") << QStringList{"--tray"} << Kind::Tray << 0 << 0 << "";
    QTest::newRow("--help names --tray") << QStringList{"--help"} << Kind::Help << 0 << 0 << "--tray";
    // The option as it was typed, dashes and all.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Kind::Error << 0 << 0
                                    << "vantrel: unknown option \"--bogus\" (try";
    // Read as short options run together, this would be -s and -h, and the message would name just
    // a part of what was typed.
    QTest::newRow("unknown option, one dash") << QStringList{"-sh"} << Kind::Error << 0 << 0 << "option \"-sh\"";
    // The closing quote right after the name shows that the value is left out of the message.
    QTest::newRow("unknown option with a value")
        << QStringList{"--bogus=1"} << Kind::Error << 0 << 0 << "option \"--bogus\"";
    // One past the highest menu accepted above; "0a" below is one under the lowest.
    QTest::newRow("--open 11a") << QStringList{"--open", "11a"} << Kind::Error << 0 << 0 << "not \"11a\"";
    QTest::newRow("--open 2z") << QStringList{"--open", "2z"} << Kind::Error << 0 << 0 << "not \"2z\"";
    QTest::newRow("--open \"\"") << QStringList{"--open", ""} << Kind::Error << 0 << 0 << "not \"\"";
    QTest::newRow("--open 0a") << QStringList{"--open", "0a"} << Kind::Error << 0 << 0 << "not \"0a\"";
    // Each preset has one spelling: neither a capital letter nor a leading zero is taken, though
    // both could be read as menu 2, button 2.
    QTest::newRow("--open 2C") << QStringList{"--open", "2C"} << Kind::Error << 0 << 0 << "not \"2C\"";
    QTest::newRow("--open 02c") << QStringList{"--open", "02c"} << Kind::Error << 0 << 0 << "not \"02c\"";
    QTest::newRow("--open 2c with a space") << QStringList{"--open", "2c "} << Kind::Error << 0 << 0 << "not \"2c \"";
    // A line end is shown as one, so that the message stays on its line.
    QTest::newRow("--open 1a with a line end")
        << QStringList{"--open", "1a\n"} << Kind::Error << 0 << 0 << "not \"1a\\n\"";
    QTest::newRow("--open=1a with a line end")
        << QStringList{"--open=1a\n"} << Kind::Error << 0 << 0 << "not \"1a\\n\"";
    QTest::newRow("--open 1a with a tab") << QStringList{"--open", "1a\t"} << Kind::Error << 0 << 0 << "not \"1a\\t\"";
    QTest::newRow("--import-bookmarks 3 with a line end")
        << QStringList{"--import-bookmarks", "3\n"} << Kind::Error << 0 << 0 << "not \"3\\n\"";
    QTest::newRow("a stray argument with a line end")
        << QStringList{"2c\nx"} << Kind::Error << 0 << 0 << "unexpected argument \"2c\\nx\"";
    // In the input the hex escape ends at 1b because g is no hex digit; a letter from a to f there
    // would be swallowed into it. The message must hold the four visible characters instead of the
    // control byte.
    QTest::newRow("an unknown option with an escape")
        << QStringList{"--bo\x1bgus"} << Kind::Error << 0 << 0 << "option \"--bo\\x1bgus\"";
    QTest::newRow("--open without a preset") << QStringList{"--open"} << Kind::Error << 0 << 0 << "Missing value";
    // Bookmarks take the same range as menus, 1 to 10, so 0 and 11 are the nearest values outside
    // it.
    QTest::newRow("--import-bookmarks 0")
        << QStringList{"--import-bookmarks", "0"} << Kind::Error << 0 << 0 << "not \"0\"";
    QTest::newRow("--import-bookmarks 11")
        << QStringList{"--import-bookmarks", "11"} << Kind::Error << 0 << 0 << "not \"11\"";
    QTest::newRow("--import-bookmarks x")
        << QStringList{"--import-bookmarks", "x"} << Kind::Error << 0 << 0 << "not \"x\"";
    QTest::newRow("two actions") << QStringList{"--show", "--menu"} << Kind::Error << 0 << 0 << "give one of";
    QTest::newRow("--find and another") << QStringList{"--find", "--open", "2c"} << Kind::Error << 0 << 0
                                        << "give one of";
    // Repeating an action is refused like mixing two, so "1b" does not quietly win over "1a".
    QTest::newRow("one action twice") << QStringList{"--open", "1a", "--open", "1b"} << Kind::Error << 0 << 0
                                      << "give one of";
    QTest::newRow("a stray argument") << QStringList{"2c"} << Kind::Error << 0 << 0 << "unexpected argument \"2c\"";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(int, menu);
    QFETCH(int, button);
    QFETCH(QString, says);
    // The program's own name goes first, as in argv, so the tables list what follows it.
    const Command command = CommandLine::parse(QStringList{QStringLiteral("vantrel")} + arguments);
    QCOMPARE(command.kind, kind);
    QCOMPARE(command.menu, menu);
    QCOMPARE(command.button, button);
    // On failure this prints the whole text received, which a plain QVERIFY would not show.
    QVERIFY2(command.text.contains(says), qPrintable(command.text));
    if (kind == Kind::Error) {
        // One line, naming the program, with the way to the usage.
        QVERIFY(!command.text.contains(u'\n'));
        QVERIFY(command.text.startsWith(QLatin1String("vantrel: ")));
        QVERIFY(command.text.endsWith(QLatin1String("(try \"vantrel --help\")")));
    }
}

void TestCommandLine::requestsRoundTrip_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("plain launch") << QStringList{} << QByteArray("show");
    QTest::newRow("--show") << QStringList{"--show"} << QByteArray("show");
    QTest::newRow("--menu") << QStringList{"--menu"} << QByteArray("menu");
    QTest::newRow("--find") << QStringList{"--find"} << QByteArray("find");
    QTest::newRow("--tray") << QStringList{"--tray"} << QByteArray("tray");
    // The way back from numbers to a preset: menu 10 and button 7 are written as "10h" again.
    QTest::newRow("--open 10h") << QStringList{"--open", "10h"} << QByteArray("open 10h");
    QTest::newRow("--import-bookmarks 7") << QStringList{"--import-bookmarks", "7"} << QByteArray("import 7");
}

void TestCommandLine::requestsRoundTrip()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    const Command command = CommandLine::parse(QStringList{QStringLiteral("vantrel")} + arguments);
    QCOMPARE(command.request(), request);
    // Start and Show are both written as "show", so reading the line can give back just one of
    // them. The copy is adjusted for that difference before the two are compared.
    Command expected = command;
    if (expected.kind == Kind::Start)
        expected.kind = Kind::Show; // a plain later launch asks to be shown
    QCOMPARE(Command::fromRequest(request), expected);
}

void TestCommandLine::strangeRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    // Near misses of accepted lines. "finds" catches a test of the beginning alone, "show " has
    // the separator but no token after it, and in the last entry a tab stands before "ab" where a
    // space belongs.
    for (const char* line : {"",         "quit",      "show ",     " show",    "SHOW",    "find ",      "FIND",
                             "finds",    "menu ",     "open",      "open 11a", "open 2z", "open 2c ",   "import",
                             "import 0", "import 11", "import 3 ", "open\t2c", "tray ",   "open 2c\tab"})
        QTest::newRow(line[0] ? line : "(empty)") << QByteArray(line);
    // The lengths are needed because QByteArray would otherwise stop at the NUL: these 6 bytes
    // would shrink to a valid "show", and the 10 below to "show ab".
    QTest::newRow("NUL inside") << QByteArray("show\0x", 6);
    QTest::newRow("token with a NUL") << QByteArray("show ab\0cd", 10);
    // The first space ends the word, so the token would be " ab", and request() leaves out a token
    // that begins with a space.
    QTest::newRow("token after a second space") << QByteArray("show  ab");
    QTest::newRow("find's token after a second space") << QByteArray("find  ab");
    QTest::newRow("token too long") << "show " + QByteArray(Command::MaxActivationToken + 1, 'k');
    // The same token rules hold after a preset, where the separator is the second space of the
    // line.
    QTest::newRow("open's token after a second space") << QByteArray("open 2c  ab");
    QTest::newRow("open's token too long") << "open 2c " + QByteArray(Command::MaxActivationToken + 1, 'k');
}

void TestCommandLine::strangeRequestsAreRefused()
{
    QFETCH(QByteArray, line);
    QCOMPARE(Command::fromRequest(line).kind, Kind::Error);
}

// A later launch hands its launcher's token to the running program, on the one
// line, with every request that shows a window; a token it could not pass on
// whole and safely is left behind.
void TestCommandLine::activationTokenGoesWithEveryRequest_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("request");
    const QByteArray longest(Command::MaxActivationToken, 'k');
    QTest::newRow("none") << QByteArray() << QByteArray("show");
    QTest::newRow("hex") << QByteArray("3f2a9c0d11e84b7f") << QByteArray("show 3f2a9c0d11e84b7f");
    // Spaces inside a token are fine. Where char is signed, the two bytes of the accented letter
    // are negative, so a plain "less than a space" test would take them for control characters.
    QTest::newRow("name with a space and UTF-8 inside")
        << QByteArray("shell/Text \xc3\xa9/42-0-host_TIME9") << QByteArray("show shell/Text \xc3\xa9/42-0-host_TIME9");
    QTest::newRow("longest") << longest << "show " + longest;
    // One byte over the limit drops the token whole; a shortened one would be a different token.
    QTest::newRow("too long") << longest + 'k' << QByteArray("show");
    QTest::newRow("line end") << QByteArray("ab\ncd") << QByteArray("show");
    QTest::newRow("tab") << QByteArray("ab\tcd") << QByteArray("show");
    // DEL is 0x7f, above the printable characters, so a test for codes below the space misses it.
    QTest::newRow("DEL") << QByteArray("ab\x7f") << QByteArray("show");
    QTest::newRow("space at the start") << QByteArray(" ab") << QByteArray("show");
    QTest::newRow("space at the end") << QByteArray("ab ") << QByteArray("show");
}

void TestCommandLine::activationTokenGoesWithEveryRequest()
{
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, request);
    // Every request carries it: the running program completes the launcher's
    // startup sequence with it, whether or not a window comes.
    const QList<QPair<Kind, QByteArray>> kinds{{Kind::Start, "show"},
                                               {Kind::Show, "show"},
                                               {Kind::Find, "find"},
                                               {Kind::Menu, "menu"},
                                               {Kind::Tray, "tray"},
                                               {Kind::Open, "open 2c"},
                                               {Kind::ImportBookmarks, "import 2"}};
    for (const auto& [kind, word] : kinds) {
        // Cutting off the four letters of "show" leaves either nothing or a space and the token,
        // so "show 3f2a9c0d11e84b7f" becomes "open 2c 3f2a9c0d11e84b7f" for Open.
        const QByteArray line = word + request.sliced(4); // the rows spell it for "show"
        Command command;
        command.kind = kind;
        // Set for every kind, so the comparison also shows that "show", "find", "menu" and "tray"
        // do not write the numbers out.
        command.menu = 2;
        command.button = 2;
        command.activationToken = token;
        QCOMPARE(command.request(), line);
        const Command read = Command::fromRequest(line);
        QCOMPARE(read.kind, kind == Kind::Start ? Kind::Show : kind);
        // A bare "show" in the row means that the token was left behind, so reading must give an
        // empty one.
        QCOMPARE(read.activationToken, request == "show" ? QByteArray() : token);
        // The other lines carry no number that could be read back.
        if (kind == Kind::Open || kind == Kind::ImportBookmarks)
            QCOMPARE(read.menu, 2);
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included at the end
// because the Q_OBJECT class is defined in this source file and must be known first.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
