// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/fonts.h"
#include "quickopen/quickopenwindow.h"
#include "shared/shownquickopen.h"
#include "shared/whenopen.h"
#include "widgets/presetbutton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Reads the first column in the model's own order, so a comparison with a list checks the ranking
// as well as which presets are there.
QStringList rows(QuickOpenWindow* window)
{
    QStringList shown;
    const QAbstractItemModel* model = window->list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString();
    return shown;
}

// Presets 1a..1d, captioned "One A".., each with a folder of its own.
void putPresets(FolderFixture& f)
{
    // The index picks both letters: b = 2 gives the caption "One C" and the path "/srv/one-c". The
    // callers put these before the window is made.
    for (int b = 0; b < 4; ++b) {
        f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, b), QStringLiteral("One ") + QChar(u'A' + b));
        f.put(KeyLayout::presetSection(1), KeyLayout::pathKey(1, b), QStringLiteral("/srv/one-") + QChar(u'a' + b));
    }
}

void ctrlF(QWidget& window) { QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier); }
} // namespace

// Each test makes a fixture of its own, so opens, messages and saves are counted from the start of
// that test or data row.
class TestMainWindowQuickOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::registerSubstitutions(); }
    void cleanup();

    void ctrlFAndEnterOpenAsAClickDoes_data();
    void ctrlFAndEnterOpenAsAClickDoes();
    void menuRequestWithoutX11ShowsQuickOpen();
    void launchersTokenIsThereAsTheWindowComesUp_data();
    void launchersTokenIsThereAsTheWindowComesUp();
    void everyWayOfOpeningCounts();
    void historyTroubleLeavesTheSettingsAlone_data();
    void historyTroubleLeavesTheSettingsAlone();
};

void TestMainWindowQuickOpen::cleanup()
{
    // Runs after each test function and data row, also when a failed QVERIFY has returned early,
    // so that no window left up is taken for the next test's. The windows are hidden, not deleted.
    for (QWidget* top : QApplication::topLevelWidgets())
        top->hide();
}

void TestMainWindowQuickOpen::ctrlFAndEnterOpenAsAClickDoes_data()
{
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("a folder") << OpenResult::Opened << false;
    QTest::newRow("gone") << OpenResult::NotFound << true;
}

void TestMainWindowQuickOpen::ctrlFAndEnterOpenAsAClickDoes()
{
    // Both rows take the same path up to the open itself; only the result the desktop gives, and
    // so the number of messages, differs.
    QFETCH(OpenResult, result);
    QFETCH(bool, message);
    FolderFixture f;
    putPresets(f);
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.desktop.nextResult = result;

    ctrlF(w);
    QuickOpenWindow* window = shownQuickOpen();
    QVERIFY(window);
    // A widget can have the keyboard focus only in the active window, so the focus check has to
    // wait for this.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(window->searchBox()->hasFocus());
    QTest::keyClicks(window->searchBox(), QStringLiteral("one c"));
    QTest::keyClick(window->searchBox(), Qt::Key_Return);
    // Enter hides the quick-open window at once, before the open has settled.
    QVERIFY(!window->isVisible());
    QVERIFY(f.desktop.settle());
    QCOMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].target, QStringLiteral("/srv/one-c"));
    // The open belongs to the main window, not to the quick-open window, which is hidden by now.
    QCOMPARE(f.desktop.opens[0].owner.data(), &w);
    QCOMPARE(f.desktop.messages.size(), message ? 1 : 0);
    if (message)
        QCOMPARE(f.desktop.messages[0].text, QStringLiteral("Error executing command."));
    // Opening a preset, or failing to, writes no settings.
    QVERIFY(f.store.saves.isEmpty());
    QVERIFY(w.isVisible());
}

void TestMainWindowQuickOpen::menuRequestWithoutX11ShowsQuickOpen()
{
    // Here, as on Wayland, the program cannot pop a menu up at the pointer.
    FolderFixture f;
    putPresets(f);
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    // The form state "1" put above makes this a hidden start.
    QVERIFY(w.isHidden());
    w.popUpTrayMenuAtPointer();
    QuickOpenWindow* window = shownQuickOpen();
    QVERIFY(window);
    QCOMPARE(rows(window), (QStringList{"One A", "One B", "One C", "One D"}));
    QVERIFY(w.isHidden());
    QVERIFY(!QApplication::activePopupWidget());
    // Escape closes the quick-open window and leaves no trace: nothing is opened, and the main
    // window stays in hiding.
    QTest::keyClick(window->searchBox(), Qt::Key_Escape);
    QVERIFY(!shownQuickOpen());
    QVERIFY(w.isHidden());
    QVERIFY(f.desktop.opens.isEmpty());
}

void TestMainWindowQuickOpen::launchersTokenIsThereAsTheWindowComesUp_data()
{
    QTest::addColumn<bool>("menu"); // asked for as the tray menu, where none can pop up
    QTest::newRow("--find") << false;
    QTest::newRow("--menu") << true;
}

void TestMainWindowQuickOpen::launchersTokenIsThereAsTheWindowComesUp()
{
    // Qt's Wayland plugin takes the token from the environment as the window is
    // shown and activated.
    QFETCH(bool, menu);
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    // As a filter on the application it sees the Show event before the window does, and so reads
    // the variable just as it stands at that moment. Returning false lets each event go on to its
    // receiver.
    struct Watch : QObject
    {
        QByteArrayList seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (qobject_cast<QuickOpenWindow*>(watched) && event->type() == QEvent::Show)
                seen << qgetenv("XDG_ACTIVATION_TOKEN");
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    // Two rounds show that a later request brings its own token and not the first one again.
    for (const QByteArray& token : {QByteArray("launcher-token-1"), QByteArray("launcher-token-2")}) {
        if (menu)
            w.popUpTrayMenuAtPointer(token);
        else
            w.showQuickOpen(token);
        QVERIFY(shownQuickOpen());
        // A window still visible would get no second Show event, and the second token would go
        // unrecorded.
        shownQuickOpen()->close();
    }
    qApp->removeEventFilter(&watch);
    QCOMPARE(watch.seen, (QByteArrayList{"launcher-token-1", "launcher-token-2"}));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN")); // not for what the program starts
}

void TestMainWindowQuickOpen::everyWayOfOpeningCounts()
{
    FolderFixture f;
    putPresets(f);
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // One D from the tray menu, twice from its button...
    w.hide();
    // Set up before the click, since the menu comes up in a later turn of the event loop.
    // Triggering an entry from code does not close the menu, hence the close().
    auto popup = whenPopup([](QMenu* menu) {
        menu->findChild<QAction*>(QStringLiteral("mnuButton1d"))->trigger();
        menu->close();
    });
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    QTRY_VERIFY(popup->seen);
    QVERIFY(f.desktop.settle());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (int n = 0; n < 2; ++n) {
        QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1d")), Qt::LeftButton);
        QVERIFY(f.desktop.settle());
    }
    // ... One C once from a later launch, and One B's folder is gone.
    bool opened = false;
    // The button index counts from 0, so menu 1 and button 2 are One C.
    w.openPresetFromOutside(1, 2, &w,
                            [&](FolderOpen::Outcome outcome) { opened = outcome == FolderOpen::Outcome::Opened; });
    QTRY_VERIFY(opened);
    f.desktop.nextResult = OpenResult::NotFound;
    for (int n = 0; n < 3; ++n) {
        QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1b")), Qt::LeftButton);
        QVERIFY(f.desktop.settle());
    }
    // One from the tray menu, two clicks, one from outside and three failures: 1 + 2 + 1 + 3 = 7.
    // The failed ones reach the desktop too.
    QCOMPARE(f.desktop.opens.size(), 7);

    ctrlF(w);
    QVERIFY(shownQuickOpen());
    // One D has 3 opens and One C has 1, so D leads although C was opened later. One B's three
    // failures count for nothing: it ties with One A at 0, and the two keep their preset order.
    QCOMPARE(rows(shownQuickOpen()), (QStringList{"One D", "One C", "One A", "One B"}));
}

void TestMainWindowQuickOpen::historyTroubleLeavesTheSettingsAlone_data()
{
    QTest::addColumn<QByteArray>("history"); // null: its folder cannot be made
    QTest::addColumn<QString>("said");
    // The second line has one tab and so two fields.
    QTest::newRow("corrupt") << QByteArray("Vantrel usage history 1\nnot\tfour fields\n")
                             << "the usage history .* is ignored";
    QTest::newRow("unwritable") << QByteArray() << "could not save the usage history";
}

void TestMainWindowQuickOpen::historyTroubleLeavesTheSettingsAlone()
{
    QFETCH(QByteArray, history);
    QFETCH(QString, said);
    FolderFixture f;
    putPresets(f);
    // Taken before the window exists, to be compared byte for byte at the end.
    const QByteArray settings = f.config.fileBytes();
    QTemporaryDir state;
    QString file = state.filePath(QStringLiteral("vantrel/usage"));
    if (history.isNull()) { // a plain file where its folder would go, which even root cannot make a folder of
        QFile plain(state.filePath(QStringLiteral("vantrel")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(state.filePath(QStringLiteral("vantrel"))));
        QFile bad(file);
        // The file is closed as this block ends, so all of its bytes are on disk before the window
        // starts.
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write(history) == history.size());
    }
    // Made by hand and not with f.start(), because usageFile has to be set before start() runs.
    f.window = std::make_unique<MainWindowUnderTest>(f.store, f.desktop);
    f.window->usageFile = file;
    f.window->start();
    MainWindowUnderTest& w = *f.window;
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Lets one matching warning through, and the test fails if it never comes. The pattern "." on
    // the next line fails the test on any other warning with text, so two opens may report the
    // trouble only once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u'^' + said));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (const char* typed : {"one d", "one c"}) {
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        ctrlF(w);
        QVERIFY(shownQuickOpen());
        QTest::keyClicks(shownQuickOpen()->searchBox(), QString::fromLatin1(typed));
        QTest::keyClick(shownQuickOpen()->searchBox(), Qt::Key_Return);
        QVERIFY(f.desktop.settle());
    }
    QCOMPARE(f.desktop.opens.size(), 2);
    QVERIFY(f.desktop.messages.isEmpty());
    // Waits for the history's work to end, so that a late warning still falls within this test.
    QTRY_VERIFY(w.usage().isLoaded() && !w.usage().isSaving());
    // What the window knows of them still orders the list.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ctrlF(w);
    // Each was opened once, C after D, so the later one comes first.
    QCOMPARE(rows(shownQuickOpen()), (QStringList{"One C", "One D", "One A", "One B"}));
    QVERIFY(f.store.saves.isEmpty());
    QCOMPARE(f.config.fileBytes(), settings);
}

// The class has Q_OBJECT and is defined in this source file, so its moc output is included after
// it.
QTEST_MAIN(TestMainWindowQuickOpen)
#include "tst_mainwindow_quickopen.moc"
