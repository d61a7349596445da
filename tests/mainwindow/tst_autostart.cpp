// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/translations.h"
#include "mainwindow/autostartentry.h"
#include "mainwindow/autostartswitch.h"
#include "mainwindow/mainmenu.h"
#include "settings/presetgrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using AutostartEntry::State;

namespace
{
// A copy of the menu entry, as people were told to make by hand.
const QByteArray MenuEntryCopy = "[Desktop Entry]\nType=Application\nName=Vantrel\nExec=vantrel\nIcon=vantrel\n";

// A file that cannot be opened gives a null array, the same mark the data rows use for no file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// Drives the functions on the autostart file directly, then the Settings menu entry that shows and
// switches the same file. The tests that write use m_file in a temporary folder, so the user's own
// entry is not touched.
class TestAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void userFile();
    void fileSaysWhatStartsAtLogin_data();
    void fileSaysWhatStartsAtLogin();
    void switchTouchesOnlyItsOwnFile_data();
    void switchTouchesOnlyItsOwnFile();
    void menuEntryShowsTheFileAsItIs();
    void menuEntryKeepsItsAccessKeyApart_data();
    void menuEntryKeepsItsAccessKeyApart();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// file another left. The autostart folder itself is not made here, which lets a row check that
// switching on creates it.
void TestAutostart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath(QStringLiteral("autostart/vantrel.desktop"));
}

void TestAutostart::userFile()
{
    // The path must be worked out anew at each call, since the variable changes between the three
    // checks.
    qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
    QCOMPARE(AutostartEntry::userFile(), m_dir->path() + QStringLiteral("/autostart/vantrel.desktop"));
    qputenv("XDG_CONFIG_HOME", "relative/config"); // relative: ignored, as the XDG base directories ask
    QCOMPARE(AutostartEntry::userFile(), QDir::homePath() + QStringLiteral("/.config/autostart/vantrel.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(AutostartEntry::userFile(), QDir::homePath() + QStringLiteral("/.config/autostart/vantrel.desktop"));
}

void TestAutostart::fileSaysWhatStartsAtLogin_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("ours");
    const QByteArray own = AutostartEntry::contents();
    // No file counts as the program's own, so the switch stays free to create one.
    QTest::newRow("none") << QByteArray() << false << true;
    QTest::newRow("the program's own") << own << true << true;
    // What the desktops' startup settings do to an entry they switch off.
    QTest::newRow("its own, hidden") << own + "Hidden=true\n" << false << true;
    QTest::newRow("its own, disabled by GNOME")
        << QByteArray(own).replace("enabled=true", "enabled=false") << false << true;
    QTest::newRow("copy of the menu entry") << MenuEntryCopy << true << false;
    // The command is recognised behind env and its LANG=C assignment, by the file name of
    // /usr/bin/vantrel and despite the argument.
    QTest::newRow("a copy by path, through env")
        << QByteArray(MenuEntryCopy).replace("Exec=vantrel", "Exec=env LANG=C /usr/bin/vantrel --show") << true
        << false;
    QTest::newRow("a copy hidden") << MenuEntryCopy + "Hidden=true\n" << false << false;
    // vantrel-helper begins with vantrel, so the whole name has to match, not its start.
    QTest::newRow("another program") << QByteArray(MenuEntryCopy).replace("Exec=vantrel", "Exec=vantrel-helper")
                                     << false << false;
    // The key that marks the program's own file counts only in the [Desktop Entry] group, so this
    // stays a copy.
    QTest::newRow("the key in another group") << MenuEntryCopy + "[Desktop Action x]\nX-Vantrel-Autostart=true\n"
                                              << true << false;
}

void TestAutostart::fileSaysWhatStartsAtLogin()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, starts);
    QFETCH(bool, ours);
    if (!bytes.isNull())
        QVERIFY(put(m_file, bytes));
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The empty third member is the error.
    QCOMPARE(AutostartEntry::read(m_file), (State{starts, ours, {}}));
}

void TestAutostart::switchTouchesOnlyItsOwnFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("after"); // null: no file
    QTest::addColumn<bool>("starts");
    const QByteArray own = AutostartEntry::contents();
    QTest::newRow("on, no folder yet") << QByteArray() << true << own << true;
    // Switching on writes the whole entry again, so the added Hidden line is gone afterwards.
    QTest::newRow("on, its own hidden") << own + "Hidden=true\n" << true << own << true;
    QTest::newRow("off, its own") << own << false << QByteArray() << false;
    QTest::newRow("off, its own hidden") << own + "Hidden=true\n" << false << QByteArray() << false;
    QTest::newRow("off, none") << QByteArray() << false << QByteArray() << false;
    QTest::newRow("off, a copy stays") << MenuEntryCopy << false << MenuEntryCopy << true;
    // The copy is left byte for byte, so the state has to report that nothing starts although on
    // was asked for.
    QTest::newRow("on, a hidden copy stays") << MenuEntryCopy + "Hidden=true\n"
                                             << true << MenuEntryCopy + "Hidden=true\n"
                                             << false;
}

void TestAutostart::switchTouchesOnlyItsOwnFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, on);
    QFETCH(QByteArray, after);
    QFETCH(bool, starts);
    if (!bytes.isNull())
        QVERIFY(put(m_file, bytes));
    const State state = on ? AutostartEntry::switchOn(m_file) : AutostartEntry::switchOff(m_file);
    QCOMPARE(state.startsAtLogin, starts);
    QVERIFY2(state.error.isEmpty(), qPrintable(state.error));
    // Needed beside the byte comparison, because a null QByteArray equals an empty one and a
    // missing file would pass for an empty file.
    QCOMPARE(QFileInfo::exists(m_file), !after.isNull());
    QCOMPARE(bytesOf(m_file), after);
    // Nothing else is left in the folder (a temporary file of the write).
    const QStringList names = QDir(QFileInfo(m_file).path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names, after.isNull() ? QStringList() : QStringList{QStringLiteral("vantrel.desktop")});
}

// The entry follows the file whatever changed it, each time the menu opens, and
// leaves a file it did not make alone.
void TestAutostart::menuEntryShowsTheFileAsItIs()
{
    PresetGrid grid;
    QMenuBar bar;
    MainMenu menu(grid, &bar, m_file);
    auto* settings = bar.findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QAction* login = bar.findChild<QAction*>(QStringLiteral("mnuStartAtLogin"));
    QVERIFY(settings && login);
    QVERIFY(login->isCheckable());
    const QList<QAction*> entries = settings->actions();
    QCOMPARE(entries.indexOf(login), entries.indexOf(bar.findChild<QAction*>(QStringLiteral("mnuHide"))) + 1);
    QCOMPARE(entries.last(), login);
    QSignalSpy shown(menu.autostart(), &AutostartSwitch::shown);
    // Stands for opening the menu. wait() counts only signals that arrive while it runs, so this
    // also requires shown to come later from the event loop, not from within aboutToShow.
    const auto opened = [&] {
        shown.clear();
        Q_EMIT settings->aboutToShow();
        return shown.wait(5000);
    };

    QVERIFY(opened());
    QVERIFY(!login->isChecked() && login->isEnabled());

    shown.clear();
    // The click asks for the switch and the wait covers the file work; the entry and the file are
    // checked only after shown reports the result.
    login->trigger();
    QVERIFY(shown.wait(5000));
    QVERIFY(login->isChecked() && login->isEnabled());
    QCOMPARE(bytesOf(m_file), AutostartEntry::contents());

    QVERIFY(put(m_file, AutostartEntry::contents() + "Hidden=true\n")); // switched off in the session's settings
    QVERIFY(opened());
    QVERIFY(!login->isChecked() && login->isEnabled());

    QVERIFY(QFile::remove(m_file)); // removed by hand
    QVERIFY(opened());
    QVERIFY(!login->isChecked());

    QVERIFY(put(m_file, MenuEntryCopy)); // copied by hand: it is shown, and not the program's to change
    QVERIFY(opened());
    QVERIFY(login->isChecked());
    QVERIFY(!login->isEnabled());
    login->trigger(); // a disabled entry does nothing
    // isBusy() shows that no job was started, so the unchanged bytes below are not merely a write
    // still to come.
    QVERIFY(!menu.autostart()->isBusy());
    QCOMPARE(bytesOf(m_file), MenuEntryCopy);

    QVERIFY(QFile::remove(m_file));
    // The file had to go first, because mkpath cannot make a folder where a file stands.
    QVERIFY(QDir().mkpath(m_file)); // a folder in its place: nothing to switch
    QVERIFY(opened());
    QVERIFY(!login->isChecked() && !login->isEnabled());
}

void TestAutostart::menuEntryKeepsItsAccessKeyApart_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    // A null language installs no translator, so the caption is the one in the source.
    QTest::newRow("en") << QString() << QStringLiteral("Start at &Login");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Beim &Anmelden starten");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("&Lancer à l’ouverture de session");
}

// No two entries of the Settings menu share an access key, in any language.
void TestAutostart::menuEntryKeepsItsAccessKeyApart()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    if (!language.isEmpty())
        QCOMPARE(Translations::install(*QCoreApplication::instance(), language), language);
    // Runs on an early return from a failed check too, so no translation reaches the next row.
    // Being declared before the menu, it runs after the menu is destroyed.
    const auto unload = qScopeGuard([] {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    });
    PresetGrid grid;
    QMenuBar bar;
    MainMenu menu(grid, &bar, m_file);
    QCOMPARE(bar.findChild<QAction*>(QStringLiteral("mnuStartAtLogin"))->text(), caption);
    QStringList keys;
    for (const QAction* entry : bar.findChild<QMenu*>(QStringLiteral("mnuOptions"))->actions()) {
        if (entry->isSeparator())
            continue;
        const QString text = entry->text();
        // The access key is the character after the first ampersand: "Beim &Anmelden starten"
        // gives a.
        const qsizetype at = text.indexOf(u'&');
        QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
        keys << text.mid(at + 1, 1).toLower();
    }
    // With the count pinned first, five left after removing duplicates means five different keys.
    QCOMPARE(keys.size(), 5);
    keys.removeDuplicates();
    QCOMPARE(keys.size(), 5);
}

QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
