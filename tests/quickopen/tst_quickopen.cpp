// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/localpath.h"
#include "quickopen/presetorder.h"
#include "quickopen/quickmatch.h"
#include "quickopen/usagehistory.h"
#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace
{
// Times in these tests are whole seconds passed in by hand, not read from the clock, so ages and
// ranks come out the same on each run. Day is 86400 of them.
constexpr qint64 Day = 24 * 3600;
constexpr qint64 Now = 1'700'000'000;

// Presets with and without folders in three menu items.
void fill(PresetGrid& grid)
{
    // An ampersand in a menu caption marks an access key and is not part of the text that is
    // searched: "home" has to find this menu item.
    grid.setMenuCaption(1, QStringLiteral("&Home"));
    grid.setMenuCaption(2, QStringLiteral("Work"));
    grid.setMenuCaption(3, QStringLiteral("Misc"));
    // Buttons count from 0 and are shown as letters, so put(2, 2, ...) fills preset 2c and put(3,
    // 7, ...) fills 3h. The gaps, 2b for one, stay empty and must not turn up in a result.
    const auto put = [&grid](int menu, int button, const char* caption, const char* path) {
        grid.setPresetCaption(menu, button, QString::fromUtf8(caption));
        grid.setPresetPath(menu, button, QString::fromUtf8(path));
    };
    put(1, 0, "Music", "/home/u/Music");
    put(1, 1, "Documents", "/home/u/Documents");
    // A caption without a folder: there is nothing to open, so 1c is missing from the orders these
    // tests expect.
    put(1, 2, "No folder", "");
    put(2, 0, "Projects", "/home/u/Projects");
    put(2, 2, "Photos", "/home/u/Pictures");
    put(3, 7, "Mail", "/home/u/Mail");
}

// Turns an arrangement into readable names. The numbers in order are places in presets, not button
// numbers, so the list must be the one that was arranged. With fill's presets, place 3 is menu 2,
// button 2, and gives "2c".
QStringList names(const QList<QuickPreset>& presets, const QList<int>& order)
{
    QStringList out;
    for (int i : order)
        out << Preset::suffix(presets.at(i).menu, presets.at(i).button);
    return out;
}

// A file that cannot be opened reads as no bytes, just like an empty one, so a caller has to check
// what it parsed from them.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, since QFile does not. A folder that could not be made shows up
// as a failed open, and a short or failed write as a count other than the size. The file is closed
// on return, so its bytes are there for the next reader.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Tests quick open from the matching of typed words, through the order of the presets found, to
// the file that remembers how often folders were opened. Matching and ordering are called
// directly, with a grid and a history built in the test. UsageKeeper saves and loads while the
// event loop runs, so its tests wait with QTRY_VERIFY before they look at the file in a temporary
// folder. A slot whose name ends in _data fills the table whose rows the slot of the same name
// then runs one by one.
class TestQuickOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data();
    void matches();
    void foldTakesEveryCharacterApartAsNormalisingWould();
    void betterMatchesFirst_data();
    void betterMatchesFirst();
    void order_data();
    void order();
    void historyFileKeepsEveryPath();
    void historyKeepsTheMostUsedOfALargeFile();
    void openCountsStopAtTheirLargest();
    void twoProgramsAddToOneFile();
    void stateFolder_data();
    void stateFolder();
    void keeperWritesAndReadsBack();
    void badHistoryIsSaidOnceAndNeverFatal_data();
    void badHistoryIsSaidOnceAndNeverFatal();
};

void TestQuickOpen::matches_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    // Captions and typed text go through fromUtf8 because several rows hold letters outside ASCII.
    const auto row = [](const char* name, const char* caption, const char* menu, const char* path, const char* typed,
                        bool found) {
        QTest::newRow(name) << QString::fromUtf8(caption) << QString::fromUtf8(menu) << QString::fromUtf8(path)
                            << QString::fromUtf8(typed) << found;
    };
    row("case", "Music", "Work", "/m", "MUSIC", true);
    row("accent in the caption", "Café Photos", "Work", "/p", "cafe", true);
    row("accent typed", "Cafe", "Work", "/p", "CAFÉ", true);
    // The accent is typed as a character of its own, U+0301 after the e, as some input methods and
    // copied text give it. It has to fold to the same "cafe" as the single character é.
    row("accent typed as a combining mark", "Cafe", "Work", "/p", "cafe\u0301", true);
    // Unicode does not take ß, Æ, ø or ł apart, so dropping accents after a decomposition would
    // leave them as they are. The fold needs its own replacements: ß to "ss", Æ to "ae", ø to "o"
    // and ł to "l".
    row("letters without a decomposition", "Straße Ærø Łódź", "Work", "/p", "strasse aero lodz", true);
    row("ligature", "\uFB01les", "Work", "/p", "files", true);
    row("several words in any order", "Music", "Work", "/m", "work mus", true);
    // Each word may be found in a different place: "proj" in the folder's path, "mus" in the
    // caption.
    row("words in caption and path", "Music", "Work", "/home/a/Projects", "proj mus", true);
    row("the folder only", "Tunes", "Home", "/srv/media/Müsic", "music", true);
    row("a folder above it", "Tunes", "Home", "/srv/Media/x", "media", true);
    row("the menu item only", "X", "Holidays", "/x", "holi", true);
    row("inside a word", "My Music", "W", "/m", "usic", true);
    row("access keys are no letters", "&Music", "W&ork", "/m", "music work", true);
    row("a doubled ampersand is one", "Rock && Roll", "W", "/r", "rock & roll", true);
    row("tabs and many spaces between words", "Music", "Work", "/m", " mus\t  work ", true);
    // No words typed means no word that could fail, so the whole list shows before a person types.
    row("empty box", "Music", "Work", "/m", "", true);
    row("one word found nowhere", "Music", "Work", "/m", "mus play", false);
    row("nothing found", "Music", "Work", "/m", "xyz", false);
    // The letters of "msc" stand in "Music" in this order but not side by side. A word must be
    // found in one piece.
    row("letters apart are no match", "Music", "Work", "/m", "msc", false);
    row("an accent is not ignored the other way round", "Cafe", "Work", "/p", "cafè x", false);
}

void TestQuickOpen::matches()
{
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    const QuickMatch::Query query(typed);
    // Only found or not found is checked here. How scores compare with each other is left to
    // betterMatchesFirst.
    QCOMPARE(query.score(QuickMatch::Target::of(caption, menu, path)) != QuickMatch::Query::NoMatch, found);
}

void TestQuickOpen::foldTakesEveryCharacterApartAsNormalisingWould()
{
    // The fold takes a character apart on its own, never reordering marks (which
    // it drops): for every character it must come to what folding its
    // compatibility decomposition comes to.
    for (char32_t c = 0; c <= 0x10ffff; ++c) {
        // Surrogates are halves of a UTF-16 pair and no characters by themselves, and unassigned
        // code points have no decomposition to compare with.
        if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_NotAssigned)
            continue;
        // Above U+FFFF this string is two UTF-16 units long, so the fold has to read pairs as one
        // character.
        const QString one = QString::fromUcs4(&c, 1);
        const QString folded = QuickMatch::fold(one);
        // Compared by hand so that a failure names the code point. The first difference ends the
        // test.
        if (folded != QuickMatch::fold(one.normalized(QString::NormalizationForm_KD)))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds to %2").arg(uint(c), 4, 16, QChar(u'0')).arg(folded)));
    }
    // The Hangul syllable U+AC00 comes apart into U+1100 and U+1161, so it equals the same
    // syllable typed as separate letters. The last character, a mathematical bold A beyond U+FFFF,
    // becomes a plain "a".
    QCOMPARE(QuickMatch::fold(QStringLiteral("Crème Brûlée \u1100\u1161\uAC00 \U0001D400")),
             QStringLiteral("creme brulee \u1100\u1161\u1100\u1161 a"));
}

void TestQuickOpen::betterMatchesFirst_data()
{
    // For "mus", 1b starts with it, 1e has a word that does, 1c has it at the start of its
    // folder's name and 2a in its menu item "Museum". "Ramus" and "Amusement" hold it inside a
    // word and come last, in menu order.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("order");
    // Menu item 1 "Things": 1a "Ramus", 1b "Music", 1c "Documents" in
    // /x/music-archive, 1d "Amusement", 1e "Plain Music"; menu item 2 "Museum":
    // 2a "Other".
    QTest::newRow("caption start, a word's start, folder's name and menu item, inside")
        << "mus" << QStringList{"1b", "1e", "1c", "2a", "1a", "1d"};
    // "Music" is the whole caption of 1b. 1e has it as its second word, and 1c only in the
    // folder's name, "music-archive". Ramus, Amusement and Museum drop out, as none of them
    // contains "music".
    QTest::newRow("the whole caption typed beats its start") << "music" << QStringList{"1b", "1e", "1c"};
    // 1b has "mus" but no "plain", so one word found does not make up for another that is missing.
    QTest::newRow("every word must be found") << "plain mus" << QStringList{"1e"};
}

void TestQuickOpen::betterMatchesFirst()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, order);
    PresetGrid grid;
    grid.setMenuCaption(1, QStringLiteral("Things"));
    grid.setMenuCaption(2, QStringLiteral("Museum"));
    const char* captions[] = {"Ramus", "Music", "Documents", "Amusement", "Plain Music"};
    const char* paths[] = {"/x/r", "/x/m", "/x/music-archive", "/x/a", "/x/p"};
    // The two arrays run in step: place b is the caption and the folder of button b, from 1a to
    // 1e.
    for (int b = 0; b < 5; ++b) {
        grid.setPresetCaption(1, b, QString::fromLatin1(captions[b]));
        grid.setPresetPath(1, b, QString::fromLatin1(paths[b]));
    }
    grid.setPresetCaption(2, 0, QStringLiteral("Other"));
    // This path contains none of the typed words, so 2a can be found through its menu item alone.
    grid.setPresetPath(2, 0, QStringLiteral("/x/o"));
    const QList<QuickPreset> presets = PresetOrder::presetsOf(grid);
    // With an empty history nothing but the match and the menu order can decide, so a wrong order
    // here is a fault of the scores.
    QCOMPARE(names(presets, PresetOrder::arrange(presets, QuickMatch::Query(typed), UsageHistory(), Now)), order);
}

void TestQuickOpen::order_data()
{
    QTest::addColumn<QStringList>("opens"); // "<path>@<days ago>"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("order");
    // The order to fall back on when neither match nor use tells presets apart: by menu item, then
    // by button. 1c has no folder and is left out.
    const QStringList menuOrder{"1a", "1b", "2a", "2c", "3h"};
    QTest::newRow("no history: menu order, presets without a folder left out") << QStringList() << "" << menuOrder;
    QTest::newRow("the most opened first") << QStringList{"/home/u/Pictures@0", "/home/u/Mail@0", "/home/u/Pictures@0"}
                                           << "" << QStringList{"2c", "3h", "1a", "1b", "2a"};
    // Four opens 28 days ago must weigh less than one open yesterday. A bare count would put
    // Music, 1a, first, so an open has to lose weight as it ages.
    QTest::newRow("opened lately beats opened often long ago")
        << QStringList{"/home/u/Music@28", "/home/u/Music@28", "/home/u/Music@28", "/home/u/Music@28", "/home/u/Mail@1"}
        << "" << QStringList{"3h", "1a", "1b", "2a", "2c"};
    // /home/u/Old was opened last but belongs to no preset. It must neither add an entry nor push
    // Projects, 2a, from the top.
    QTest::newRow("a folder no preset names any more counts for none")
        << QStringList{"/home/u/Old@0", "/home/u/Projects@3"} << "" << QStringList{"2a", "1a", "1b", "2c", "3h"};
    // "Projects" and "Photos" both start with "p" and no other preset contains it, so the single
    // open of Pictures decides.
    QTest::newRow("alike matches: the most opened first")
        << QStringList{"/home/u/Pictures@2"} << "p" << QStringList{"2c", "2a"};
    QTest::newRow("alike matches without a history: menu order") << QStringList() << "p" << QStringList{"2a", "2c"};
    // Every folder is under /home: "m" is found in each path, which counts least.
    QTest::newRow("use never lifts a worse match")
        << QStringList{"/home/u/Pictures@0", "/home/u/Pictures@0", "/home/u/Pictures@0"} << "m"
        << QStringList{"1a", "3h", "1b", "2c", "2a"};
    // "home" is the menu item of 1a and 1b. The others have it only in their paths, and among
    // those the open of Mail lifts 3h over 2a and 2c, but not over 1a.
    QTest::newRow("a menu item beats a folder above")
        << QStringList{"/home/u/Mail@0"} << "home" << QStringList{"1a", "1b", "3h", "2a", "2c"};
}

void TestQuickOpen::order()
{
    QFETCH(QStringList, opens);
    QFETCH(QString, typed);
    QFETCH(QStringList, order);
    PresetGrid grid;
    fill(grid);
    UsageHistory history;
    // Oldest first, as they happened.
    std::sort(opens.begin(), opens.end(), [](const QString& a, const QString& b) {
        // The larger number of days ago sorts first, so "@28" is recorded before "@1". The rows
        // can then list their opens in whichever order reads best.
        return a.section(u'@', 1).toInt() > b.section(u'@', 1).toInt();
    });
    // The part before "@" is the path and the part after it the age: "/home/u/Mail@1" is recorded
    // at Now - 86400.
    for (const QString& open : opens)
        history.record(open.section(u'@', 0, 0), Now - open.section(u'@', 1).toInt() * Day);
    const QList<QuickPreset> presets = PresetOrder::presetsOf(grid);
    QCOMPARE(names(presets, PresetOrder::arrange(presets, QuickMatch::Query(typed), history, Now)), order);
}

void TestQuickOpen::historyFileKeepsEveryPath()
{
    // Names a person can give a folder: a tab, a line end, a percent sign, and
    // bytes that are not UTF-8, which must name the same folder again.
    const QStringList paths{QStringLiteral("/home/u/Music"),   QStringLiteral("/tmp/a\tb"),
                            QStringLiteral("/tmp/two\nlines"), QStringLiteral("/tmp/100%25 sure"),
                            LocalPath::decode("/tmp/caf\xe9"), QStringLiteral("/tmp/\u00fcber \U0001F3B5")};
    UsageHistory history;
    // Path i is opened i + 1 times, 6 - i days ago: the first once, six days ago, the last six
    // times, yesterday. With no two alike, an entry read back under the wrong path would show.
    for (int i = 0; i < paths.size(); ++i)
        for (int n = 0; n <= i; ++n)
            history.record(paths.at(i), Now - (paths.size() - i) * Day);
    const UsageHistory::Parsed parsed = UsageHistory::parse(history.serialise());
    QCOMPARE(parsed.problem, QString());
    QCOMPARE(parsed.history.size(), paths.size());
    for (const QString& path : paths) {
        const UsageHistory::Entry* read = parsed.history.find(path);
        // find gives null for an unknown path, so this has to come before the entry is used.
        QVERIFY2(read, qPrintable(path));
        const UsageHistory::Entry* kept = history.find(path);
        QCOMPARE(read->opens, kept->opens);
        QCOMPARE(read->lastOpened, kept->lastOpened);
        // The rank depends on the stored weight as well, so this shows that the weight survives
        // being written as text and read again.
        QCOMPARE(parsed.history.rank(path, Now), history.rank(path, Now));
    }
    // Tabs separate the fields of a line, so two in a row would mean an empty field.
    QVERIFY(!history.serialise().contains("\t\t"));
    // Six paths and the header make seven. A line end written as it is from "/tmp/two\nlines"
    // would make eight and break that entry in two.
    QCOMPARE(history.serialise().count('\n'), paths.size() + 1); // one line each, and the header
}

void TestQuickOpen::historyKeepsTheMostUsedOfALargeFile()
{
    // Three times as many folders as are kept, each opened once, a minute apart,
    // the newest last: the newest are kept, as a write would keep them.
    const int lines = 3 * UsageHistory::MaxEntries;
    // After the header, each line holds a weight, the time of the last open, the number of opens
    // and the path, with tabs between them.
    QByteArray bytes = "Vantrel usage history 1\n";
    for (int i = 0; i < lines; ++i)
        bytes += "1\t" + QByteArray::number(Now + 60 * i) + "\t1\t/f/" + QByteArray::number(i) + '\n';
    const UsageHistory::Parsed parsed = UsageHistory::parse(bytes);
    QCOMPARE(parsed.problem, QString());
    QCOMPARE(parsed.history.size(), UsageHistory::MaxEntries);
    QVERIFY(parsed.history.find(QStringLiteral("/f/%1").arg(lines - 1)));
    // The oldest folder that is still kept. With N for MaxEntries, the folders numbered 2N to 3N -
    // 1 stay and 2N - 1 is the first to go, which pins the limit from both sides.
    QVERIFY(parsed.history.find(QStringLiteral("/f/%1").arg(lines - UsageHistory::MaxEntries)));
    QVERIFY(!parsed.history.find(QStringLiteral("/f/%1").arg(lines - UsageHistory::MaxEntries - 1)));
    QCOMPARE(UsageHistory::parse(parsed.history.serialise()).history.size(), UsageHistory::MaxEntries);
}

void TestQuickOpen::openCountsStopAtTheirLargest()
{
    const QByteArray most = QByteArray::number(std::numeric_limits<qint64>::max());
    UsageHistory history =
        UsageHistory::parse("Vantrel usage history 1\n1e300\t" + QByteArray::number(Now) + '\t' + most + "\t/a\n")
            .history;
    // The count already stands at the largest 64-bit value, so adding one would overflow. It has
    // to stay where it is, and the result must still be a file that parse accepts.
    history.record(QStringLiteral("/a"), Now + 1);
    const UsageHistory::Parsed again = UsageHistory::parse(history.serialise());
    QCOMPARE(again.problem, QString());
    QVERIFY(again.history.find(QStringLiteral("/a")));
    QCOMPARE(again.history.find(QStringLiteral("/a"))->opens, std::numeric_limits<qint64>::max());
    // A weight beyond the largest was read as the largest, and stays finite.
    QVERIFY(again.history.rank(QStringLiteral("/a"), Now + 1) > 0.99 * UsageHistory::MaxWeight);
}

void TestQuickOpen::twoProgramsAddToOneFile()
{
    // Two programs of one user keep the same file; each writes while the other
    // may be writing, and neither loses the other's opens.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vantrel/usage"));
    // Two keepers in one process stand in for the two programs. They share nothing but the file,
    // so whatever one knows of the other came through it.
    UsageKeeper first, second;
    first.keepIn(file);
    second.keepIn(file);
    for (int n = 0; n < 3; ++n) {
        first.recordOpen(QStringLiteral("/home/u/Music"), Now + n);
        second.recordOpen(QStringLiteral("/home/u/Mail"), Now + n);
        first.recordOpen(QStringLiteral("/home/u/Shared"), Now + n);
        second.recordOpen(QStringLiteral("/home/u/Shared"), Now + n);
        // Rounds 0 and 1 may overlap while being saved. After this wait, round 2 starts from a
        // file that is already complete, so both situations are covered.
        if (n == 1)
            QTRY_VERIFY(!first.isSaving() && !second.isSaving());
    }
    QTRY_VERIFY(!first.isSaving() && !second.isSaving());
    const UsageHistory::Parsed onDisk = UsageHistory::parse(readAll(file));
    QCOMPARE(onDisk.problem, QString());
    const auto opens = [&onDisk](const char* path) {
        const UsageHistory::Entry* entry = onDisk.history.find(QString::fromLatin1(path));
        // A missing path counts as 0 opens, so a lost entry fails as a plain number below and is
        // not used through a null pointer.
        return entry ? entry->opens : 0;
    };
    QCOMPARE(opens("/home/u/Music"), 3);
    QCOMPARE(opens("/home/u/Mail"), 3);
    // Three opens from each program. If one had written over the other's, the sum would fall short
    // of 6.
    QCOMPARE(opens("/home/u/Shared"), 6);
    // What a program writes it knows: the other's opens count in its order too.
    QVERIFY(first.history().find(QStringLiteral("/home/u/Mail")));
}

void TestQuickOpen::stateFolder_data()
{
    QTest::addColumn<QByteArray>("state"); // XDG_STATE_HOME; null: not set
    QTest::addColumn<QString>("folder");   // "~" for the home folder
    QTest::newRow("absolute") << QByteArray("/var/tmp/state") << "/var/tmp/state/vantrel";
    // A null array means that the variable is removed, while the next row sets it to an empty
    // string. Both must lead to the default under the home folder.
    QTest::newRow("not set") << QByteArray() << "~/.local/state/vantrel";
    QTest::newRow("empty") << QByteArray("") << "~/.local/state/vantrel";
    QTest::newRow("relative is ignored") << QByteArray("state") << "~/.local/state/vantrel";
}

void TestQuickOpen::stateFolder()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    // A failing QCOMPARE returns from the function at once, so the variable is put back by a
    // guard. Otherwise later rows and tests would run with this row's value. wasSet keeps a
    // variable that was set but empty apart from one that was not set.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("XDG_STATE_HOME", saved);
        else
            qunsetenv("XDG_STATE_HOME");
    });
    if (state.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", state);
    folder.replace(QStringLiteral("~"), QDir::homePath());
    QCOMPARE(UsageHistory::defaultFolder(), folder);
    QCOMPARE(UsageHistory::defaultFile(), folder + QStringLiteral("/usage"));
}

void TestQuickOpen::keeperWritesAndReadsBack()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state/vantrel/usage"));
    {
        // The block ends this keeper's life before the second one starts, so what the second knows
        // must come from the file.
        UsageKeeper keeper;
        keeper.keepIn(file);
        QSignalSpy saved(&keeper, &UsageKeeper::saved);
        keeper.recordOpen(QStringLiteral("/home/u/Music"), Now - Day);
        keeper.recordOpen(QStringLiteral("/home/u/Music"), Now);
        keeper.recordOpen(QStringLiteral("/home/u/Mail"), Now);
        QTRY_VERIFY(!keeper.isSaving());
        // At least one save, not three: opens made close together may share one.
        QVERIFY(!saved.isEmpty());
        // What is on disk is the history as it stands after the last open.
        const UsageHistory::Parsed onDisk = UsageHistory::parse(readAll(file));
        QCOMPARE(onDisk.problem, QString());
        QCOMPARE(onDisk.history.size(), 2);
        QCOMPARE(onDisk.history.find(QStringLiteral("/home/u/Music"))->opens, 2);
    }
    // The folders it made are the user's alone; no temporary file is left.
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(QStringLiteral("state/vantrel"))).constData(), &info), 0);
    // The mask takes away the bits for the file's type and leaves the permissions: 0700 gives the
    // owner full access and nobody else any.
    QCOMPARE(info.st_mode & 0777, 0700u);
    // Hidden files are listed too, so a leftover temporary or lock file beside "usage" would fail
    // here.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("state/vantrel"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"usage"});

    // A later start reads it when it is first wanted, and an open made meanwhile
    // is added to it, not written over it.
    UsageKeeper later;
    later.keepIn(file);
    // keepIn only says where the file is. Reading it waits for the first need, here the open
    // recorded below.
    QVERIFY(!later.isLoaded());
    QSignalSpy changed(&later, &UsageKeeper::changed);
    later.recordOpen(QStringLiteral("/home/u/Music"), Now + 60);
    QTRY_VERIFY(later.isLoaded());
    QTRY_VERIFY(!later.isSaving());
    // Two opens from the file and the one made before it was read. 2 would mean that the new open
    // was lost, 1 that the file was.
    QCOMPARE(later.history().find(QStringLiteral("/home/u/Music"))->opens, 3);
    QCOMPARE(later.history().find(QStringLiteral("/home/u/Mail"))->opens, 1);
    QCOMPARE(UsageHistory::parse(readAll(file)).history.find(QStringLiteral("/home/u/Music"))->opens, 3);
}

void TestQuickOpen::badHistoryIsSaidOnceAndNeverFatal_data()
{
    QTest::addColumn<QString>("layout"); // what is at the history's place
    QTest::addColumn<QString>("said");   // the one line on standard error
    QTest::addColumn<bool>("kept");      // the good line of a partly read file is kept
    QTest::addColumn<bool>("writable");
    QTest::newRow("someone else's file") << "foreign"
                                         << "is ignored: it is not a usage history" << false << true;
    // The noise has a zero byte in it, so it is written with its length given and not as a C
    // string.
    QTest::newRow("binary noise") << "noise"
                                  << "is ignored: it is not a usage history" << false << true;
    // The good line before the cut one counts, so Mail has to be known afterwards. The message
    // gives the number of lines lost, here 1.
    QTest::newRow("a line cut short") << "cut"
                                      << "is ignored: 1 of its lines could not be read" << true << true;
    QTest::newRow("a folder in its place") << "folder"
                                           << "is ignored: it is not a regular file" << false << false;
    QTest::newRow("its folder cannot be made")
        << "under a file"
        << "could not save the usage history to .*: cannot make" << false << false;
    // Its lock, if it waited for the lock's holder, would wait for ever.
    QTest::newRow("a FIFO in its lock's place") << "fifo lock"
                                                << "could not save the usage history to .*: its lock file .* is "
                                                   "not a regular file"
                                                << false << false;
}

void TestQuickOpen::badHistoryIsSaidOnceAndNeverFatal()
{
    QFETCH(QString, layout);
    QFETCH(QString, said);
    QFETCH(bool, kept);
    QFETCH(bool, writable);
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("vantrel/usage"));
    const QByteArray good = "Vantrel usage history 1\n2\t" + QByteArray::number(Now) + "\t2\t/home/u/Mail\n";
    if (layout == QLatin1String("foreign"))
        QVERIFY(writeAll(file, "[Data]\nMenu 01=Mine\n"));
    else if (layout == QLatin1String("noise"))
        QVERIFY(writeAll(file, QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\xff\xfe", 9)));
    else if (layout == QLatin1String("cut"))
        QVERIFY(writeAll(file, good + "1.5\t17000"));
    else if (layout == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(file));
    else if (layout == QLatin1String("fifo lock"))
        QVERIFY(QDir().mkpath(QFileInfo(file).path()) &&
                ::mkfifo(QFile::encodeName(file + QStringLiteral(".lock")).constData(), 0600) == 0);
    // The parent path runs through a plain file, so making the folder fails whatever the user's
    // rights, where a folder without write permission would not stop root.
    if (layout == QLatin1String("under a file")) { // even root cannot make a folder there
        QVERIFY(writeAll(dir.filePath(QStringLiteral("plain")), "x"));
        file = dir.filePath(QStringLiteral("plain/vantrel/usage"));
    }

    UsageKeeper keeper;
    keeper.keepIn(file);
    // This takes one matching message and fails the test if none comes. Together with
    // failOnWarning below, which fails it on whatever other warning follows, it asks for exactly
    // one line. Both must be set before the first open, which is what makes the keeper read and
    // save.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(said));
    // One line, however many opens follow.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (int n = 0; n < 3; ++n) {
        keeper.recordOpen(QStringLiteral("/home/u/Music"), Now + n);
        // Waiting in each round gives each open a load or save of its own, and so its own chance
        // to repeat the warning.
        QTRY_VERIFY(keeper.isLoaded() && !keeper.isSaving());
    }
    // The opens count in memory even where the file can be neither read nor written.
    QCOMPARE(keeper.history().find(QStringLiteral("/home/u/Music"))->opens, 3);
    QCOMPARE(keeper.history().find(QStringLiteral("/home/u/Mail")) != nullptr, kept);
    if (writable) {
        // Ignored, then replaced by what the program knows.
        const UsageHistory::Parsed now = UsageHistory::parse(readAll(file));
        QCOMPARE(now.problem, QString());
        QCOMPARE(now.history.find(QStringLiteral("/home/u/Music"))->opens, 3);
    }
}

// Without a GUI, but still with a core application, whose event loop the QTRY macros run while a
// keeper works.
QTEST_GUILESS_MAIN(TestQuickOpen)
#include "tst_quickopen.moc"
