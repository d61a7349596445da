// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "mainwindow/folderpages.h"
#include "mainwindow/titlestrip.h"
#include "quickopen/quickopenwindow.h"
#include "settings/inicodec.h"
#include "shared/palettes.h"
#include "shared/postedsofar.h"
#include "shared/recordingdesktop.h"
#include "shared/stall.h"
#include "shared/systemmouse.h"
#include "shared/whenopen.h"
#include "tray/traypopup.h"
#include "widgets/presetbutton.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <optional>

namespace
{
// What the close box of the window manager delivers: a spontaneous close event.
bool closeBox(QWidget& window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
    return event.isAccepted();
}

QString menuKey(int menu) { return KeyLayout::menuCaptionKey(menu); }

QList<QWidget*> helpViewers()
{
    QList<QWidget*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Frmhelp") && top->isVisible())
            open.append(top);
    return open;
}

QStringList visibleNames(QWidget* dialog, const QString& prefix)
{
    QStringList names;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (child->objectName().startsWith(prefix) && child->isVisibleTo(dialog))
            names.append(child->objectName());
    return names;
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void firstStartOnEmptyStore();
    void startUpReadsEveryKeyOnce();
    void frameIsFixedAndNothingClipped();
    void windowIsWhollyOnTheScreen();
    void fixedSizeWindowsAreNeverMaximised();
    void failedSavesLeaveTheWindowWorking();
    void formState_data();
    void formState();
    void hideOnStartupToggleSavesAtOnce();
    void uncheckedBoxStandsOutOnTheColourScheme_data();
    void uncheckedBoxStandsOutOnTheColourScheme();
    void hideButtonSavesNothingAndTrayClickShowsSamePage();
    void hiddenStartWaitsAFewSecondsForATray_data();
    void hiddenStartWaitsAFewSecondsForATray();
    void withoutTrayWindowMinimisesUntilTrayAppears();
    void withoutBusTrayOnWaylandTheWindowStaysShown();
    void hiddenStartWithoutBusTakesX11TrayBeforeTheControls();
    void hiddenStartWaitsForTheBusOnTheEventLoop();
    void captionsKeptExactly();
    void oversizedAndControlCaptionsStart();
    void titleStripDrawsAccessKeys_data();
    void titleStripDrawsAccessKeys();
    void titleAndButtonsInTheLayoutFonts();
    void titleReadsOnLightAndDarkColourSchemes();
    void leftReleaseOpensStoredPath_data();
    void leftReleaseOpensStoredPath();
    void presetOnADeadMountCostsNothingButItsClick();
    void openFromOutsideIsGivenUpWithItsAsker();
    void everyWayInOpensThroughOneDoor_data();
    void everyWayInOpensThroughOneDoor();
    void identicalRequestsAreOneLookAndOneOpen();
    void failuresWhileABoxIsUpAreToldInIt();
    void onlyLeftAndRightReleasesAct();
    void rightReleaseOpensDialogForThatPreset_data();
    void rightReleaseOpensDialogForThatPreset();
    void presetActsOnAReleaseOverItself_data();
    void presetActsOnAReleaseOverItself();
    void tooltips();
    void presetButtonsAreNamedForScreenReaders();
    void pagesAreNamedForScreenReaders();
    void screenReadersPressOpensLikeALeftRelease();
    void longCaptionShowsItsStartAndIsReadWhole_data();
    void longCaptionShowsItsStartAndIsReadWhole();
    void selectPage();
    void settingsMenuCopiesCaptionsWhenOpened();
    void menuEntriesActOnTheirOwnMenu_data();
    void menuEntriesActOnTheirOwnMenu();
    void restartShowsPageOneAndEveryPreset();
    void trayRightClickPopsMenuOnlyWhileHidden();
    void helpViewerIsOneModelessWindow();
    void dialogsAreModalAndOwnedByTheWindow_data();
    void dialogsAreModalAndOwnedByTheWindow();
    void helpViewerTakesNoInputWhileADialogIsOpen();
};

void TestMainWindow::initTestCase() { Fonts::registerSubstitutions(); }

void TestMainWindow::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

void TestMainWindow::firstStartOnEmptyStore()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();

    for (int menu = 1; menu <= 10; ++menu)
        QCOMPARE(f.action(QStringLiteral("mnu%1").arg(menu))->text(), QStringLiteral("Untitled"));
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("Untitled"));
    for (PresetButton* button : w.findChildren<PresetButton*>())
        QCOMPARE(button->text(), QString());
    QVERIFY(w.isVisible());
    QVERIFY(!f.action(QStringLiteral("mnuHide"))->isChecked());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel"));
    QVERIFY(f.store.saves.isEmpty());

    QVERIFY(!closeBox(w));
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());

    // The first close request writes the ten menu captions and nothing else.
    QCOMPARE(f.store.saves.size(), 10);
    for (int menu = 1; menu <= 10; ++menu) {
        QCOMPARE(f.store.saves[menu - 1].section, KeyLayout::dataSection());
        QCOMPARE(f.store.saves[menu - 1].key, menuKey(menu));
    }
    QCOMPARE(f.store.applications, QStringList(10, KeyLayout::application()));
    const IniCodec::Document file = IniCodec::parse(f.config.fileBytes());
    QCOMPARE(file.keys(), QStringList{KeyLayout::dataSection()});
    QCOMPARE(file[KeyLayout::dataSection()].size(), 10);
    for (int menu = 1; menu <= 10; ++menu)
        QCOMPARE(file[KeyLayout::dataSection()].value(menuKey(menu)), QStringLiteral("Untitled"));
}

void TestMainWindow::startUpReadsEveryKeyOnce()
{
    FolderFixture f;
    f.start();
    const QList<RecordingStore::Call>& reads = f.store.reads;
    QCOMPARE(reads.size(), 171);
    auto at = [&](int i) { return reads[i].section + QLatin1Char('/') + reads[i].key; };
    QCOMPARE(at(0), QStringLiteral("Data/Menu 01"));
    QCOMPARE(at(9), QStringLiteral("Data/Menu 10"));
    QCOMPARE(at(10), KeyLayout::presetSection(1) + u'/' + KeyLayout::captionKey(1, 0));
    QCOMPARE(at(17), KeyLayout::presetSection(1) + u'/' + KeyLayout::captionKey(1, 7));
    QCOMPARE(at(18), KeyLayout::presetSection(1) + u'/' + KeyLayout::pathKey(1, 0));
    QCOMPARE(at(154), KeyLayout::presetSection(10) + u'/' + KeyLayout::captionKey(10, 0));
    QCOMPARE(at(169), KeyLayout::presetSection(10) + u'/' + KeyLayout::pathKey(10, 7));
    QCOMPARE(at(170), QStringLiteral("Data/Form State")); // read last
}

void TestMainWindow::frameIsFixedAndNothingClipped()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry().topLeft() + w.centralWidget()->pos(), QPoint(25, 131)); // below the menu bar
    QCOMPARE(w.centralWidget()->size(), QSize(169, 293));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size().height(), 293 + w.menuBar()->height());
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);

    // Every control lies inside its container.
    for (QWidget* child : w.centralWidget()->findChildren<QWidget*>()) {
        const QRect room = child->parentWidget()->rect();
        QVERIFY2(room.contains(child->geometry()), qPrintable(child->objectName()));
    }
    // The buttons of a page stand in one column, top to bottom, without overlap.
    for (int menu : {1, 10}) {
        QRect previous;
        for (int b = 0; b < 8; ++b) {
            const QRect r = f.find<PresetButton>(QStringLiteral("Command") + Preset::suffix(menu, b))->geometry();
            QCOMPARE(r.size(), QSize(165, 29));
            if (b > 0) {
                QCOMPARE(r.left(), previous.left());
                QVERIFY(r.top() > previous.bottom());
            }
            previous = r;
        }
    }
    const QWidget* bar = f.find<QWidget>(QStringLiteral("PicHidehelp"));
    QCOMPARE(bar->geometry().bottom(), w.centralWidget()->rect().bottom());
}

// At the layout's place while the window fits on the screen's free area there
// (tst_mainwindow_scale2: a 1280 x 800 screen at twice the density, where it does
// not), else moved up just enough.
void TestMainWindow::windowIsWhollyOnTheScreen()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    const QRect frame = w.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
    const QPoint body = w.geometry().topLeft() + w.centralWidget()->pos();
    QCOMPARE(body.x(), 25);
    const QRect laidOut = frame.translated(0, 131 - body.y());
    if (area.contains(laidOut))
        QCOMPARE(body.y(), 131);
    else
        QCOMPARE(frame.bottom(), area.bottom());
}

// A decoration may offer maximise whatever the window's flags say (Qt's own does
// on GNOME): a window that cannot change size is put back at once, where it was.
void TestMainWindow::fixedSizeWindowsAreNeverMaximised()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto maximise = [](QWidget& window) {
        const QRect before = window.geometry();
        QSignalSpy states(window.windowHandle(), &QWindow::windowStateChanged);
        window.windowHandle()->setWindowStates(Qt::WindowMaximized); // what the decoration's button does
        // Asked for, then told by the window system: maximised, and then put back.
        return QTest::qWaitFor([&] { return states.size() >= 2; }) &&
               QTest::qWaitFor([&] { return !window.isMaximized() && window.geometry() == before; });
    };
    QVERIFY(maximise(w));

    bool dialogPutBack = false;
    auto dialog = whenModal([&](QDialog* d) {
        dialogPutBack = maximise(*d);
        d->close();
    });
    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1a")), Qt::RightButton);
    QVERIFY(dialog->seen);
    QVERIFY(dialogPutBack);
}

void TestMainWindow::failedSavesLeaveTheWindowWorking()
{
    // A store below a regular file can never be written.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettingsStore store(blocker.fileName());
    FakeDesktop desktop;
    MainWindowUnderTest w(store, desktop);
    w.start();
    w.grid().setMenuCaption(1, QStringLiteral("Kept in memory"));

    w.findChild<QAction*>(QStringLiteral("mnuHide"))->trigger();
    QVERIFY(w.findChild<QAction*>(QStringLiteral("mnuHide"))->isChecked());
    QVERIFY(!closeBox(w));
    QVERIFY(w.isHidden());
    QCOMPARE(w.grid().menuCaption(1), QStringLiteral("Kept in memory"));
    QVERIFY(desktop.messages.isEmpty());
}

void TestMainWindow::formState_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("1") << true << QStringLiteral("1") << true;
    QTest::newRow("2") << true << QStringLiteral("2") << false;
    QTest::newRow("empty") << true << QString() << false;
    QTest::newRow("0") << true << QStringLiteral("0") << false;
    QTest::newRow("blank 1") << true << QStringLiteral(" 1") << false;
    QTest::newRow("01") << true << QStringLiteral("01") << false;
    QTest::newRow("absent") << false << QString() << false;
}

void TestMainWindow::formState()
{
    QFETCH(bool, present);
    QFETCH(QString, stored);
    QFETCH(bool, hidden);
    FolderFixture f;
    if (present)
        f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), stored);
    MainWindowUnderTest& w = f.start();
    QCOMPARE(w.isHidden(), hidden);
    QCOMPARE(f.action(QStringLiteral("mnuHide"))->isChecked(), hidden);
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindow::hideOnStartupToggleSavesAtOnce()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QAction* hide = f.action(QStringLiteral("mnuHide"));

    hide->trigger();
    QVERIFY(hide->isChecked());
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::formStateKey()), QStringLiteral("1"));
    QVERIFY(w.isVisible());

    hide->trigger();
    QVERIFY(!hide->isChecked());
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), KeyLayout::formStateKey()), QStringLiteral("2"));
    QVERIFY(w.isVisible());
    QCOMPARE(f.store.saves.size(), 2); // the flag only, no menu captions
}

void TestMainWindow::hideButtonSavesNothingAndTrayClickShowsSamePage()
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
void TestMainWindow::hiddenStartWaitsAFewSecondsForATray_data()
{
    QTest::addColumn<int>("trayAfterMs"); // -1: none comes
    QTest::addColumn<bool>("shown");
    QTest::newRow("a tray a second after the start") << 1000 << false;
    QTest::newRow("no tray") << -1 << true;
}

void TestMainWindow::hiddenStartWaitsAFewSecondsForATray()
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

void TestMainWindow::withoutTrayWindowMinimisesUntilTrayAppears()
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
void TestMainWindow::withoutBusTrayOnWaylandTheWindowStaysShown()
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
void TestMainWindow::hiddenStartWithoutBusTakesX11TrayBeforeTheControls()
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
void TestMainWindow::hiddenStartWaitsForTheBusOnTheEventLoop()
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

void TestMainWindow::captionsKeptExactly()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), menuKey(1), QStringLiteral("   "));
    f.put(KeyLayout::dataSection(), menuKey(2), QString());
    f.put(KeyLayout::dataSection(), menuKey(3), QStringLiteral(" Work & Play "));
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 1), QString());
    f.put(KeyLayout::presetSection(1), KeyLayout::pathKey(1, 1), QStringLiteral("/srv"));
    MainWindowUnderTest& w = f.start();

    QCOMPARE(f.action(QStringLiteral("mnu1"))->text(), QStringLiteral("   "));
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("   "));
    QCOMPARE(f.action(QStringLiteral("mnu2"))->text(), QStringLiteral("Untitled"));
    QCOMPARE(f.action(QStringLiteral("mnu3"))->text(), QStringLiteral(" Work & Play "));
    QCOMPARE(f.find<PresetButton>(QStringLiteral("Command1b"))->text(), QString());
    QCOMPARE(w.grid().presetPath(1, 1), QStringLiteral("/srv"));

    QVERIFY(!closeBox(w));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(1)), QStringLiteral("   "));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(2)), QStringLiteral("Untitled"));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(3)), QStringLiteral(" Work & Play "));
}

void TestMainWindow::oversizedAndControlCaptionsStart()
{
    FolderFixture f;
    const QString huge = QString(10000, QLatin1Char('W'));
    const QString control = QStringLiteral("a\tb\nc\rd") + QChar(1) + QChar(0x7f) + QStringLiteral("&");
    f.put(KeyLayout::dataSection(), menuKey(1), huge);
    f.put(KeyLayout::dataSection(), menuKey(2), control);
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 0), huge);
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 1), control);
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.grab(); // lays out and paints every visible control

    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), huge);
    QCOMPARE(f.find<PresetButton>(QStringLiteral("Command1a"))->text(), huge);
    QCOMPARE(f.find<PresetButton>(QStringLiteral("Command1b"))->text(), control);
    // What is drawn is laid out from a bounded start, whatever the caption holds:
    // one letter under 200,000 marks is narrow enough to "fit" a button whole.
    QString marks = QStringLiteral("a");
    for (int i = 0; i < 100000; ++i)
        marks += QStringLiteral("\u0301\u0316");
    w.grid().setMenuCaption(3, marks);
    w.grid().setPresetCaption(3, 0, marks);
    w.selectPage(3);
    QCOMPARE(f.find<PresetButton>(QStringLiteral("Command3a"))->text(), marks);
    QVERIFY(f.find<PresetButton>(QStringLiteral("Command3a"))->shownText().size() <= TextFit::MostDrawn);
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), marks);
    QCOMPARE(f.find<QLabel>(QStringLiteral("LblMenus"))->text(), marks.left(TextFit::MostDrawn));
    QCOMPARE(f.action(QStringLiteral("mnu3"))->text(), marks.left(TextFit::MostDrawn));
    w.selectPage(2);
    w.grab();
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), control);
    // The window keeps its size whatever it shows.
    QCOMPARE(w.centralWidget()->size(), QSize(169, 293));
}

void TestMainWindow::titleStripDrawsAccessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("html"); // what it draws, as rich text
    QTest::newRow("plain") << QStringLiteral("Work") << QStringLiteral("Work");
    QTest::newRow("access key") << QStringLiteral("&Work") << QStringLiteral("<u>W</u>ork");
    QTest::newRow("double") << QStringLiteral("A&&B") << QStringLiteral("A&amp;B");
    QTest::newRow("triple") << QStringLiteral("&&&x") << QStringLiteral("&amp;<u>x</u>");
    QTest::newRow("trailing") << QStringLiteral("x&") << QStringLiteral("x");
    QTest::newRow("markup") << QStringLiteral("<i>x</i>") << QStringLiteral("&lt;i&gt;x&lt;/i&gt;");
    QTest::newRow("blanks") << QStringLiteral("a  b") << QStringLiteral("a&nbsp;&nbsp;b");
    QTest::newRow("marked markup") << QStringLiteral("&<") << QStringLiteral("<u>&lt;</u>");
    QTest::newRow("mixed") << QStringLiteral("Menu &item  A&&B")
                           << QStringLiteral("Menu&nbsp;<u>i</u>tem&nbsp;&nbsp;A&amp;B");
}

void TestMainWindow::titleStripDrawsAccessKeys()
{
    QFETCH(QString, caption);
    QFETCH(QString, html);
    TitleStrip strip;
    strip.setCaption(caption);
    auto* shown = strip.findChild<QLabel*>(QStringLiteral("LblMenus"));
    QVERIFY(shown);
    // A rich text label like it, also inside a window: the strip draws the
    // caption pixel for pixel as that label draws the markup.
    QWidget holder;
    QLabel rich(&holder);
    rich.setFont(shown->font());
    rich.setPalette(shown->palette());
    rich.setAlignment(shown->alignment());
    rich.setTextFormat(Qt::RichText);
    rich.resize(shown->size());
    rich.setText(html);
    QCOMPARE(shown->grab().toImage(), rich.grab().toImage());
}

void TestMainWindow::titleAndButtonsInTheLayoutFonts()
{
    FolderFixture f;
    f.start();
    // The caption is drawn in the font that the caption width limit measures.
    auto* title = f.find<QLabel>(QStringLiteral("LblMenus"));
    QVERIFY(title);
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(title->font().pointSizeF(), 8.25);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    auto* button = f.find<QPushButton>(QStringLiteral("Command10h"));
    QVERIFY(button);
    QCOMPARE(QFontInfo(button->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(button->font().pointSizeF(), 8.25);
    QVERIFY(!button->font().bold());
}

// The caption is drawn in the layout's blue where that reads, and in a lighter
// blue of the same hue on a dark colour scheme, also when the scheme changes
// while the window is shown.
void TestMainWindow::titleReadsOnLightAndDarkColourSchemes()
{
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(Palettes::light());
    FolderFixture f;
    f.start();
    auto* strip = f.find<TitleStrip>(QStringLiteral("Frame1"));
    const QLabel* caption = strip->findChild<QLabel*>(QStringLiteral("LblMenus"));
    const auto ink = [&] { return Palettes::inkIn(strip->grab().toImage(), caption->geometry()); };

    const Palettes::Ink light = ink();
    QCOMPARE(light.background, Palettes::light().color(QPalette::Window));
    QVERIFY2(light.contrast >= Colours::TextContrast, qPrintable(QString::number(light.contrast)));
    QCOMPARE(caption->palette().color(QPalette::WindowText), Colours::blue());

    QApplication::setPalette(Palettes::dark()); // reaches the widgets from the event loop
    QTRY_COMPARE(strip->palette().color(QPalette::Window), Palettes::dark().color(QPalette::Window));
    const Palettes::Ink dark = ink();
    QCOMPARE(dark.background, Palettes::dark().color(QPalette::Window));
    QVERIFY2(
        dark.contrast >= Colours::TextContrast,
        qPrintable(QStringLiteral("%1 on %2: %3").arg(dark.ink.name(), dark.background.name()).arg(dark.contrast)));
    const QColor drawn = caption->palette().color(QPalette::WindowText);
    QCOMPARE(drawn.hslHue(), Colours::blue().hslHue());
    QVERIFY(drawn.lightness() > Colours::blue().lightness());

    QApplication::setPalette(Palettes::light());
    QTRY_COMPARE(caption->palette().color(QPalette::WindowText), Colours::blue());
}

void TestMainWindow::leftReleaseOpensStoredPath_data()
{
    // Which results count as failures is the shell's rule, tested with openFolder
    // itself; here one of each shows that the button goes through it.
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("fails") << int(ShellResult::FileNotFound) << true;
    QTest::newRow("starts") << int(ShellResult::Started) << false;
}

void TestMainWindow::leftReleaseOpensStoredPath()
{
    QFETCH(int, result);
    QFETCH(bool, message);
    FolderFixture f;
    f.put(KeyLayout::presetSection(10), KeyLayout::pathKey(10, 7), QStringLiteral(" /srv/a b "));
    MainWindowUnderTest& w = f.start();
    w.selectPage(10);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.desktop.nextResult = result;

    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command10h")), Qt::LeftButton);
    QVERIFY(f.desktop.settle());
    QCOMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].owner.data(), &w);
    QCOMPARE(f.desktop.opens[0].verb, QStringLiteral("open"));
    QCOMPARE(f.desktop.opens[0].target, QStringLiteral(" /srv/a b "));
    QCOMPARE(f.desktop.messages.size(), message ? 1 : 0);
    if (message)
        QCOMPARE(f.desktop.messages[0].text, QStringLiteral("Error executing command."));
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindow::onlyLeftAndRightReleasesAct()
{
    FolderFixture f;
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 0), QStringLiteral("&Music"));
    f.put(KeyLayout::presetSection(1), KeyLayout::pathKey(1, 0), QStringLiteral("/home"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PresetButton* button = f.find<PresetButton>(QStringLiteral("Command1a"));
    auto dialog = whenModal([](QDialog*) {});

    QTest::mouseClick(button, Qt::MiddleButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier); // its access key
    // An access key that was taken holds its button down, and clicks it as it
    // comes up again; what the other keys do, they do at once or in a later turn.
    QVERIFY(QTest::qWaitFor([button] { return !button->isDown(); }));
    QVERIFY(postedSoFarHaveRun());
    QVERIFY(f.desktop.opens.isEmpty());
    QVERIFY(!dialog->seen);

    // An empty caption is still a working button.
    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1c")), Qt::LeftButton);
    QCOMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].target, QString());
}

// Preset 1a's folder is on a mount that does not answer, 1b's on a healthy disk.
struct DeadMountFixture
{
    DeadMountFixture()
    {
        const QString root = QDir(tmp.path()).canonicalPath();
        QDir(root).mkdir(QStringLiteral("dead"));
        QDir(root).mkdir(QStringLiteral("healthy"));
        dead = root + QStringLiteral("/dead");
        healthy = root + QStringLiteral("/healthy");
        stall.emplace(QFile::encodeName(dead));
        desktop.diskInUse = stall->disk();
        window = std::make_unique<MainWindowUnderTest>(config.store, desktop);
        window->start();
        window->grid().setPresetPath(1, 0, dead);
        window->grid().setPresetPath(1, 1, healthy);
    }
    ~DeadMountFixture()
    {
        stall.reset(); // the mount comes back; its threads end
        if (!QTest::qWaitFor([] { return DiskLook::running() == 0; }, 5000))
            qWarning("a look at the released mount did not end");
    }
    // Waits until the mount's answer, once released, has been delivered.
    void releaseMount()
    {
        stall->release();
        if (!looksAnswered())
            qWarning("a look at the released mount did not end");
    }
    void click(const char* name) { QTest::mouseClick(window->findChild<PresetButton*>(name), Qt::LeftButton); }

    QTemporaryDir tmp;
    QString dead, healthy;
    std::optional<Stall> stall;
    TempConfig config;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindowUnderTest> window;
};

void TestMainWindow::presetOnADeadMountCostsNothingButItsClick()
{
    QTRY_COMPARE(DiskLook::running(), 0);
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    for (int click = 0; click < 100; ++click)
        f.click("Command1a");
    QTRY_COMPARE(f.stall->held(), 1); // one look, however often it is asked
    QCOMPARE(DiskLook::running(), 1);
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);

    // Input does not wait for the dead mount: the next preset opens at once, and
    // gives up the one before.
    f.click("Command1b");
    QTRY_COMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.healthy)});
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);

    // Escape gives up a pending open too.
    f.click("Command1a");
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(DiskLook::running(), 1);

    // When the mount answers at last, nothing that was given up opens, and no
    // error is shown for a folder that merely took its time.
    f.releaseMount();
    QCOMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.healthy)});
    QVERIFY(f.desktop.messages.isEmpty());
}

void TestMainWindow::openFromOutsideIsGivenUpWithItsAsker()
{
    DeadMountFixture f;
    QList<bool> answers;
    const auto told = [&](FolderOpen::Outcome outcome) { answers << (outcome == FolderOpen::Outcome::Opened); };
    auto asker = std::make_unique<QObject>();
    f.window->openPresetFromOutside(1, 0, asker.get(), told);
    auto patient = std::make_unique<QObject>();
    f.window->openPresetFromOutside(1, 0, patient.get(), told);
    QTRY_COMPARE(f.stall->held(), 1);
    // Meanwhile a healthy preset opens from outside as from the window.
    QObject another;
    f.window->openPresetFromOutside(1, 1, &another, told);
    QTRY_COMPARE(answers, QList<bool>{true});
    asker.reset(); // its launch gave up
    f.releaseMount();
    // Only the asker still there gets the folder opened.
    QCOMPARE(answers, (QList<bool>{true, true}));
    QCOMPARE(f.desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(f.healthy), QUrl::fromLocalFile(f.dead)}));
}

void TestMainWindow::everyWayInOpensThroughOneDoor_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"button", "quick open", "tray menu", "outside"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// Whoever asks, a preset on a dead mount is pending with a busy cursor and is
// answered when the mount is: here with the one error text, as 1c's folder
// turns out not to be there.
void TestMainWindow::everyWayInOpensThroughOneDoor()
{
    QFETCH(QString, way);
    DeadMountFixture f;
    f.window->grid().setPresetPath(1, 2, f.dead + QStringLiteral("/gone"));
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* busy = f.window.get(); // where the cursor shows that it is pending
    QObject launch;
    std::optional<FolderOpen::Outcome> told;
    if (way == QLatin1String("button")) {
        f.click("Command1c");
    } else if (way == QLatin1String("quick open")) {
        f.window->showQuickOpen();
        QuickOpenWindow* quick = f.window->findChild<QuickOpenWindow*>();
        for (QWidget* top : QApplication::topLevelWidgets())
            quick = quick ? quick : qobject_cast<QuickOpenWindow*>(top);
        QVERIFY(quick);
        Q_EMIT quick->chosen(1, 2);
    } else if (way == QLatin1String("tray menu")) {
        f.window->hide(); // the tray menu is there for a window that is not
        auto popup = whenPopup([&busy](QMenu* menu) {
            busy = menu->parentWidget();
            menu->findChild<QAction*>(QStringLiteral("mnuButton1c"))->trigger();
            menu->close();
        });
        Q_EMIT f.window->findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(popup->seen);
    } else {
        f.window->openPresetFromOutside(1, 2, &launch, [&](FolderOpen::Outcome outcome) { told = outcome; });
    }
    QTRY_COMPARE(f.stall->held(), 1);
    QTRY_COMPARE(busy->cursor().shape(), Qt::BusyCursor);
    QVERIFY(f.desktop.messages.isEmpty());

    f.releaseMount();
    QTRY_COMPARE(f.desktop.messages, QStringList{QStringLiteral("Error executing command.")});
    QCOMPARE(busy->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.desktop.urls.isEmpty());
    if (way == QLatin1String("outside"))
        QCOMPARE(told, std::optional(FolderOpen::Outcome::Failed));
}

// 70 launches asking for 1a while its mount does not answer, and the window's
// own click on it: one look at the disk, one open by the shell, counted once,
// and every launch gets the answer.
void TestMainWindow::identicalRequestsAreOneLookAndOneOpen()
{
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    std::vector<std::unique_ptr<QObject>> launches;
    int opened = 0;
    for (int n = 0; n < 70; ++n) {
        launches.push_back(std::make_unique<QObject>());
        f.window->openPresetFromOutside(1, 0, launches.back().get(), [&](FolderOpen::Outcome outcome) {
            opened += outcome == FolderOpen::Outcome::Opened;
        });
    }
    f.click("Command1a");
    QTRY_COMPARE(f.stall->held(), 1);
    QCOMPARE(DiskLook::running(), 1);
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);

    f.releaseMount();
    QCOMPARE(opened, 70);
    QCOMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.dead)});
    const UsageHistory::Entry* counted = f.window->usage().history().find(f.dead);
    QVERIFY(counted);
    QCOMPARE(counted->opens, 1);
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
}

// 30 launches whose presets turn out to have no folder there, answered while
// the window is on the screen: one box, which says how many, and no loop of
// its own for any of them.
void TestMainWindow::failuresWhileABoxIsUpAreToldInIt()
{
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    std::vector<std::unique_ptr<QObject>> launches;
    int failed = 0;
    for (int n = 0; n < 30; ++n) {
        const int menu = 2 + n / Preset::ButtonCount, button = n % Preset::ButtonCount;
        f.window->grid().setPresetPath(menu, button, f.dead + QStringLiteral("/gone %1").arg(n));
        launches.push_back(std::make_unique<QObject>());
        f.window->openPresetFromOutside(menu, button, launches.back().get(), [&](FolderOpen::Outcome outcome) {
            failed += outcome == FolderOpen::Outcome::Failed;
        });
    }
    QTRY_COMPARE(f.stall->held(), 30);
    f.releaseMount();
    QTRY_COMPARE(failed, 30);
    QCOMPARE(f.desktop.messages,
             QStringList{QStringLiteral("Error executing command. (30 folders could not be opened)")});

    // Once it is dismissed, the next failure has a box of its own, which says
    // what it always says.
    for (const std::function<void()>& dismissed : std::exchange(f.desktop.shown, {}))
        dismissed();
    f.click("Command2a");
    QTRY_COMPARE(f.desktop.messages.size(), 2);
    QCOMPARE(f.desktop.messages[1], QStringLiteral("Error executing command."));
}

void TestMainWindow::rightReleaseOpensDialogForThatPreset_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"right release", "Menu key", "Shift+F10", "screen reader's ShowMenu"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The folder preset dialog of a preset, with the mouse, the keyboard or a
// screen reader alike.
void TestMainWindow::rightReleaseOpensDialogForThatPreset()
{
    QFETCH(QString, way);
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    w.selectPage(9);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString name;
    QStringList okButtons;
    auto dialog = whenModal([&](QDialog* d) {
        name = d->objectName();
        okButtons = visibleNames(d, QStringLiteral("CmdName"));
    });
    auto* button = f.find<PresetButton>(QStringLiteral("Command9b"));
    button->setFocus();
    if (way == QLatin1String("right release")) {
        QTest::mouseClick(button, Qt::RightButton);
    } else if (way == QLatin1String("Menu key")) {
        // As the system delivers it: a context menu event of the keyboard, then
        // the key itself, which opens nothing a second time.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, button->rect().center(),
                                  button->mapToGlobal(button->rect().center()));
        QApplication::sendEvent(button, &menuKey);
        QVERIFY(dialog->seen);
        auto again = whenModal([](QDialog*) {});
        QTest::keyClick(button, Qt::Key_Menu);
        QVERIFY(postedSoFarHaveRun());
        QVERIFY(!again->seen);
    } else if (way == QLatin1String("Shift+F10")) {
        QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        actions->doAction(QAccessibleActionInterface::showMenuAction());
    }
    QTRY_VERIFY(dialog->seen);
    QCOMPARE(name, QStringLiteral("FrmDirSelect2"));
    QCOMPARE(okButtons, QStringList{QStringLiteral("CmdName2i")});
    QVERIFY(f.desktop.opens.isEmpty());
    QVERIFY(f.store.saves.isEmpty()); // cancelled
}

void TestMainWindow::presetActsOnAReleaseOverItself_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("acts");
    for (const auto& [button, name] : {std::pair{Qt::LeftButton, "left"}, {Qt::RightButton, "right"}}) {
        QTest::addRow("%s click", name) << button << QStringLiteral("click") << 1;
        QTest::addRow("%s, released on the next preset", name) << button << QStringLiteral("next preset") << 0;
        QTest::addRow("%s, released outside the window", name) << button << QStringLiteral("outside") << 0;
    }
    QTest::newRow("left double click") << Qt::LeftButton << QStringLiteral("double click") << 1;
}

// As with every push button, a press on a preset that ends elsewhere does nothing.
void TestMainWindow::presetActsOnAReleaseOverItself()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, gesture);
    QFETCH(int, acts);
    FolderFixture f;
    f.put(QStringLiteral("Menu 01"), QStringLiteral("Button1a Path"), QStringLiteral("/srv/one a"));
    f.put(QStringLiteral("Menu 01"), QStringLiteral("Button1b Path"), QStringLiteral("/srv/one b"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PresetButton* here = f.find<PresetButton>(QStringLiteral("Command1a"));
    PresetButton* next = f.find<PresetButton>(QStringLiteral("Command1b"));
    int dialogs = 0;
    QTimer watch; // cancels every dialog that a release opens
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    watch.start(5);

    const QPoint centre = here->rect().center();
    if (gesture == QLatin1String("click") || gesture == QLatin1String("double click")) {
        systemMouse(gesture == QLatin1String("click") ? QTest::MouseClick : QTest::MouseDClick, here, button, centre);
    } else {
        const QPoint to = gesture == QLatin1String("next preset")
                              ? here->mapFromGlobal(next->mapToGlobal(next->rect().center()))
                              : QPoint(w.width() + 40, centre.y());
        systemMouse(QTest::MousePress, here, button, centre);
        systemMouse(QTest::MouseMove, here, button, to);
        systemMouse(QTest::MouseRelease, here, button, to);
    }
    // Each event is handled before systemMouse returns, and a dialog that a release
    // opens runs (and is cancelled by the watch) inside it; what a release left
    // for a later turn has run once the calls posted so far have.
    QVERIFY(postedSoFarHaveRun());

    const int opens = int(f.desktop.opens.size());
    QCOMPARE(button == Qt::LeftButton ? opens : dialogs, acts);
    QCOMPARE(button == Qt::LeftButton ? dialogs : opens, 0);
    if (opens)
        QCOMPARE(f.desktop.opens[0].target, QStringLiteral("/srv/one a"));
}

void TestMainWindow::tooltips()
{
    FolderFixture f;
    f.start();
    const QString hint = QStringLiteral("Click to Open Folder / Right-click to Select Folder");
    for (int menu = 1; menu <= 10; ++menu) {
        for (int button = 0; button < 8; ++button) {
            const QString name = QStringLiteral("Command") + Preset::suffix(menu, button);
            const bool none = menu == 1 && button >= 5;
            QCOMPARE(f.find<PresetButton>(name)->toolTip(), none ? QString() : hint);
        }
    }
    QCOMPARE(f.find<QPushButton>(QStringLiteral("CmdExit"))->toolTip(), QStringLiteral("Close Program"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("CmdHide1"))->toolTip(), QStringLiteral("Minimize to System Tray"));
    QCOMPARE(f.window->findChild<QSystemTrayIcon*>()->toolTip(),
             QStringLiteral("Click to show / Right-click for menu"));
}

// On a fresh install every button is blank: a screen reader still tells them
// apart, and reads a caption as it is drawn.
void TestMainWindow::presetButtonsAreNamedForScreenReaders()
{
    FolderFixture f;
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 1), QStringLiteral("Work && &Play"));
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 2), QStringLiteral("   "));
    MainWindowUnderTest& w = f.start();
    const auto name = [&f](int menu, int button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(
            f.find<PresetButton>(QStringLiteral("Command") + Preset::suffix(menu, button)));
        return accessible && accessible->role() == QAccessible::Button ? accessible->text(QAccessible::Name)
                                                                       : QString();
    };
    QCOMPARE(name(1, 0), QStringLiteral("Empty preset 1a"));
    QCOMPARE(name(1, 1), QStringLiteral("Work & Play"));
    QCOMPARE(name(1, 2), QStringLiteral("Empty preset 1c")); // blank as drawn
    QCOMPARE(name(10, 7), QStringLiteral("Empty preset 10h"));

    w.grid().setPresetCaption(1, 0, QStringLiteral("Films"));
    QCOMPARE(name(1, 0), QStringLiteral("Films"));
    w.grid().setPresetCaption(1, 0, QString());
    QCOMPARE(name(1, 0), QStringLiteral("Empty preset 1a"));
}

// Each page by its menu item's caption as the menus read it, or by its number.
void TestMainWindow::pagesAreNamedForScreenReaders()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(2), QStringLiteral("&Music && Films"));
    MainWindowUnderTest& w = f.start();
    const auto name = [&f](int menu) {
        return QAccessible::queryAccessibleInterface(f.find<QFrame>(QStringLiteral("Pic%1").arg(menu)))
            ->text(QAccessible::Name);
    };
    QCOMPARE(name(2), QStringLiteral("Music & Films"));
    w.grid().setMenuCaption(2, QString());
    QCOMPARE(name(2), QStringLiteral("Menu item 2"));
    w.grid().setMenuCaption(10, QStringLiteral("Work"));
    QCOMPARE(name(10), QStringLiteral("Work"));
}

// The press a screen reader asks for opens the folder, as a left release does;
// a mouse release still opens it once.
void TestMainWindow::screenReadersPressOpensLikeALeftRelease()
{
    FolderFixture f;
    f.put(KeyLayout::presetSection(3), KeyLayout::pathKey(3, 1), QStringLiteral("/srv/music"));
    MainWindowUnderTest& w = f.start();
    w.selectPage(3);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* button = f.find<PresetButton>(QStringLiteral("Command3b"));
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].owner.data(), &w);
    QCOMPARE(f.desktop.opens[0].target, QStringLiteral("/srv/music"));

    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(f.desktop.opens.size(), 2);
    // A second click, made the way a screen reader's press is, would hold the
    // button down until it came.
    QVERIFY(QTest::qWaitFor([button] { return !button->isDown(); }));
    QVERIFY(postedSoFarHaveRun());
    QCOMPARE(f.desktop.opens.size(), 2);
}

void TestMainWindow::longCaptionShowsItsStartAndIsReadWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("button"); // on page 1: 0..4 with the layout's tooltip, 5..7 without
    const QString longOne = QStringLiteral("/tmp/vantrel-xfce-070rw02u/home/Projects and a range of older work");
    QTest::newRow("long, with the tooltip") << longOne << 0;
    QTest::newRow("long, with an access key") << QStringLiteral("&Projects and a range of older work, all of it") << 1;
    QTest::newRow("long, no tooltip") << longOne << 6;
    QTest::newRow("fits") << QStringLiteral("Projects") << 2;
}

void TestMainWindow::longCaptionShowsItsStartAndIsReadWhole()
{
    QFETCH(QString, caption);
    QFETCH(int, button);
    FolderFixture f;
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, button), caption);
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* preset = f.find<PresetButton>(QStringLiteral("Command1") + QChar(u'a' + button));
    const QString plain = QString(caption).remove(QLatin1Char('&'));
    const QString shown = preset->shownText();
    const bool fits = preset->fontMetrics().horizontalAdvance(plain) < preset->width() - 10;

    QCOMPARE(shown == caption, fits);
    if (!fits) {
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(caption.startsWith(shown.chopped(1)), qPrintable(shown)); // its start
        QVERIFY(shown.size() > 10);
    }
    // Drawn as a button whose caption is what it shows.
    PresetButton same(preset->parentWidget());
    same.setGeometry(preset->geometry());
    same.setText(shown);
    same.show();
    QCOMPARE(same.shownText(), shown);
    QCOMPARE(preset->grab().toImage(), same.grab().toImage());

    // Read whole: its name, and after the help text in its tooltip.
    QCOMPARE(QAccessible::queryAccessibleInterface(preset)->text(QAccessible::Name), plain);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), preset->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(preset, &help);
    const QString hint = QStringLiteral("Click to Open Folder / Right-click to Select Folder");
    if (button >= 5)
        QVERIFY(!QToolTip::isVisible());
    else
        QCOMPARE(QToolTip::text(), fits ? hint : hint + QLatin1Char('\n') + plain);
    QToolTip::hideText();
}

void TestMainWindow::selectPage()
{
    FolderFixture f;
    for (int menu = 1; menu <= 10; ++menu)
        f.put(KeyLayout::dataSection(), menuKey(menu), QStringLiteral("Menu item %1").arg(menu));
    MainWindowUnderTest& w = f.start();
    auto shown = [&] {
        QList<int> pages;
        QList<int> checked;
        for (int k = 1; k <= 10; ++k) {
            if (!f.find<QFrame>(QStringLiteral("Pic%1").arg(k))->isHidden())
                pages.append(k);
            if (f.action(QStringLiteral("mnu%1").arg(k))->isChecked())
                checked.append(k);
        }
        return std::make_pair(pages, checked);
    };
    QCOMPARE(shown(), std::make_pair(QList<int>{1}, QList<int>{1}));

    f.action(QStringLiteral("mnu7"))->trigger();
    QCOMPARE(w.currentPage(), 7);
    QCOMPARE(shown(), std::make_pair(QList<int>{7}, QList<int>{7}));
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("Menu item 7"));

    // Choosing the entry of the page already shown keeps it checked and shown.
    f.action(QStringLiteral("mnu7"))->trigger();
    QCOMPARE(shown(), std::make_pair(QList<int>{7}, QList<int>{7}));

    // A renamed menu item shows in its entry, and in the title only while its page is up.
    w.grid().setMenuCaption(3, QStringLiteral("Three"));
    w.grid().setMenuCaption(7, QStringLiteral("Seven"));
    QCOMPARE(f.action(QStringLiteral("mnu3"))->text(), QStringLiteral("Three"));
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("Seven"));
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindow::settingsMenuCopiesCaptionsWhenOpened()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), menuKey(2), QStringLiteral("&Docs"));
    MainWindowUnderTest& w = f.start();
    QMenu* settings = f.find<QMenu>(QStringLiteral("mnuOptions"));
    QCOMPARE(f.action(QStringLiteral("mnuModify2"))->text(), QStringLiteral("0&2")); // as laid out

    Q_EMIT settings->aboutToShow();
    QCOMPARE(f.action(QStringLiteral("mnuModify2"))->text(), QStringLiteral("&Docs"));
    QCOMPARE(f.action(QStringLiteral("mnuAdd2"))->text(), QStringLiteral("&Docs"));
    QCOMPARE(f.action(QStringLiteral("mnuAdd10"))->text(), QStringLiteral("Untitled"));

    // Copies, not bindings: a rename shows at the next opening.
    w.grid().setMenuCaption(2, QStringLiteral("Papers"));
    QCOMPARE(f.action(QStringLiteral("mnuModify2"))->text(), QStringLiteral("&Docs"));
    Q_EMIT settings->aboutToShow();
    QCOMPARE(f.action(QStringLiteral("mnuModify2"))->text(), QStringLiteral("Papers"));
    QCOMPARE(f.action(QStringLiteral("mnuAdd2"))->text(), QStringLiteral("Papers"));
    QCOMPARE(f.action(QStringLiteral("mnu2"))->text(), QStringLiteral("Papers"));
}

void TestMainWindow::menuEntriesActOnTheirOwnMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("dialogName");
    QTest::newRow("modify 4") << QStringLiteral("mnuModify4") << 4 << QStringLiteral("FrmDirSelect");
    QTest::newRow("modify 3") << QStringLiteral("mnuModify3") << 3 << QStringLiteral("FrmDirSelect");
    QTest::newRow("replace 5") << QStringLiteral("mnuAdd5") << 5 << QStringLiteral("FrmDirSelect3");
    QTest::newRow("replace 4") << QStringLiteral("mnuAdd4") << 4 << QStringLiteral("FrmDirSelect3");
}

void TestMainWindow::menuEntriesActOnTheirOwnMenu()
{
    QFETCH(QString, entry);
    QFETCH(int, menu);
    QFETCH(QString, dialogName);
    FolderFixture f;
    // Menu items 3 and 4 share a caption; 5 has an access key.
    f.put(KeyLayout::dataSection(), menuKey(3), QStringLiteral("Same"));
    f.put(KeyLayout::dataSection(), menuKey(4), QStringLiteral("Same"));
    f.put(KeyLayout::dataSection(), menuKey(5), QStringLiteral("Fi&ve"));
    f.put(KeyLayout::presetSection(5), KeyLayout::captionKey(5, 0), QStringLiteral("kept"));
    MainWindowUnderTest& w = f.start();
    Q_EMIT f.find<QMenu>(QStringLiteral("mnuOptions"))->aboutToShow();

    int pageDuringDialog = 0;
    bool pageFrameShown = false;
    QString name;
    QString text;
    QStringList nameButtons;
    auto dialog = whenModal([&](QDialog* d) {
        pageDuringDialog = w.currentPage();
        pageFrameShown = !f.find<QFrame>(QStringLiteral("Pic%1").arg(menu))->isHidden();
        name = d->objectName();
        if (auto* box = d->findChild<QLineEdit*>(QStringLiteral("TxtCustom")))
            text = box->text();
        nameButtons = visibleNames(d, QStringLiteral("CmdName"));
    });
    f.action(entry)->trigger();

    QVERIFY(dialog->seen);
    QCOMPARE(name, dialogName);
    QCOMPARE(pageDuringDialog, menu);
    QVERIFY(pageFrameShown);
    QCOMPARE(text, w.grid().menuCaption(menu));
    QCOMPARE(nameButtons, QStringList{QStringLiteral("CmdName%1").arg(menu)});
    // Cancelled: the page stays, nothing else changed.
    QCOMPARE(w.currentPage(), menu);
    QCOMPARE(w.grid().presetCaption(5, 0), QStringLiteral("kept"));
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindow::restartShowsPageOneAndEveryPreset()
{
    FolderFixture f;
    for (int menu = 1; menu <= 10; ++menu) {
        f.put(KeyLayout::dataSection(), menuKey(menu), QStringLiteral("M%1").arg(menu));
        for (int b = 0; b < 8; ++b) {
            f.put(KeyLayout::presetSection(menu), KeyLayout::captionKey(menu, b),
                  QStringLiteral("c") + Preset::suffix(menu, b));
            f.put(KeyLayout::presetSection(menu), KeyLayout::pathKey(menu, b),
                  QStringLiteral("/p/") + Preset::suffix(menu, b));
        }
    }
    f.start().selectPage(6);
    QVERIFY(!closeBox(*f.window));
    f.window.reset();

    MainWindowUnderTest& w = f.start();
    QCOMPARE(w.currentPage(), 1);
    QVERIFY(!f.find<QFrame>(QStringLiteral("Pic1"))->isHidden());
    QVERIFY(f.find<QFrame>(QStringLiteral("Pic6"))->isHidden());
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("M1"));
    for (int menu = 1; menu <= 10; ++menu) {
        QCOMPARE(f.action(QStringLiteral("mnu%1").arg(menu))->text(), QStringLiteral("M%1").arg(menu));
        for (int b = 0; b < 8; ++b) {
            const QString suffix = Preset::suffix(menu, b);
            QCOMPARE(f.find<PresetButton>(QStringLiteral("Command") + suffix)->text(), QStringLiteral("c") + suffix);
            QCOMPARE(w.grid().presetPath(menu, b), QStringLiteral("/p/") + suffix);
        }
    }
}

void TestMainWindow::trayRightClickPopsMenuOnlyWhileHidden()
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

void TestMainWindow::helpViewerIsOneModelessWindow()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(w.isHidden());

    // From the tray menu: the viewer opens and the main window stays hidden.
    auto popup = whenPopup([](QMenu* menu) { chooseEntry(menu, QStringLiteral("mnuHelp")); });
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    QTRY_COMPARE(popup->name, QStringLiteral("mnuPopup"));
    QCOMPARE(helpViewers().size(), 1);
    QVERIFY(w.isHidden());
    const QPointer<QWidget> first = helpViewers().first();

    // Opened again from the main window's menu it is the same window, brought forward.
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    QCOMPARE(helpViewers(), QList<QWidget*>{first.data()});

    // Closed, it is gone; the next opening starts a fresh one.
    first->close();
    QTRY_VERIFY(first.isNull());
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    QCOMPARE(helpViewers().size(), 1);
    helpViewers().first()->close();
}

void TestMainWindow::dialogsAreModalAndOwnedByTheWindow_data()
{
    QTest::addColumn<QString>("trigger"); // a menu entry, or a preset button released with the right button
    QTest::addColumn<QString>("dialog");
    QTest::newRow("about box") << QStringLiteral("mnuAbout") << QStringLiteral("frmAbout");
    QTest::newRow("rename a menu item") << QStringLiteral("mnuModify3") << QStringLiteral("FrmDirSelect");
    QTest::newRow("replace a menu item") << QStringLiteral("mnuAdd3") << QStringLiteral("FrmDirSelect3");
    QTest::newRow("choose a preset's folder") << QStringLiteral("Command1c") << QStringLiteral("FrmDirSelect2");
}

void TestMainWindow::dialogsAreModalAndOwnedByTheWindow()
{
    QFETCH(QString, trigger);
    QFETCH(QString, dialog);
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* owner = nullptr;
    bool modal = false;
    auto opened = whenModal([&](QDialog* d) {
        owner = d->parentWidget();
        modal = d->isModal();
    });
    if (QAction* entry = f.action(trigger))
        entry->trigger();
    else
        QTest::mouseClick(f.find<PresetButton>(trigger), Qt::RightButton);
    QVERIFY(opened->seen);
    QCOMPARE(opened->name, dialog);
    QVERIFY(modal);
    QCOMPARE(owner, &w);
}

void TestMainWindow::helpViewerTakesNoInputWhileADialogIsOpen()
{
    FolderFixture f;
    f.start();
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    QCOMPARE(helpViewers().size(), 1);
    QWidget* help = helpViewers().first();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    auto* link = help->findChild<QWidget*>(QStringLiteral("LblMenuItems"));
    auto* menuItems = help->findChild<QWidget*>(QStringLiteral("PicMenuItems"));
    QVERIFY(link && menuItems);

    // Clicks go in through the window system, which is where a modal dialog
    // blocks the other windows.
    const auto clickLink = [&] {
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, link->mapTo(help, link->rect().center()));
    };

    // A click on a link of the help viewer while the about box is open does nothing.
    bool blocked = false;
    auto dialog = whenModal([&](QDialog*) {
        clickLink();
        blocked = !menuItems->isVisible();
    });
    f.action(QStringLiteral("mnuAbout"))->trigger();
    QVERIFY(dialog->seen);
    QVERIFY(blocked);

    // Once it has closed, the same click turns the page.
    clickLink();
    QTRY_VERIFY(menuItems->isVisible());
    help->close();
}

void TestMainWindow::uncheckedBoxStandsOutOnTheColourScheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("selected"); // the entry under the pointer
    QTest::newRow("light") << Palettes::light() << false;
    QTest::newRow("dark") << Palettes::dark() << false;
    QTest::newRow("dark, under the pointer") << Palettes::dark() << true;
    // GTK's dark scheme as the toolkit's GTK theme hands it over.
    QTest::newRow("GTK dark") << Palettes::scheme({53, 53, 53}, {238, 238, 236}, {45, 45, 45}, {53, 53, 53},
                                                  {21, 83, 158})
                              << false;
}

// The box of "Hide on Startup", unticked: its outline, measured on a picture of
// the menu, against what is around it, as a non-text control needs.
void TestMainWindow::uncheckedBoxStandsOutOnTheColourScheme()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, selected);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(palette);
    FolderFixture f;
    f.start();
    auto* options = f.window->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QAction* hide = f.action(QStringLiteral("mnuHide"));
    QVERIFY(!hide->isChecked());
    options->ensurePolished();
    options->resize(options->sizeHint());
    if (selected)
        options->setActiveAction(hide);
    const QImage picture = options->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect entry = options->actionGeometry(hide);
    // The box is the first thing drawn in the entry: from the first pixel that is
    // not the background, to the last before a gap of the background.
    // (Its first pixels may be the menu's frame.)
    const QColor background = picture.pixelColor(entry.left() + 2, entry.center().y());
    const auto drawn = [&](int x, int y) { return picture.pixelColor(x, y) != background; };
    const auto extent = [](int from, int limit, int step, const std::function<bool(int)>& isDrawn) {
        int last = from;
        for (int at = from, gap = 0; at != limit && gap < 3; at += step) {
            gap = isDrawn(at) ? 0 : gap + 1;
            if (gap == 0)
                last = at;
        }
        return last;
    };
    const int middle = entry.center().y();
    int left = entry.left() + 2;
    while (left < entry.right() && !drawn(left, middle))
        ++left;
    // Its left side runs from its top to its bottom; it is square.
    const int top = extent(middle, entry.top() - 1, -1, [&](int y) { return drawn(left, y); });
    const int bottom = extent(middle, entry.bottom() + 1, 1, [&](int y) { return drawn(left, y); });
    const QRect box(left, top, bottom - top + 1, bottom - top + 1);
    QVERIFY2(box.width() >= 8 && box.height() >= 8,
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    // Every pixel of its four sides but the corners, which a style may round.
    double faintest = 21;
    for (int x = box.left() + 2; x <= box.right() - 2; ++x)
        for (int y : {box.top(), box.bottom()})
            faintest = qMin(faintest, Colours::contrast(picture.pixelColor(x, y), background));
    for (int y = box.top() + 2; y <= box.bottom() - 2; ++y)
        for (int x : {box.left(), box.right()})
            faintest = qMin(faintest, Colours::contrast(picture.pixelColor(x, y), background));
    QVERIFY2(faintest >= Colours::IconContrast, qPrintable(QString::number(faintest, 'f', 2)));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
