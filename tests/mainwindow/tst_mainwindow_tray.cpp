// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/fonts.h"
#include "shared/postedsofar.h"
#include "shared/whenopen.h"
#include "tray/traypopup.h"
#include "widgets/presetbutton.h"
#include "windowchecks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

class TestMainWindowTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void hideButtonSavesNothingAndTrayClickShowsSamePage();
    void startInTheTrayWhateverTheSetting();
    void hiddenStartWaitsAFewSecondsForATray_data();
    void hiddenStartWaitsAFewSecondsForATray();
    void withoutTrayWindowMinimisesUntilTrayAppears();
    void withoutBusTrayOnWaylandTheWindowStaysShown();
    void hiddenStartWithoutBusTakesX11TrayBeforeTheControls();
    void hiddenStartWaitsForTheBusOnTheEventLoop();
    void trayRightClickPopsMenuOnlyWhileHidden();
};

void TestMainWindowTray::initTestCase() { Fonts::registerSubstitutions(); }

void TestMainWindowTray::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

void TestMainWindowTray::hideButtonSavesNothingAndTrayClickShowsSamePage()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QSystemTrayIcon* tray = w.findChild<QSystemTrayIcon*>();
    w.selectPage(3);

    // A left click while the window is shown changes nothing.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(w.isVisible());

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("CmdHide1")), Qt::LeftButton);
    QVERIFY(w.isHidden());
    QVERIFY(!w.isMinimized());
    QVERIFY(f.store.saves.isEmpty());

    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(w.isVisible());
    QCOMPARE(w.currentPage(), 3);
    QVERIFY(f.find<QFrame>(QStringLiteral("Pic3"))->isVisible());
    QVERIFY(f.store.saves.isEmpty());
}

// At login the session starts the program before the panel: a hidden start gives a
// tray a few seconds to come before it shows the window, which could not be
// reached again otherwise.
void TestMainWindowTray::startInTheTrayWhateverTheSetting()
{
    // --tray: hidden in the tray as with "Hide on Startup", which stays unset.
    FolderFixture f;
    MainWindowUnderTest& w = f.start(true, TrayHost::Trays::X11Only, true);
    QTRY_VERIFY(w.hasStarted());
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QVERIFY(!f.action(QStringLiteral("mnuHide"))->isChecked());
}

void TestMainWindowTray::hiddenStartWaitsAFewSecondsForATray_data()
{
    QTest::addColumn<int>("trayAfterMs"); // -1: none comes
    QTest::addColumn<bool>("shown");
    QTest::newRow("a tray a second after the start") << 1000 << false;
    QTest::newRow("no tray") << -1 << true;
}

void TestMainWindowTray::hiddenStartWaitsAFewSecondsForATray()
{
    QFETCH(int, trayAfterMs);
    QFETCH(bool, shown);
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start(false);
    if (trayAfterMs >= 0)
        QTimer::singleShot(trayAfterMs, &w, [&w] { w.tray = true; });
    QElapsedTimer sinceStart;
    sinceStart.start();
    QVERIFY(w.isHidden());

    // Not at once; once the wait is over, shown if no tray came.
    QTest::qWait(MainWindowUnderTest::UnreachableGraceMs / 2); // a second after the first look for a tray
    QVERIFY(w.isHidden());
    const int overMs = MainWindowUnderTest::UnreachableGraceMs + 500;
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible() || sinceStart.elapsed() > overMs, overMs + 2000);
    QCOMPARE(w.isVisible(), shown);
    QCOMPARE(w.findChild<QSystemTrayIcon*>()->isVisible(), !shown);
    QVERIFY(f.action(QStringLiteral("mnuHide"))->isChecked());
}

void TestMainWindowTray::withoutTrayWindowMinimisesUntilTrayAppears()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start(false);
    QSystemTrayIcon* tray = w.findChild<QSystemTrayIcon*>();

    // Hidden, it could never be reached again: no tray comes, so it is shown; the
    // flag stays set.
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), MainWindowUnderTest::UnreachableGraceMs + 2000);
    QVERIFY(f.action(QStringLiteral("mnuHide"))->isChecked());
    QVERIFY(!tray->isVisible());

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("CmdHide1")), Qt::LeftButton);
    QVERIFY(w.isMinimized());
    QVERIFY(w.isVisible());
    w.showNormal();
    QVERIFY(!closeBox(w));
    QVERIFY(w.isMinimized());
    QCOMPARE(f.store.saves.size(), 10); // the close request still saved the captions
    w.showNormal();

    // The tray host comes up later: the icon goes in and hiding works again.
    w.tray = true;
    QTRY_VERIFY_WITH_TIMEOUT(tray->isVisible(), 5000);
    QVERIFY(!closeBox(w));
    QVERIFY(w.isHidden());

    // The tray host goes away again: hiding now would lose the window.
    w.show();
    w.tray = false;
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("CmdHide1")), Qt::LeftButton);
    QVERIFY(w.isVisible());
    QVERIFY(w.isMinimized());
}

// Wayland has only the bus kind of tray, and minimised windows there may have no
// way back: without a tray the window stays where it is.
void TestMainWindowTray::withoutBusTrayOnWaylandTheWindowStaysShown()
{
    FolderFixture f;
    f.put(QStringLiteral("Data"), QStringLiteral("Form State"), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start(false, TrayHost::Trays::BusOnly);
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), MainWindowUnderTest::UnreachableGraceMs + 2000); // no bus, so no tray comes
    QVERIFY(f.action(QStringLiteral("mnuHide"))->isChecked());

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("CmdHide1")), Qt::LeftButton);
    QVERIFY(w.isVisible());
    QVERIFY(!w.isMinimized());
    QVERIFY(!closeBox(w));
    QVERIFY(w.isVisible());
    QVERIFY(!w.isMinimized());
    QVERIFY(!w.findChild<QSystemTrayIcon*>()); // no X11 tray is looked for
}

// Remembers whether the window's controls were made when the X11 tray was first
// looked for; the bus is given all the time it needs to say it is not there.
class ProbedFolder : public MainWindowUnderTest
{
public:
    using MainWindowUnderTest::MainWindowUnderTest;
    mutable int controlsAtFirstLook = -1;

protected:
    bool trayAvailable() const override
    {
        if (controlsAtFirstLook < 0)
            controlsAtFirstLook = centralWidget() ? 1 : 0;
        return MainWindowUnderTest::trayAvailable();
    }
    int trayDecisionMs() const override { return 10000; }
};

// Here the session bus is absent: a hidden start on X11 learns so before it
// makes the controls, and its icon is in the X11 tray by then. Nothing of the
// bus tray is made, its menu neither.
void TestMainWindowTray::hiddenStartWithoutBusTakesX11TrayBeforeTheControls()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    const QWidgetList before = QApplication::topLevelWidgets();
    ProbedFolder w(f.store, f.desktop);
    w.kinds = TrayHost::Trays::BusThenX11;
    QSignalSpy started(&w, &MainWindow::started);
    w.start();
    QVERIFY(w.hasStarted() || started.wait(5000));

    auto* icon = w.findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    QVERIFY(icon->isVisible());
    QCOMPARE(w.controlsAtFirstLook, 0);
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<PresetButton*>(QStringLiteral("Command1a"))); // the controls are made all the same
    QCOMPARE(w.findChildren<QObject*>(QStringLiteral("TrayIcon")), QList<QObject*>{icon});
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(top) || !qobject_cast<TrayPopup*>(top), "the bus tray's menu was made without a bus");
}

// A hidden start waits for the bus to say which tray takes the icon on the
// event loop itself, not in a loop of its own: start() returns at once, and a
// request to bring the window forward meanwhile comes with the controls. (An
// end of the program meanwhile: tst_mainwindow_exit.)
void TestMainWindowTray::hiddenStartWaitsForTheBusOnTheEventLoop()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest w(f.store, f.desktop);
    w.kinds = TrayHost::Trays::BusThenX11; // the bus answers only once the event loop runs
    w.decisionMs = 200;
    QSignalSpy started(&w, &MainWindow::started);
    w.start();
    QVERIFY(!w.hasStarted());
    QVERIFY(!w.centralWidget());
    w.bringForward();
    QVERIFY(!w.isVisible()); // not a window without its controls
    QVERIFY(started.wait(5000));
    QCOMPARE(started.count(), 1);
    QVERIFY(w.findChild<PresetButton*>(QStringLiteral("Command1a")));
    QTRY_VERIFY(w.isVisible());
}

void TestMainWindowTray::trayRightClickPopsMenuOnlyWhileHidden()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QSystemTrayIcon* tray = w.findChild<QSystemTrayIcon*>();
    w.selectPage(4);

    auto popup = whenPopup([](QMenu* menu) { menu->close(); });
    Q_EMIT tray->activated(QSystemTrayIcon::Context);
    // The window answers the tray's click in a turn of its own; a menu it popped
    // up then would still be open, its loop running inside that turn.
    QVERIFY(postedSoFarHaveRun());
    QVERIFY(!popup->seen);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    w.hide();
    popup = whenPopup([](QMenu* menu) { chooseEntry(menu, QStringLiteral("mnuConfig")); });
    Q_EMIT tray->activated(QSystemTrayIcon::Context);
    QTRY_COMPARE(popup->name, QStringLiteral("mnuPopup"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.currentPage(), 4);
    QVERIFY(f.store.saves.isEmpty());
}

QTEST_MAIN(TestMainWindowTray)
#include "tst_mainwindow_tray.moc"
