// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inicodec.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/registry.h"
#include "shared/recordingstore.h"
#include "shared/tempconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

// Checks the settings from the file upwards: what the INI store and its codec write and read back,
// where the file lies, how Registry turns its four properties into saves, reads and deletes, and
// how PresetGrid holds captions and paths. Most tests make a TempConfig of their own, act through
// its store or a Registry on it, and then compare with stored() or the file's raw bytes, so that
// what is checked is on disk and not just in memory. Tests that change the environment, the
// working folder or the message handler put them back through a guard, because a failed QVERIFY
// returns at once.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesRoundTripThroughTheFile_data();
    void valuesRoundTripThroughTheFile();
    void absentReadsAsEmpty();
    void fileIsInTheUsersConfigurationFolder_data();
    void fileIsInTheUsersConfigurationFolder();
    void keyLayout_data();
    void keyLayout();
    void everyPresetHasItsOwnSlot();
    void registrySavesWhereTheKeysSay();
    void unreachableFileChangesNothing();
    void unreadableFileIsNeverOverwritten();
    void corruptFileDoesNotCrash_data();
    void corruptFileDoesNotCrash();
    void handEditedFileReadsAsWritten_data();
    void handEditedFileReadsAsWritten();
    void twoRegistriesKeepTheirOwnProperties();
    void regDelRemovesTheWholeSection();
    void saveMergesWithChangesMadeOnDisk();
    void symlinkStaysAndTheFileKeepsItsPermissions();
    void backupTakesThePlaceOfASymlink_data();
    void backupTakesThePlaceOfASymlink();
    void saveBeyondTheSizeLimitIsRefused();
    void batchIsOneSave();
    void batchGuardStoresTheBatchOnEveryWayOut_data();
    void batchGuardStoresTheBatchOnEveryWayOut();
    void presetGridKeepsValuesAndSignalsChanges();
    void debugLinesOnlyWhenTheirRuleIsOn_data();
    void debugLinesOnlyWhenTheirRuleIsOn();
};

// Each row holds something an INI reader or writer could take for syntax, trim, or decode:
// delimiters, comment signs, quotes, escapes, line ends, or text outside ASCII.
void TestSettings::valuesRoundTripThroughTheFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("Music");
    QTest::newRow("leading and trailing spaces") << QStringLiteral("  padded  ");
    QTest::newRow("only spaces") << QStringLiteral("   ");
    QTest::newRow("equals") << QStringLiteral("a=b=c");
    QTest::newRow("semicolon first") << QStringLiteral(";not a comment");
    QTest::newRow("hash first") << QStringLiteral("#not a comment");
    QTest::newRow("quotes") << QStringLiteral("\"quoted\" and 'single'");
    QTest::newRow("backslashes") << QStringLiteral("C:\\new\\table\\\\n");
    QTest::newRow("trailing backslash") << QStringLiteral("dir\\");
    QTest::newRow("slashes") << QStringLiteral("/home/user/My Files/");
    QTest::newRow("percent") << QStringLiteral("100%20 %41 %");
    QTest::newRow("at first") << QStringLiteral("@Variant(x)");
    QTest::newRow("ampersand") << QStringLiteral("&Music && Films");
    QTest::newRow("comma") << QStringLiteral("Music, Videos");
    QTest::newRow("section look-alike") << QStringLiteral("[Data]");
    // Written raw, any of these line ends could cut the value short and turn its remainder into
    // lines of their own. The carriage return at the very end could also be taken for half of a
    // CRLF.
    QTest::newRow("newline") << QStringLiteral("line one\nline two\r\nthree\r");
    QTest::newRow("tab") << QStringLiteral("a\tb\t");
    QTest::newRow("non-Latin and emoji") << QStringLiteral("Музыка 音楽 موسيقى 🎵📁");
    // A folder name that is not UTF-8 keeps its bytes as lone code units U+DC80 .. U+DCFF.
    QTest::newRow("name bytes that are not UTF-8")
        << QStringLiteral("/home/caf") + QChar(0xDCE9) + QStringLiteral("/x") + QChar(0xDC80) + QChar(0xDCFF);
    // The text has a real backslash, x, E and 9, the same spelling the file uses for a stray byte
    // (see "stray name byte" below). The writer has to keep the two apart, or this would come back
    // as the single code unit U+DCE9.
    QTest::newRow("stray byte spelled out by hand") << QStringLiteral("\\xE9 and \\x41");
    // Still 10000 characters, as one x is exchanged for the é, but 10001 bytes in UTF-8: a length
    // counted in the wrong unit would show.
    QTest::newRow("10000 characters") << QString(10000, QLatin1Char('x')).replace(5000, 1, QStringLiteral("é"));
}

// Saves the value and then a second key in the same section. A value that spilled over its line
// would damage the neighbour, and the second save has to carry the first value through unharmed.
void TestSettings::valuesRoundTripThroughTheFile()
{
    QFETCH(QString, value);
    TempConfig config;
    Registry registry(config.store);
    registry.Appname = KeyLayout::application();
    registry.Section = KeyLayout::presetSection(3);
    registry.Key = KeyLayout::captionKey(3, 2);
    registry.Setting = value;
    registry.RegSave();
    registry.Key = KeyLayout::pathKey(3, 2);
    registry.Setting = QStringLiteral("next");
    registry.RegSave();

    QCOMPARE(config.stored(KeyLayout::presetSection(3), KeyLayout::captionKey(3, 2)), value);
    QCOMPARE(config.stored(KeyLayout::presetSection(3), KeyLayout::pathKey(3, 2)), QStringLiteral("next"));
}

// Covers what can be missing: the file, the key, the section, and the settings of another
// application. QString compares null and empty as equal, so the checks ask for no text and do not
// tell the two apart.
void TestSettings::absentReadsAsEmpty()
{
    TempConfig config;
    const QString app = KeyLayout::application();
    QVERIFY(!QFile::exists(config.file()));
    QCOMPARE(config.store.read(app, QStringLiteral("Data"), QStringLiteral("Menu 01")), QString());

    // Saving an empty value is still a save: it makes the file, though the value then reads the
    // same as one that was never stored.
    QVERIFY(config.store.save(app, QStringLiteral("Data"), QStringLiteral("Menu 01"), QString()));
    QVERIFY(QFile::exists(config.file()));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 01")), QString());
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 02")), QString());
    QCOMPARE(config.stored(QStringLiteral("Menu 07"), QStringLiteral("Button7a")), QString());
    QCOMPARE(config.store.read(QStringLiteral("Other"), QStringLiteral("Data"), QStringLiteral("Menu 01")), QString());
}

void TestSettings::fileIsInTheUsersConfigurationFolder_data()
{
    QTest::addColumn<QByteArray>("configHome"); // XDG_CONFIG_HOME; null: not set
    QTest::addColumn<QString>("expected");      // where the file goes, under the test's folder
    QTest::newRow("not set") << QByteArray() << QStringLiteral("home/.config/Vantrel/Vantrel.ini");
    // Empty but not null, unlike the row above: the variable is set to nothing rather than
    // removed, and the outcome must be the same.
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("home/.config/Vantrel/Vantrel.ini");
    // The @ stands for the test's temporary folder, which is not known until the test runs.
    QTest::newRow("absolute") << QByteArray("@/elsewhere") << QStringLiteral("elsewhere/Vantrel/Vantrel.ini");
    // The XDG base directory rules make a relative value invalid: it is ignored,
    // never taken from the folder the program was started in.
    QTest::newRow("relative") << QByteArray("config") << QStringLiteral("home/.config/Vantrel/Vantrel.ini");
    QTest::newRow("relative with a dot") << QByteArray("./config")
                                         << QStringLiteral("home/.config/Vantrel/Vantrel.ini");
    QTest::newRow("a tilde is no home") << QByteArray("~/config") << QStringLiteral("home/.config/Vantrel/Vantrel.ini");
}

// Points HOME, XDG_CONFIG_HOME and the working folder into a temporary folder, saves through a
// store built with no folder given, and checks where the file came to lie.
void TestSettings::fileIsInTheUsersConfigurationFolder()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString work = tmp.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("home"))));
    // The environment and the working folder as they were, whatever happens.
    struct Restore
    {
        QByteArray home = qgetenv("HOME");
        QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // Kept apart from the value, since qgetenv() alone does not make it plain whether the
        // variable was unset or set to nothing, and the two are restored differently.
        bool configHomeSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        QString folder = QDir::currentPath();
        ~Restore()
        {
            qputenv("HOME", home);
            if (configHomeSet)
                qputenv("XDG_CONFIG_HOME", configHome);
            else
                qunsetenv("XDG_CONFIG_HOME");
            QDir::setCurrent(folder);
        }
    } restore;
    qputenv("HOME", tmp.filePath(QStringLiteral("home")).toUtf8());
    if (configHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome.replace('@', tmp.path().toUtf8()));
    QVERIFY(QDir::setCurrent(work));

    // Built only after the environment is in place, as the store has nothing else to tell it where
    // the file belongs.
    IniSettingsStore store;
    QVERIFY(store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 01"),
                       QStringLiteral("Here")));
    QCOMPARE(QFileInfo(store.filePath(QStringLiteral("Vantrel"))).absoluteFilePath(), tmp.filePath(expected));
    QVERIFY(QFileInfo::exists(tmp.filePath(expected)));
    // The working folder must stay empty, hidden entries included: a relative value, or a tilde
    // taken literally, would have left a folder here.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Menus count from 1 and buttons from 0, so button 0 is "a" and 7 is "h". The section pads the
// menu to two digits and the keys do not: menu 9 gives "Menu 09" but "Button9c". The rows stand on
// both sides of the step to two digits.
void TestSettings::keyLayout_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("captionKey");
    QTest::addColumn<QString>("pathKey");
    QTest::newRow("1a") << 1 << 0 << "Menu 01"
                        << "Button1a"
                        << "Button1a Path";
    QTest::newRow("1h") << 1 << 7 << "Menu 01"
                        << "Button1h"
                        << "Button1h Path";
    QTest::newRow("3c") << 3 << 2 << "Menu 03"
                        << "Button3c"
                        << "Button3c Path";
    QTest::newRow("9c") << 9 << 2 << "Menu 09"
                        << "Button9c"
                        << "Button9c Path";
    QTest::newRow("10a") << 10 << 0 << "Menu 10"
                         << "Button10a"
                         << "Button10a Path";
    QTest::newRow("10h") << 10 << 7 << "Menu 10"
                         << "Button10h"
                         << "Button10h Path";
}

void TestSettings::keyLayout()
{
    QFETCH(int, menu);
    QFETCH(int, button);
    QFETCH(QString, section);
    QFETCH(QString, captionKey);
    QFETCH(QString, pathKey);
    QCOMPARE(KeyLayout::presetSection(menu), section);
    // One text serves twice: "Menu 03" is the section of menu 3's presets and also the key, in the
    // section "Data", of that menu's own caption.
    QCOMPARE(KeyLayout::menuCaptionKey(menu), section);
    QCOMPARE(KeyLayout::captionKey(menu, button), captionKey);
    QCOMPARE(KeyLayout::pathKey(menu, button), pathKey);
}

// The model keeps the 80 presets in one array indexed by slot, and the 10 menu
// captions in one indexed by menu slot: every preset must have a slot of its own
// within the array, and every menu item likewise.
void TestSettings::everyPresetHasItsOwnSlot()
{
    std::vector<int> presetsIn(Preset::SlotCount, 0);
    std::vector<int> menusIn(Preset::MenuCount, 0);
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        const int menuSlot = Preset::menuSlot(menu);
        // Checked before the count below, because an index outside the vector would be undefined
        // behaviour; a failed QVERIFY leaves the function first.
        QVERIFY(menuSlot >= 0 && menuSlot < Preset::MenuCount);
        ++menusIn[menuSlot];
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            const int slot = Preset::slot(menu, button);
            QVERIFY(slot >= 0 && slot < Preset::SlotCount);
            ++presetsIn[slot];
        }
    }
    // Ones throughout mean that no two presets share a slot and that none is left over. Twice 1 in
    // one place would have to leave a 0 in another, as there are as many presets as slots.
    QVERIFY(std::all_of(presetsIn.begin(), presetsIn.end(), [](int n) { return n == 1; }));
    QVERIFY(std::all_of(menusIn.begin(), menusIn.end(), [](int n) { return n == 1; }));
}

void TestSettings::registrySavesWhereTheKeysSay()
{
    // Every preset key of all 80 presets, through one Registry, lands in its own
    // menu's section and nowhere else; "Button1a" and "Button10a" stay apart.
    TempConfig config;
    Registry registry(config.store);
    registry.Appname = KeyLayout::application();
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        registry.Section = KeyLayout::presetSection(menu);
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            registry.Key = KeyLayout::captionKey(menu, button);
            registry.Setting = QStringLiteral("caption %1").arg(Preset::suffix(menu, button));
            registry.RegSave();
            registry.Key = KeyLayout::pathKey(menu, button);
            registry.Setting = QStringLiteral("/path/%1").arg(Preset::suffix(menu, button));
            registry.RegSave();
        }
    }
    // Parses the file's bytes directly, so that sections and keys nobody asked for are counted
    // too; reading key by key through the store would not reveal them.
    const IniCodec::Document document = IniCodec::parse(config.fileBytes());
    QCOMPARE(document.size(), Preset::MenuCount);
    QVERIFY(!document.contains(KeyLayout::dataSection()));
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        const IniCodec::Section section = document.value(KeyLayout::presetSection(menu));
        // A caption and a path for each button, 2 × 8 = 16 keys. With the exact count and the
        // values below, no key can have strayed in from another menu.
        QCOMPARE(section.size(), 2 * Preset::ButtonCount);
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            QCOMPARE(section.value(KeyLayout::captionKey(menu, button)),
                     QStringLiteral("caption %1").arg(Preset::suffix(menu, button)));
            QCOMPARE(section.value(KeyLayout::pathKey(menu, button)),
                     QStringLiteral("/path/%1").arg(Preset::suffix(menu, button)));
        }
    }
}

void TestSettings::unreachableFileChangesNothing()
{
    // A configuration folder that is a regular file: every save fails, even as root.
    QTemporaryDir dir;
    // No folder can be made beneath a regular file. Permission bits would not do for this test,
    // since root passes over them.
    const QString blocker = dir.filePath(QStringLiteral("config"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
    file.close();

    IniSettingsStore store(blocker);
    Registry registry(store);
    registry.Appname = QStringLiteral("Vantrel");
    registry.Section = QStringLiteral("Data");
    registry.Key = QStringLiteral("Menu 01");
    registry.Setting = QStringLiteral("Lost");
    // Has to be announced before the save that causes it. Qt Test also fails the test if the
    // warning does not come, so this checks that the failure is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^could not save the settings")));
    registry.RegSave();

    // RegSave() has no result to look at here, and it leaves the four properties as they were even
    // though nothing was stored.
    QCOMPARE(registry.Appname, QStringLiteral("Vantrel"));
    QCOMPARE(registry.Section, QStringLiteral("Data"));
    QCOMPARE(registry.Key, QStringLiteral("Menu 01"));
    QCOMPARE(registry.Setting, QStringLiteral("Lost"));
    registry.RegGet();
    QCOMPARE(registry.Setting, QString()); // not even this store reads the lost value back
    QFile again(blocker);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("not a folder"));
}

void TestSettings::unreadableFileIsNeverOverwritten()
{
    // A settings "file" that cannot be read (here a folder in its place) must not
    // be replaced by a file holding only the one key being saved.
    TempConfig config;
    // Makes a folder at the very path of the settings file, so that opening it for reading fails
    // although something exists there.
    QVERIFY(QDir().mkpath(config.file()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^could not save the settings")));
    QVERIFY(!config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 01"),
                               QStringLiteral("x")));
    QVERIFY(QFileInfo(config.file()).isDir());
}

void TestSettings::corruptFileDoesNotCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("menu01"); // what "Data"/"Menu 01" must still read

    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. bounded(256)
    // excludes its limit and yields 0 to 255, every possible byte.
    QRandomGenerator generator(1234);
    for (char& c : random)
        c = char(generator.bounded(256));
    QTest::newRow("random bytes") << random << QString();
    QTest::newRow("random bytes after a good line")
        << QByteArray("[Data]\nMenu 01=Kept\n") + random << QStringLiteral("Kept");
    QTest::newRow("half-written line") << QByteArray("[Data]\nMenu 01=Kept\nMenu 02=Half") << QStringLiteral("Kept");
    QTest::newRow("half-written section") << QByteArray("[Data]\nMenu 01=Kept\n[Menu 0") << QStringLiteral("Kept");
    // The length is passed because the text would otherwise end at the NUL: 7 bytes for the
    // section line, 8 for "Menu 01=" and 6 for the rest make 21. The NUL is part of the value and
    // must be read back, hence the 5 in the expected text.
    QTest::newRow("NUL bytes") << QByteArray("[Data]\nMenu 01=Ke\0pt\n", 21) << QString::fromUtf8("Ke\0pt", 5);
    QByteArray big("[Data]\nMenu 01=Kept\nMenu 02=");
    // A single line of more than a mebibyte, well under the 16 MiB at which a save is refused, so
    // this file must still be read and saved again.
    big.append(QByteArray(1024 * 1024, 'y'));
    QTest::newRow("1 MiB file") << big << QStringLiteral("Kept");
}

// Damage must cost no more than the damaged part: the good line is read, a key that is not there
// reads as empty, and after a save into the damaged file the good line is still there.
void TestSettings::corruptFileDoesNotCrash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, menu01);
    TempConfig config;
    QVERIFY(config.writeFile(bytes));

    QCOMPARE(config.store.read(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 01")), menu01);
    QCOMPARE(config.store.read(QStringLiteral("Vantrel"), QStringLiteral("Menu 09"), QStringLiteral("Button9a")),
             QString());
    // And the store still saves over it.
    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 03"),
                              QStringLiteral("Three")));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 03")), QStringLiteral("Three"));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 01")), menu01);
}

void TestSettings::handEditedFileReadsAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma") << QByteArray("[Data]\nMenu 01=Music, Videos\n") << "Data"
                           << "Menu 01"
                           << "Music, Videos";
    // Spaces belong to the value, unlike those around a section name or a key, which a row further
    // down expects to be dropped.
    QTest::newRow("spaces kept") << QByteArray("[Data]\nMenu 01=  Music  \n") << "Data"
                                 << "Menu 01"
                                 << "  Music  ";
    QTest::newRow("CRLF") << QByteArray("[Data]\r\nMenu 01=Music\r\nMenu 02=Films\r\n") << "Data"
                          << "Menu 02"
                          << "Films";
    // The three bytes of the mark stand before the first bracket. Unless they are skipped, the
    // first line is no section line and its keys have no section to go to.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Data]\nMenu 01=Music\n") << "Data"
                                     << "Menu 01"
                                     << "Music";
    QTest::newRow("spaces around the key") << QByteArray("[ Menu 03 ]\n  Button3c Path=/srv/x\n") << "Menu 03"
                                           << "Button3c Path"
                                           << "/srv/x";
    QTest::newRow("comment lines") << QByteArray("; mine\n[Data]\n# also mine\nMenu 01=Music\n") << "Data"
                                   << "Menu 01"
                                   << "Music";
    // The file has single backslashes here, doubled only for C++. A backslash that begins no known
    // escape is plain text, so a path pasted from Windows survives.
    QTest::newRow("windows path") << QByteArray("[Menu 01]\nButton1a Path=C:\\Users\\Me\n") << "Menu 01"
                                  << "Button1a Path"
                                  << "C:\\Users\\Me";
    // Three cases in one value. \xE9 names a byte above 0x7F and becomes U+DCE9. \x41 would be
    // plain ASCII, which needs no escape, so it stays as typed. \xe has one digit too few and
    // stays as well.
    QTest::newRow("stray name byte") << QByteArray("[Menu 01]\nButton1a Path=/home/caf\\xE9 \\x41 \\xe\n") << "Menu 01"
                                     << "Button1a Path"
                                     << QStringLiteral("/home/caf") + QChar(0xDCE9) + QStringLiteral(" \\x41 \\xe");
    // The lone byte E9 is not valid UTF-8, so the file is read as Latin-1, where it is é. It must
    // not become the stray code unit that the escaped form in the row above gives.
    QTest::newRow("Latin-1 file") << QByteArray("[Menu 01]\nButton1a Path=/home/caf\xE9\n") << "Menu 01"
                                  << "Button1a Path" << QString::fromUtf8("/home/caf\xC3\xA9");
    QTest::newRow("quotes are text") << QByteArray("[Data]\nMenu 01=\"Music\"\n") << "Data"
                                     << "Menu 01"
                                     << "\"Music\"";
}

// Reads the value as typed, then saves another key. The save writes the file anew, so the value
// has to come through the writer's escaping and the next reading unchanged, whatever form it first
// had.
void TestSettings::handEditedFileReadsAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TempConfig config;
    QVERIFY(config.writeFile(bytes));

    QCOMPARE(config.store.read(QStringLiteral("Vantrel"), section, key), expected);
    // Writing something else keeps the hand-written value as the person wrote it.
    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Form State"),
                              QStringLiteral("2")));
    QCOMPARE(config.stored(section, key), expected);
}

// Both registries share one store, and the second gets its names before the first saves. If the
// names were shared, the first save would go to "Menu 02" and "Button2a" and the reads at the end
// would return the wrong text.
void TestSettings::twoRegistriesKeepTheirOwnProperties()
{
    TempConfig config;
    Registry first(config.store);
    Registry second(config.store);
    first.Appname = QStringLiteral("Vantrel");
    first.Section = QStringLiteral("Data");
    first.Key = QStringLiteral("Menu 01");
    second.Appname = QStringLiteral("Vantrel");
    second.Section = QStringLiteral("Menu 02");
    second.Key = QStringLiteral("Button2a");
    first.Setting = QStringLiteral("one");
    first.RegSave();
    second.Setting = QStringLiteral("two");
    second.RegSave();
    first.RegGet();
    second.RegGet();
    QCOMPARE(first.Section, QStringLiteral("Data"));
    QCOMPARE(first.Key, QStringLiteral("Menu 01"));
    QCOMPARE(first.Setting, QStringLiteral("one"));
    QCOMPARE(second.Section, QStringLiteral("Menu 02"));
    QCOMPARE(second.Key, QStringLiteral("Button2a"));
    QCOMPARE(second.Setting, QStringLiteral("two"));
}

void TestSettings::regDelRemovesTheWholeSection()
{
    TempConfig config;
    Registry registry(config.store);
    registry.Appname = QStringLiteral("Vantrel");
    registry.Section = QStringLiteral("Menu 04");
    for (const char* key : {"Button4a", "Button4a Path"}) {
        registry.Key = QString::fromLatin1(key);
        registry.Setting = QStringLiteral("x");
        registry.RegSave();
    }
    registry.Section = QStringLiteral("Data");
    registry.Key = QStringLiteral("Menu 04");
    // Setting is still "x" from the loop, as RegSave() leaves it alone; that is the value looked
    // for after the delete. The key has the same text as the section about to go, so a delete
    // matching on text alone would take it too.
    registry.RegSave();

    registry.Section = QStringLiteral("Menu 04");
    registry.Key = QStringLiteral("Button4a");
    // Key names one button, but RegDel() goes by the section: "Button4a Path" goes as well.
    registry.RegDel();
    QCOMPARE(config.stored(QStringLiteral("Menu 04"), QStringLiteral("Button4a")), QString());
    QCOMPARE(config.stored(QStringLiteral("Menu 04"), QStringLiteral("Button4a Path")), QString());
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 04")), QStringLiteral("x"));
    // The section's heading must be gone from the file too; empty reads alone would not show that.
    QVERIFY(!IniCodec::parse(config.fileBytes()).contains(QStringLiteral("Menu 04")));
    registry.RegDel(); // a missing section is no error
}

void TestSettings::saveMergesWithChangesMadeOnDisk()
{
    // A person (or another process) edits the file while the program runs: the
    // next save keeps their change.
    TempConfig config;
    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 01"),
                              QStringLiteral("Mine")));
    // At once: their save makes a file of its own, which no clock tick need tell apart.
    IniSettingsStore other(config.dir.path());
    QVERIFY(other.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 02"),
                       QStringLiteral("Theirs, with a longer text")));
    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 03"),
                              QStringLiteral("Mine too")));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 01")), QStringLiteral("Mine"));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 02")),
             QStringLiteral("Theirs, with a longer text"));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 03")), QStringLiteral("Mine too"));
}

void TestSettings::symlinkStaysAndTheFileKeepsItsPermissions()
{
    // Settings kept elsewhere (a dotfiles folder) through a symlink: the save
    // replaces the file the link points at and leaves the link, and a private
    // file stays private.
    TempConfig config;
    const QString elsewhere = config.dir.filePath(QStringLiteral("dotfiles/Vantrel.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    // Both folders are made by hand, because neither opening a file for writing nor making a link
    // creates the folders above it.
    QVERIFY(QDir().mkpath(QFileInfo(config.file()).path()));
    {
        // The block closes the file, so that its contents are on disk before the store reads it.
        QFile f(elsewhere);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Data]\nMenu 01=Linked\n");
    }
    QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(elsewhere, config.file()));

    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 02"),
                              QStringLiteral("Two")));
    QVERIFY(QFileInfo(config.file()).isSymLink());
    QCOMPARE(QFileInfo(config.file()).symLinkTarget(), elsewhere);
    // Qt's permission flags are hexadecimal digits by class: 0x0777 covers user, group and other
    // and leaves out the separate owner digit. What remains must be 0x0600, so group and others
    // have gained nothing from the save.
    QCOMPARE(QFileInfo(elsewhere).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser); // rw-------
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 01")), QStringLiteral("Linked"));
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 02")), QStringLiteral("Two"));
}

void TestSettings::backupTakesThePlaceOfASymlink_data()
{
    QTest::addColumn<QString>("target"); // what the symlink at the backup's name points at
    QTest::newRow("a file of the user's") << QStringLiteral("file");
    QTest::newRow("nothing") << QStringLiteral("dangling");
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestSettings::backupTakesThePlaceOfASymlink()
{
    // The backup is the program's own file: a symlink at its name (to
    // ~/notes.txt, say) is replaced by the backup, and what it points at is
    // neither written, nor made, nor in the way.
    QFETCH(QString, target);
    TempConfig config;
    // The save rewrites this file, and the E9 byte could not stay as it is in UTF-8 text. The test
    // expects the earlier bytes to be kept under the backup's name.
    const QByteArray original = "; caf\xE9 au lait\n[Data]\nMenu 01=Kept\n"; // a comment not in UTF-8
    QVERIFY(config.writeFile(original));
    const QString notes = config.dir.filePath(QStringLiteral("notes.txt"));
    if (target == QLatin1String("file")) {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("my notes\n");
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(notes));
    }
    // The link is put at the backup's name before the save, so the save finds that name already
    // taken.
    const QString backup = IniSettingsStore::backupPath(config.file());
    // A link may point at nothing, and so for the "dangling" row the target is left unmade.
    QVERIFY(QFile::link(notes, backup));

    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 02"),
                              QStringLiteral("Two")));
    if (target == QLatin1String("file")) {
        QFile f(notes);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("my notes\n"));
    } else if (target == QLatin1String("folder")) {
        QCOMPARE(QDir(notes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    } else {
        // Writing the backup through the link would have created this file.
        QVERIFY(!QFileInfo::exists(notes));
    }
    // Asked before the backup is opened, since opening follows links and would read the notes
    // without a word.
    QVERIFY(!QFileInfo(backup).isSymLink());
    QFile kept(backup);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Byte for byte what the file held before the save: the comment's E9 is not converted, and the
    // new "Menu 02" is not in it.
    QCOMPARE(kept.readAll(), original);
    QCOMPARE(config.stored(QStringLiteral("Data"), QStringLiteral("Menu 02")), QStringLiteral("Two"));
}

void TestSettings::saveBeyondTheSizeLimitIsRefused()
{
    // A file the next start would refuse to read is never written.
    TempConfig config;
    QVERIFY(config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 01"),
                              QStringLiteral("Kept")));
    const QByteArray before = config.fileBytes();
    // The refusal has to be reported as well as returned: the test fails if this warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than 16 MiB")));
    // 17 × 1024 × 1024 one-byte characters are 17825792 bytes, and the limit of 16 MiB is
    // 16777216, so this value is too much by itself, whatever else the file holds.
    QVERIFY(!config.store.save(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 02"),
                               QString(17 * 1024 * 1024, QLatin1Char('y'))));
    QCOMPARE(config.fileBytes(), before);
    // The refused value must not linger in the store's memory either, or the program would show a
    // setting that is gone at the next start.
    QCOMPARE(config.store.read(QStringLiteral("Vantrel"), QStringLiteral("Data"), QStringLiteral("Menu 02")),
             QString());
}

void TestSettings::batchIsOneSave()
{
    TempConfig config;
    Registry registry(config.store);
    registry.Appname = QStringLiteral("Vantrel");
    registry.Section = QStringLiteral("Menu 05");
    // From here to EndBatch() the saves are collected. They can be read back through the registry,
    // but the file does not even exist until the batch ends.
    registry.BeginBatch();
    for (const char* key : {"Button5a", "Button5a Path"}) {
        registry.Key = QString::fromLatin1(key);
        registry.Setting = QStringLiteral("five");
        registry.RegSave();
    }
    registry.Key = QStringLiteral("Button5a");
    // Emptied first, so that the "five" compared below can only have come from RegGet().
    registry.Setting.clear();
    registry.RegGet(); // what the batch holds, though not on disk yet
    QCOMPARE(registry.Setting, QStringLiteral("five"));
    QVERIFY(!QFile::exists(config.file()));
    registry.EndBatch();
    // The whole document is compared, so an extra section or key would fail the test as surely as
    // a missing one.
    const IniCodec::Document expected{{QStringLiteral("Menu 05"),
                                       {{QStringLiteral("Button5a"), QStringLiteral("five")},
                                        {QStringLiteral("Button5a Path"), QStringLiteral("five")}}}};
    QCOMPARE(IniCodec::parse(config.fileBytes()), expected);
}

// The rows take the guard through its ways out: the end of the scope, a return with something
// collected, a return with nothing collected, and an explicit end() before the guard is destroyed.
void TestSettings::batchGuardStoresTheBatchOnEveryWayOut_data()
{
    QTest::addColumn<int>("saves"); // of the three menu captions, before the way out
    QTest::addColumn<bool>("endedEarly");
    QTest::newRow("end of the scope") << 3 << false;
    QTest::newRow("return after one save") << 1 << false;
    QTest::newRow("return before any save") << 0 << false;
    QTest::newRow("ended before the scope") << 3 << true;
}

void TestSettings::batchGuardStoresTheBatchOnEveryWayOut()
{
    QFETCH(int, saves);
    QFETCH(bool, endedEarly);
    TempConfig config;
    // Stands between the registry and the real store and notes the size of each write: three saves
    // in one batch are recorded as one 3, three separate saves as 1, 1, 1.
    RecordingStore store(config.store);
    Registry registry(store);
    registry.Appname = KeyLayout::application();
    registry.Section = KeyLayout::dataSection();
    // Starts as a list that no count of writes can equal, so the check further down fails if the
    // line after end() was not reached.
    QList<qsizetype> writesAtEnd{-1};
    // A function of its own, so that its return leaves the guard's scope and not the test. The
    // guard's destructor has then run before the checks begin.
    const auto saveCaptions = [&] {
        Registry::Batch batch(registry);
        for (int menu = 1; menu <= 3; ++menu) {
            // With saves at 1, menu 1 is saved and the loop returns at menu 2; with saves at 0 it
            // returns before the first save.
            if (menu > saves)
                return;
            registry.Key = KeyLayout::menuCaptionKey(menu);
            registry.Setting = QString::number(menu);
            registry.RegSave();
        }
        if (endedEarly) {
            // The guard is destroyed after this all the same. That must not write a second time,
            // which the comparison with a single write below confirms.
            batch.end();
            writesAtEnd = store.batches;
        }
    };
    saveCaptions();

    // The saves the batch collected, all in one write; none for none.
    const QList<qsizetype> oneWrite = saves > 0 ? QList<qsizetype>{saves} : QList<qsizetype>{};
    QCOMPARE(store.batches, oneWrite);
    if (endedEarly)
        QCOMPARE(writesAtEnd, oneWrite); // written when end() was called, not later
    for (int menu = 1; menu <= 3; ++menu)
        QCOMPARE(config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(menu)),
                 menu <= saves ? QString::number(menu) : QString());
    // No batch is left open: the next save is written at once, on its own.
    registry.Key = KeyLayout::menuCaptionKey(4);
    registry.Setting = QStringLiteral("4");
    registry.RegSave();
    // After three collected saves the list must read 3, 1, and after none just 1. A batch still
    // open would have swallowed this save and left the list unchanged.
    QCOMPARE(store.batches, oneWrite + QList<qsizetype>{1});
    QCOMPARE(config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(4)), QStringLiteral("4"));
}

// Uses the first and last positions, menu 1 with button 0 and menu 10 with button 7. Captions and
// paths keep their spaces, ampersands and capitals, and a signal carries the menu and, for a
// preset, the button that changed.
void TestSettings::presetGridKeepsValuesAndSignalsChanges()
{
    PresetGrid grid;
    QSignalSpy menus(&grid, &PresetGrid::menuCaptionChanged);
    QSignalSpy captions(&grid, &PresetGrid::presetCaptionChanged);
    QSignalSpy paths(&grid, &PresetGrid::presetPathChanged);

    grid.setMenuCaption(10, QStringLiteral("  Spaced  "));
    grid.setPresetCaption(10, 7, QStringLiteral("&Films "));
    grid.setPresetPath(1, 0, QStringLiteral("/Home/Me "));
    QCOMPARE(grid.menuCaption(10), QStringLiteral("  Spaced  "));
    QCOMPARE(grid.presetCaption(10, 7), QStringLiteral("&Films "));
    QCOMPARE(grid.presetPath(1, 0), QStringLiteral("/Home/Me "));
    QCOMPARE(grid.presetPath(10, 7), QString()); // caption and path are independent
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).at(0).toInt(), 10);
    QCOMPARE(captions.at(0).at(0).toInt(), 10);
    QCOMPARE(captions.at(0).at(1).toInt(), 7);
    QCOMPARE(paths.size(), 1);

    grid.setPresetCaption(10, 7, QStringLiteral("&Films ")); // unchanged: no signal
    QCOMPARE(captions.size(), 1);

    // An empty name becomes "Untitled", but a single space is a name and is kept: the text is not
    // trimmed before the check.
    grid.nameMenu(2, QString());
    QCOMPARE(grid.menuCaption(2), QStringLiteral("Untitled"));
    grid.nameMenu(2, QStringLiteral(" "));
    QCOMPARE(grid.menuCaption(2), QStringLiteral(" "));
}

namespace
{
// A Qt message handler is a plain function that cannot carry state, so the lines it keeps and the
// handler it passes on to are held here.
QStringList g_settingsDebugLines;
QtMessageHandler g_previousHandler = nullptr;

// Keeps the settings' debug lines, and hands everything else on to Qt Test.
void keepSettingsDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only debug messages of this one category are kept back. Warnings must still reach Qt Test,
    // which would otherwise not see them. qstrcmp() also copes with a message that has no
    // category.
    if (type == QtDebugMsg && qstrcmp(context.category, "vantrel.settings") == 0)
        g_settingsDebugLines << message;
    else
        g_previousHandler(type, context, message);
}
} // namespace

void TestSettings::debugLinesOnlyWhenTheirRuleIsOn_data()
{
    QTest::addColumn<QString>("rules"); // as QT_LOGGING_RULES gives them
    QTest::addColumn<bool>("shown");
    // Without a rule the lines are off, so an ordinary run stays quiet.
    QTest::newRow("no rule") << QString() << false;
    QTest::newRow("settings") << QStringLiteral("vantrel.settings.debug=true") << true;
    // The last part of a rule names the message type; the pattern matched against the category is
    // "vantrel.*".
    QTest::newRow("all of the program's") << QStringLiteral("vantrel.*.debug=true") << true;
    QTest::newRow("another category") << QStringLiteral("vantrel.tray.debug=true") << false;
}

void TestSettings::debugLinesOnlyWhenTheirRuleIsOn()
{
    QFETCH(QString, rules);
    QFETCH(bool, shown);
    // In force before the store is first used, since the first line expected comes from the very
    // first read.
    QLoggingCategory::setFilterRules(rules);
    g_settingsDebugLines.clear();
    g_previousHandler = qInstallMessageHandler(keepSettingsDebugLines);
    // The handler and the rules belong to the whole process. The guard puts them back even when a
    // check fails, so that later messages go to Qt Test again.
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
    });

    TempConfig config;
    QVERIFY(config.store.save(KeyLayout::application(), KeyLayout::dataSection(), KeyLayout::menuCaptionKey(1),
                              QStringLiteral("Music")));
    QCOMPARE(config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(1)), QStringLiteral("Music"));

    // Which file was read and written, as a fault report needs it.
    const QString file = config.file();
    const QString bytes = QString::number(config.fileBytes().size());
    // The order shows how a save works: it reads the file first, to merge with what is there, and
    // then writes. The last line is the read behind stored(), of as many bytes as were written.
    // Taking the raw bytes for the size adds no line of its own.
    const QStringList expected{QStringLiteral("read %1: there is no such file").arg(file),
                               QStringLiteral("wrote %1: %2 bytes").arg(file, bytes),
                               QStringLiteral("read %1: %2 bytes").arg(file, bytes)};
    // With the rule off the list must be quite empty, not merely shorter.
    QCOMPARE(g_settingsDebugLines, shown ? expected : QStringList());
}

// Makes a QCoreApplication and no windows, so these tests need no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
