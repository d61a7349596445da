// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/fonts.h"
#include "shared/whenopen.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

// Ending the event loop is for good in a process (every later loop returns at
// once), so the exit paths have their own test program and the one test that
// runs a loop comes first.
class TestMainWindowExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::registerSubstitutions(); }
    void trayExitClosesEverythingAndEndsLoop();
    void exitButtonSavesAndCloses();
    void endWhileAHiddenStartWaitsForATrayLeavesNothingToMake();
};

namespace
{
QWidget* openHelpViewer()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Frmhelp") && top->isVisible())
            return top;
    return nullptr;
}
} // namespace

void TestMainWindowExit::exitButtonSavesAndCloses()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grid().setMenuCaption(2, QStringLiteral("Renamed"));
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    const QPointer<QWidget> help = openHelpViewer();
    QVERIFY(help);

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("CmdExit")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(help.isNull());
    QVERIFY(!w.findChild<QSystemTrayIcon*>()->isVisible());
    QCOMPARE(f.store.saves.size(), 10);
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(2)), QStringLiteral("Renamed"));
    // The program asks for the captions once more as its event loop ends; they are
    // saved already, in one save, and nothing can have changed them since.
    w.commitMenuCaptions();
    QCOMPARE(f.store.batches, QList<qsizetype>{10});
}

void TestMainWindowExit::trayExitClosesEverythingAndEndsLoop()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(w.isHidden());
    w.grid().setMenuCaption(5, QStringLiteral("Five"));
    const auto helpChosen = whenPopup([](QMenu* menu) { chooseEntry(menu, QStringLiteral("mnuHelp")); });
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    QTRY_VERIFY(helpChosen->seen);
    const QPointer<QWidget> help = openHelpViewer();
    QVERIFY(help);

    QPointer<QWidget> popupWindow;
    QEventLoop loop;
    const auto opened = whenPopup([&](QMenu* menu) {
        popupWindow = menu->parentWidget();
        chooseEntry(menu, QStringLiteral("mnuClose"));
    });
    // Queued, as from a tray host: it runs in the loop below.
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    QTimer::singleShot(5000, &loop, [&] { loop.exit(1); }); // never hang on a missing exit
    QCOMPARE(loop.exec(), 0);

    QVERIFY(popupWindow);
    QCOMPARE(popupWindow->objectName(), QStringLiteral("FrmPopup"));
    QVERIFY(help.isNull());
    QVERIFY(!w.isVisible());
    QVERIFY(!w.findChild<QSystemTrayIcon*>()->isVisible());
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(5)), QStringLiteral("Five"));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(1)), QStringLiteral("Untitled"));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::formStateKey()), QStringLiteral("1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(popupWindow.isNull()); // discarded
}

// Ended while a hidden start has no tray yet, before the window was ever shown:
// the captions are saved as at every end, and the controls are never made, not
// even once the wait for a tray is over (which shows a window that has none).
void TestMainWindowExit::endWhileAHiddenStartWaitsForATrayLeavesNothingToMake()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start(false);
    QVERIFY(!w.isBuilt());
    w.exitProgram();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.store.saves.size(), 10);
    bool later = false;
    QTimer::singleShot(MainWindowUnderTest::UnreachableGraceMs + 200, &w, [&later] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, MainWindowUnderTest::UnreachableGraceMs + 2000);
    QVERIFY(!w.isBuilt());
    QVERIFY(!w.centralWidget());
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestMainWindowExit)
#include "tst_mainwindow_exit.moc"
