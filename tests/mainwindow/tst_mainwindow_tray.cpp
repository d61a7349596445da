// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remotecommands.h"
#include "folderfixture.h"
#include "look/fonts.h"
#include "mainwindow/autostartswitch.h"
#include "mainwindow/titlestrip.h"
#include "quickopen/quickopenwindow.h"
#include "shared/postedsofar.h"
#include "shared/shownquickopen.h"
#include "shared/whenopen.h"
#include "tray/traypopup.h"
#include "widgets/presetbutton.h"
#include "windowchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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
    void hiddenStartWithoutBusTakesX11TrayAndMakesNoControls();
    void hiddenStartShowsAtOnceWhileTheBusDecides();
    void trayRightClickPopsMenuOnlyWhileHidden();
    void hiddenStartMakesOnlyWhatTheTrayNeeds();
    void firstShowAfterAHiddenStartIsAShownStart_data();
    void firstShowAfterAHiddenStartIsAShownStart();
    void whatNeedsNoWindowLeavesItUnmade_data();
    void whatNeedsNoWindowLeavesItUnmade();
};

namespace
{
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString fontText(const QFont& font)
{
    return QStringLiteral("%1 %2%3").arg(font.family()).arg(font.pointSizeF()).arg(font.bold() ? " bold" : "");
}

// What a person sees of the window and what a screen reader reads of it: each
// control's place, caption, font, tooltip and name, each menu entry, the focus.
// Two windows that give the same lines look and read the same.
QStringList shownState(QMainWindow& w)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    QWidget* focus = w.focusWidget();
    QStringList lines{QStringList{rectText(w.geometry()), w.windowTitle(), flag(w.isVisible()), flag(w.isMinimized()),
                                  focus ? focus->objectName() : QStringLiteral("(no focus)")}
                          .join(u'|')};
    for (QWidget* child : w.findChildren<QWidget*>()) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        lines << QStringList{QString::fromLatin1(child->metaObject()->className()),
                             child->objectName(),
                             rectText(child->geometry()),
                             flag(child->isVisibleTo(&w)),
                             flag(child->isEnabled()),
                             fontText(child->font()),
                             text,
                             child->toolTip(),
                             child->accessibleName()}
                     .join(u'|');
    }
    for (QAction* action : w.findChildren<QAction*>())
        lines << QStringList{QStringLiteral("action"),  action->objectName(),      action->text(),
                             flag(action->isChecked()), flag(action->isEnabled()), flag(action->isVisible())}
                     .join(u'|');
    return lines;
}

// The window once "Start at Login" has read the autostart entry (off the
// interface thread), which it does as its menu is made.
QStringList settledState(MainWindowUnderTest& w)
{
    auto* autostart = w.findChild<AutostartSwitch*>();
    if (!autostart || !QTest::qWaitFor([autostart] { return !autostart->isBusy(); }))
        return {QStringLiteral("the autostart entry was never read")};
    return shownState(w);
}

// What can change in the settings while the window is still unmade: a page
// chosen, a menu item renamed, a preset filled (the bookmark import).
void changeWhileHidden(MainWindowUnderTest& w, int page, bool renameMenu, bool fillPreset)
{
    if (renameMenu)
        w.grid().setMenuCaption(3, QStringLiteral("Re&named three"));
    if (fillPreset) {
        w.grid().setPresetCaption(3, 2, QStringLiteral("Imported"));
        w.grid().setPresetPath(3, 2, QDir::tempPath());
    }
    if (page)
        w.selectPage(page);
}

void putCaptions(FolderFixture& f)
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        f.put(KeyLayout::dataSection(), KeyLayout::menuCaptionKey(menu), QStringLiteral("Group %1").arg(menu));
        f.put(KeyLayout::presetSection(menu), KeyLayout::captionKey(menu, 0), QStringLiteral("First of %1").arg(menu));
        f.put(KeyLayout::presetSection(menu), KeyLayout::pathKey(menu, 0), QDir::tempPath());
    }
}
} // namespace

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
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QVERIFY(!w.isBuilt());
    w.bringForward();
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
    QCOMPARE(w.isBuilt(), shown); // a window that stays in the tray has no controls to make
    w.bringForward();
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
// looked for.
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
};

// Here the session bus is absent: a hidden start on X11 learns so and puts its
// icon into the X11 tray, and makes no controls for a window nobody has asked
// to see. Nothing of the bus tray is made, its menu neither.
void TestMainWindowTray::hiddenStartWithoutBusTakesX11TrayAndMakesNoControls()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    const QWidgetList before = QApplication::topLevelWidgets();
    ProbedFolder w(f.store, f.desktop);
    w.kinds = TrayHost::Trays::BusThenX11;
    w.start();
    QTRY_VERIFY(w.findChild<QSystemTrayIcon*>() && w.findChild<QSystemTrayIcon*>()->isVisible());

    auto* icon = w.findChild<QSystemTrayIcon*>();
    QCOMPARE(w.controlsAtFirstLook, 0);
    QVERIFY(w.isHidden());
    QVERIFY(!w.isBuilt());
    QVERIFY(!w.findChild<PresetButton*>(QStringLiteral("Command1a")));
    QCOMPARE(w.findChildren<QObject*>(QStringLiteral("TrayIcon")), QList<QObject*>{icon});
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(before.contains(top) || !qobject_cast<TrayPopup*>(top), "the bus tray's menu was made without a bus");
}

// A hidden start does not wait for the bus to say which tray takes the icon:
// start() returns at once, and a request to bring the window forward before the
// bus has answered (it answers only once the event loop runs) shows the window
// with its controls there and then. (An end of the program meanwhile:
// tst_mainwindow_exit.)
void TestMainWindowTray::hiddenStartShowsAtOnceWhileTheBusDecides()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest w(f.store, f.desktop);
    w.kinds = TrayHost::Trays::BusThenX11;
    w.start();
    QVERIFY(!w.isBuilt());
    QVERIFY(!w.centralWidget());
    w.bringForward();
    QVERIFY(w.isVisible());
    QVERIFY(w.isBuilt());
    QVERIFY(w.findChild<PresetButton*>(QStringLiteral("Command1a"))->isVisible());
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

// A hidden start makes the settings, the icon and what the tray menu shows, and
// nothing of the window: no controls, no menu bar, no layout. The tray menu
// shows every menu item and preset as ever. The first show makes the controls,
// and only the first.
void TestMainWindowTray::hiddenStartMakesOnlyWhatTheTrayNeeds()
{
    FolderFixture f;
    putCaptions(f);
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QVERIFY(!w.isBuilt());
    QVERIFY(!w.centralWidget());
    QVERIFY(w.findChildren<PresetButton*>().isEmpty());
    QVERIFY(!w.findChild<TitleStrip*>());
    QVERIFY(!w.findChild<QMenuBar*>());

    QStringList groups;
    QStringList firsts;
    auto popup = whenPopup([&](QMenu* menu) {
        for (int menu_ = 1; menu_ <= Preset::MenuCount; ++menu_) {
            auto* submenu = menu->findChild<QMenu*>(QStringLiteral("mnu%1b").arg(menu_));
            groups << submenu->title();
            firsts << submenu->actions().first()->text();
        }
        menu->close();
    });
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    QTRY_VERIFY(popup->seen);
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        QCOMPARE(groups.value(menu - 1), QStringLiteral("Group %1").arg(menu));
        QCOMPARE(firsts.value(menu - 1), QStringLiteral("First of %1").arg(menu));
    }
    QVERIFY(!w.isBuilt()); // the tray menu needs nothing of the window

    w.bringForward();
    const QPointer<PresetButton> first = w.findChild<PresetButton*>(QStringLiteral("Command1a"));
    QVERIFY(first);
    QCOMPARE(first->text(), QStringLiteral("First of 1"));
    w.hide();
    w.bringForward();
    QCOMPARE(w.findChild<PresetButton*>(QStringLiteral("Command1a")), first.data());
    QCOMPARE(w.findChildren<TitleStrip*>().size(), 1);
    QCOMPARE(w.findChildren<QMenuBar*>().size(), 1);
}

void TestMainWindowTray::firstShowAfterAHiddenStartIsAShownStart_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("page"); // chosen while hidden; 0: none
    QTest::addColumn<bool>("renameMenu");
    QTest::addColumn<bool>("fillPreset");
    QTest::newRow("tray click") << "tray click" << 0 << false << false;
    QTest::newRow("tray click, page 3 renamed") << "tray click" << 3 << true << false;
    QTest::newRow("tray menu's Configure, a preset filled") << "configure" << 0 << false << true;
    QTest::newRow("--show, page 3 renamed and filled") << "show" << 3 << true << true;
    QTest::newRow("a start's own request") << "start" << 0 << false << false;
    QTest::newRow("no tray comes, page 3 renamed") << "no tray" << 3 << true << false;
}

// Whichever way the window first comes up after a hidden start, it shows what a
// shown start shows, with the changes made meanwhile: the same controls in the
// same places, captions, fonts, names for a screen reader, menu entries, focus.
void TestMainWindowTray::firstShowAfterAHiddenStartIsAShownStart()
{
    QFETCH(QString, way);
    QFETCH(int, page);
    QFETCH(bool, renameMenu);
    QFETCH(bool, fillPreset);
    QStringList expected;
    {
        FolderFixture shown;
        putCaptions(shown);
        MainWindowUnderTest& w = shown.start();
        changeWhileHidden(w, page, renameMenu, fillPreset);
        QVERIFY(w.isVisible());
        expected = settledState(w);
    }

    FolderFixture f;
    putCaptions(f);
    // In the tray by the command line: the same settings as the shown start.
    MainWindowUnderTest& w = f.start(way != QLatin1String("no tray"), TrayHost::Trays::X11Only, true);
    changeWhileHidden(w, page, renameMenu, fillPreset);
    QVERIFY(w.isHidden());
    QVERIFY(!w.isBuilt());
    RemoteCommands commands(w);
    Command asked;
    if (way == QLatin1String("tray click")) {
        Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Trigger);
    } else if (way == QLatin1String("configure")) {
        auto popup = whenPopup([](QMenu* menu) { chooseEntry(menu, QStringLiteral("mnuConfig")); });
        Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(popup->seen);
    } else if (way == QLatin1String("show") || way == QLatin1String("start")) {
        asked.kind = way == QLatin1String("show") ? Command::Kind::Show : Command::Kind::Start;
        bool ok = false;
        commands.run(asked, &w, [&ok](const SingleInstance::Answer& answer) {
            ok = answer.status == SingleInstance::Answer::Status::Ok;
        });
        QVERIFY(ok);
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), MainWindowUnderTest::UnreachableGraceMs + 2000);
    QCOMPARE(settledState(w), expected);
}

void TestMainWindowTray::whatNeedsNoWindowLeavesItUnmade_data()
{
    QTest::addColumn<QString>("what");
    for (const char* what :
         {"open from outside", "a failed open's box", "quick open", "tray menu's preset", "tray menu's help"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

// What a hidden window is asked for that needs no window of its own is done
// without making its controls: a folder opened (and its failure told), the
// quick-open window, the tray menu and what it opens.
void TestMainWindowTray::whatNeedsNoWindowLeavesItUnmade()
{
    QFETCH(QString, what);
    FolderFixture f;
    putCaptions(f);
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    RemoteCommands commands(w);
    Command asked;
    std::optional<SingleInstance::Answer> answer;
    const auto told = [&answer](const SingleInstance::Answer& given) { answer = given; };
    if (what == QLatin1String("open from outside") || what == QLatin1String("a failed open's box")) {
        const bool fails = what != QLatin1String("open from outside");
        if (fails)
            f.desktop.nextResult = OpenResult::NotFound;
        asked.kind = Command::Kind::Open;
        asked.menu = 2;
        asked.failureInBox = fails;
        commands.run(asked, &w, told);
        QTRY_VERIFY(answer);
        QVERIFY(f.desktop.settle());
        QCOMPARE(f.desktop.opens.size(), 1);
        QCOMPARE(f.desktop.messages.size(), fails ? 1 : 0);
    } else if (what == QLatin1String("quick open")) {
        asked.kind = Command::Kind::Find;
        commands.run(asked, &w, told);
        QVERIFY(shownQuickOpen());
        shownQuickOpen()->close();
    } else {
        const bool help = what == QLatin1String("tray menu's help");
        auto popup = whenPopup([help](QMenu* menu) {
            if (help) {
                chooseEntry(menu, QStringLiteral("mnuHelp"));
            } else {
                menu->findChild<QAction*>(QStringLiteral("mnuButton4a"))->trigger();
                menu->close();
            }
        });
        Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(popup->seen);
        if (help) {
            QWidget* viewer = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("Frmhelp") && top->isVisible())
                    viewer = top;
            QVERIFY(viewer);
            viewer->close();
        } else {
            QVERIFY(f.desktop.settle());
            QCOMPARE(f.desktop.opens.size(), 1);
        }
    }
    QVERIFY(w.isHidden());
    QVERIFY(!w.isBuilt());
    QVERIFY(w.findChildren<PresetButton*>().isEmpty());
}

QTEST_MAIN(TestMainWindowTray)
#include "tst_mainwindow_tray.moc"
