// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "settings/presetgrid.h"
#include "shared/fakedesktop.h"
#include "shared/postedsofar.h"
#include "shared/systemmouse.h"
#include "shared/whenopen.h"
#include "tray/traymenuexport.h"
#include "tray/traypopup.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace
{
// Menus count from 1 and buttons from 0, and the button becomes a letter: entryName(2, 2) is
// "mnuButton2c" and entryName(4, 7) is "mnuButton4h".
QString entryName(int menu, int button) { return QStringLiteral("mnuButton") + Preset::suffix(menu, button); }

// findChild searches the whole tree below the popup, so one lookup serves the top entries and
// those inside the submenus. It gives null for an unknown name, and callers use the result
// unchecked.
QAction* entry(TrayPopup& popup, const QString& name) { return popup.findChild<QAction*>(name); }

// The entry's rectangle is in the menu's own coordinates, so action has to belong to the menu
// passed in: a submenu's entry is clicked through the submenu, not through the top menu.
void click(QMenu* menu, QAction* action, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(menu, button, {}, menu->actionGeometry(action).center());
}

// Pops the menu up, runs steps once it is on screen and returns once popupAt
// has: whether the menu came up.
bool runWhileOpen(TrayPopup& popup, const std::function<void()>& steps)
{
    // Registered before popupAt because the result is read as soon as popupAt returns; by then the
    // steps must have had their chance to run.
    const auto opened = whenPopup([&](QMenu* menu) {
        if (menu == popup.popupMenu())
            steps();
    });
    popup.popupAt(QPoint(40, 40));
    // seen alone would also accept some other popup, for which the steps were skipped; the name
    // ties the answer to the tray's own menu.
    return opened->seen && opened->name == popup.popupMenu()->objectName();
}

// The popup on an empty grid, with a spy on each of its three command signals.
struct SpiedPopup
{
    // The order of the members matters: open refers to desktop and window, popup to grid and open,
    // and the spies to popup. They are built from top to bottom and destroyed in reverse, so
    // nothing outlives what it refers to.
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup{grid, open};
    QSignalSpy help{&popup, &TrayPopup::helpRequested};
    QSignalSpy configure{&popup, &TrayPopup::configureRequested};
    QSignalSpy exit{&popup, &TrayPopup::exitRequested};
};
} // namespace

// Each test builds its own grid, fake desktop and popup, so no state passes from one to the next.
// Qt Test pairs a function ending in _data with the test of the same name and runs that test once
// per row.
class TestTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menuTreeIsLaidOut();
    void openingCopiesEveryCaption();
    void captionsAreCopiedAsTheyStand_data();
    void captionsAreCopiedAsTheyStand();
    void presetEntryOpensCurrentPath_data();
    void presetEntryOpensCurrentPath();
    void commandEntriesEmitTheirSignal_data();
    void commandEntriesEmitTheirSignal();
    void onlyLeftButtonChoosesAndBlankEntryIsChoosable();
    void entryActsOnAReleaseOverItself_data();
    void entryActsOnAReleaseOverItself();
    void dismissingChoosesNothing();
    void menuIsWithdrawnWhileShownOnlyWhereTheHostAsksEachTime_data();
    void menuIsWithdrawnWhileShownOnlyWhereTheHostAsksEachTime();
};

// Qt Test calls this once before the first test, so the substitutions are registered before a menu
// is built and measured.
void TestTray::initTestCase() { Fonts::registerSubstitutions(); }

// Looks at the tree as the constructor leaves it: the menu is never opened here, so the entries
// and their names must exist before any opening.
void TestTray::menuTreeIsLaidOut()
{
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup(grid, open);
    QMenu* menu = popup.popupMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuPopup"));
    // As a child of the popup the menu is deleted with it, and the lookups by name that start at
    // the popup can reach it.
    QCOMPARE(menu->parent(), &popup);

    const QList<QAction*> top = menu->actions();
    // One entry for each submenu plus the five in tail. A wrong count ends the test here, before
    // the indexing below could run past the list.
    QCOMPARE(top.size(), Preset::MenuCount + 5);
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        // Menu numbers start at 1 and list positions at 0, so menu 1 is top[0] and is named
        // "mnu1b".
        QMenu* submenu = top[m - 1]->menu();
        QVERIFY(submenu);
        QCOMPARE(submenu->objectName(), QStringLiteral("mnu%1b").arg(m));
        const QList<QAction*> entries = submenu->actions();
        QCOMPARE(entries.size(), Preset::ButtonCount);
        for (int b = 0; b < Preset::ButtonCount; ++b)
            QCOMPARE(entries[b]->objectName(), entryName(m, b));
    }
    struct Expected
    {
        const char* name;
        QString text;
        bool separator;
    };
    // The five entries after the submenus, in order. The blanks after "E&xit" are part of the
    // text: 5 characters and 51 spaces make 56, and a trimmed caption would fail.
    const Expected tail[] = {{"spacer2", {}, true},
                             {"mnuHelp", QStringLiteral("&Help"), false},
                             {"mnuConfig", QStringLiteral("&Configure"), false},
                             {"spacer1", {}, true},
                             {"mnuClose", QStringLiteral("E&xit") + QString(51, QLatin1Char(' ')), false}};
    for (int i = 0; i < 5; ++i) {
        QAction* action = top[Preset::MenuCount + i];
        QCOMPARE(action->objectName(), QLatin1String(tail[i].name));
        QCOMPARE(action->isSeparator(), tail[i].separator);
        // A separator is checked by name and kind alone; its text is not compared.
        if (!tail[i].separator)
            QCOMPARE(action->text(), tail[i].text);
    }
    // The search is recursive and so takes in the entries of every submenu. isVisible on an action
    // is its own setting, not whether it is on screen, so it holds though the menu is closed.
    for (QAction* action : popup.findChildren<QAction*>()) {
        QVERIFY2(action->isVisible() && action->isEnabled() && !action->isCheckable(),
                 qPrintable(action->objectName()));
    }
    QVERIFY(!menu->defaultAction());
}

// Every one of the 90 captions is taken from the grid each time the menu opens,
// including captions changed since the last opening.
void TestTray::openingCopiesEveryCaption()
{
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup(grid, open);
    // Every place gets a text of its own, so a caption copied to the wrong entry would be noticed.
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        grid.setMenuCaption(m, QStringLiteral("Menu %1").arg(m));
        for (int b = 0; b < Preset::ButtonCount; ++b)
            grid.setPresetCaption(m, b, QStringLiteral("Preset ") + Preset::suffix(m, b));
    }
    QMenu* menu = popup.popupMenu();
    // popup returns at once instead of waiting for a choice, and the menu emits aboutToShow on the
    // way. The texts stay in the entries after hiding, so they can be compared afterwards.
    menu->popup(QPoint(10, 10));
    QVERIFY(menu->isVisible());
    menu->hide();
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        QCOMPARE(popup.findChild<QMenu*>(QStringLiteral("mnu%1b").arg(m))->title(), QStringLiteral("Menu %1").arg(m));
        for (int b = 0; b < Preset::ButtonCount; ++b)
            QCOMPARE(entry(popup, entryName(m, b))->text(), QStringLiteral("Preset ") + Preset::suffix(m, b));
    }

    grid.setMenuCaption(7, QStringLiteral("Renamed"));
    grid.setPresetCaption(3, 4, QStringLiteral("New 3e"));
    // Changing the grid alone does not touch the menu: the old text stands until the next opening,
    // which shows that it is the opening that copies.
    QCOMPARE(entry(popup, QStringLiteral("mnuButton3e"))->text(), QStringLiteral("Preset 3e"));
    menu->popup(QPoint(10, 10));
    menu->hide();
    QCOMPARE(popup.findChild<QMenu*>(QStringLiteral("mnu7b"))->title(), QStringLiteral("Renamed"));
    QCOMPARE(entry(popup, QStringLiteral("mnuButton3e"))->text(), QStringLiteral("New 3e"));
}

void TestTray::captionsAreCopiedAsTheyStand_data()
{
    QTest::addColumn<QString>("caption");
    // What the menu should hold. It differs from the caption only in the two rows whose text is
    // longer than TextFit::MostDrawn.
    QTest::addColumn<QString>("shown");
    const auto same = [](const char* name, const QString& caption) { QTest::newRow(name) << caption << caption; };
    same("spaces kept", QStringLiteral("  two  spaces  "));
    same("access key", QStringLiteral("&Documents"));
    // Ampersands are neither doubled nor removed on the way from the grid to the menu.
    same("ampersands", QStringLiteral("R&&D & &more&"));
    same("empty", QString());
    same("only blanks", QStringLiteral("   "));
    // A caption that is only a dash must remain an ordinary entry; the test checks that it has not
    // become a separator.
    same("dash", QStringLiteral("-"));
    same("non-latin", QStringLiteral("Фото / 写真"));
    // A caption edited into the file by hand, longer than any menu can show:
    // one letter under 200,000 marks is one narrow glyph, which a menu would lay
    // out whole at every opening.
    QString marks = QStringLiteral("a");
    // Each turn adds two marks of one QChar each, so the string is 1 + 2 * 100,000 = 200,001 long.
    // The cut can fall between any two of them without splitting a character.
    for (int i = 0; i < 100000; ++i)
        marks += QStringLiteral("\u0301\u0316");
    QTest::newRow("longer than a menu shows") << marks << marks.left(TextFit::MostDrawn);
    // The folder sign takes two QChars, at positions MostDrawn - 1 and MostDrawn. Cutting at
    // MostDrawn would keep only its first half, so the text shown must end one earlier, with the
    // last x.
    const QString before = QString(TextFit::MostDrawn - 1, QLatin1Char('x'));
    QTest::newRow("cut before a surrogate pair") << before + QStringLiteral("\U0001F4C1 and more") << before;
}

void TestTray::captionsAreCopiedAsTheyStand()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup(grid, open);
    grid.setMenuCaption(4, QStringLiteral("old"));
    grid.setPresetCaption(4, 7, QStringLiteral("old"));
    // Emitting the signal runs the copying without putting a window on screen. This first round
    // leaves "old" in the menu; without it the row with an empty caption could pass though nothing
    // had been copied.
    Q_EMIT popup.popupMenu()->aboutToShow();
    grid.setMenuCaption(4, caption);
    grid.setPresetCaption(4, 7, caption);
    Q_EMIT popup.popupMenu()->aboutToShow();
    QAction* preset = entry(popup, QStringLiteral("mnuButton4h"));
    QCOMPARE(popup.findChild<QMenu*>(QStringLiteral("mnu4b"))->title(), shown);
    QCOMPARE(preset->text(), shown);
    QVERIFY(!preset->isSeparator());
    // Only the menu's copy is shortened; the grid keeps the whole caption.
    QCOMPARE(grid.presetCaption(4, 7), caption);
}

void TestTray::presetEntryOpensCurrentPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("opened") << QStringLiteral("/home/user/My Files ") << OpenResult::Opened << false;
    QTest::newRow("failed") << QStringLiteral("/gone") << OpenResult::NotFound << true;
    // An empty path is still handed to the desktop, and whether a message follows depends on the
    // result alone, as the next row shows with the same path and the opposite outcome.
    QTest::newRow("empty path, shell fails") << QString() << OpenResult::NotFound << true;
    QTest::newRow("empty path, shell succeeds") << QString() << OpenResult::Opened << false;
}

// The path is read when the entry is chosen, so a path set after the menu last
// opened is the one opened.
void TestTray::presetEntryOpensCurrentPath()
{
    QFETCH(QString, path);
    QFETCH(OpenResult, result);
    QFETCH(bool, message);
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    desktop.nextResult = result;
    TrayPopup popup(grid, open);
    // The earlier path and the neighbour's each differ from the one expected, so a path remembered
    // from the opening or taken from the wrong button shows up in the target.
    grid.setPresetPath(2, 2, QStringLiteral("/earlier"));
    Q_EMIT popup.popupMenu()->aboutToShow();
    grid.setPresetPath(2, 2, path);
    grid.setPresetPath(2, 1, QStringLiteral("/neighbour"));

    // trigger chooses the entry directly, with no menu open and no mouse involved.
    entry(popup, QStringLiteral("mnuButton2c"))->trigger();

    QVERIFY(desktop.settle());
    QCOMPARE(desktop.opens.size(), 1);
    QCOMPARE(desktop.opens[0].target, path);
    QCOMPARE(desktop.messages.size(), message ? 1 : 0);
    if (message) {
        // The program's window owns the box, hidden as it is: the menu's own
        // window is never on the screen, and a box of no window is one of its own.
        QCOMPARE(desktop.messages[0].owner.data(), &window);
        QCOMPARE(desktop.messages[0].text, QStringLiteral("Error executing command."));
    }
}

void TestTray::commandEntriesEmitTheirSignal_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("signal"); // 0 help, 1 configure, 2 exit
    QTest::newRow("mnuHelp") << QStringLiteral("mnuHelp") << 0;
    QTest::newRow("mnuConfig") << QStringLiteral("mnuConfig") << 1;
    QTest::newRow("mnuClose") << QStringLiteral("mnuClose") << 2;
}

// Chosen with the mouse from the popped-up menu: the signal has been emitted by
// the time popupAt returns, and no other entry acted.
void TestTray::commandEntriesEmitTheirSignal()
{
    QFETCH(QString, name);
    QFETCH(int, signal);
    SpiedPopup s;

    QVERIFY(runWhileOpen(s.popup, [&] { click(s.popup.popupMenu(), entry(s.popup, name)); }));

    // All three spies are compared in each row, so a wrong signal fails the test as surely as a
    // missing or repeated one.
    QCOMPARE(s.help.size(), signal == 0 ? 1 : 0);
    QCOMPARE(s.configure.size(), signal == 1 ? 1 : 0);
    QCOMPARE(s.exit.size(), signal == 2 ? 1 : 0);
    QVERIFY(s.desktop.opens.isEmpty());
    QVERIFY(!s.popup.popupMenu()->isVisible());
    QVERIFY(!s.popup.isVisible());
}

// A right (or middle) click on an entry leaves the menu open and chooses nothing;
// the left button then chooses the entry even though its caption is blank.
void TestTray::onlyLeftButtonChoosesAndBlankEntryIsChoosable()
{
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup(grid, open);
    grid.setPresetPath(2, 2, QStringLiteral("/data/two c"));
    QSignalSpy help(&popup, &TrayPopup::helpRequested);
    // These start at values that fail the checks below, so steps that never ran or stopped early
    // cannot pass. The checks stay outside the lambda because QVERIFY returns only from the
    // function it stands in.
    qsizetype opensAfterOtherButtons = -1;
    bool openAfterOtherButtons = false;
    bool helpAfterRightClick = true;
    bool submenuOpened = false;

    QVERIFY(runWhileOpen(popup, [&] {
        QMenu* top = popup.popupMenu();
        click(top, entry(popup, QStringLiteral("mnuHelp")), Qt::RightButton);
        // True if the right click did either thing it must not: emit the signal or close the menu.
        helpAfterRightClick = !help.isEmpty() || !top->isVisible();

        auto* submenu = popup.findChild<QMenu*>(QStringLiteral("mnu2b"));
        click(top, submenu->menuAction());
        // The submenu may not be on screen as soon as the click returns, and the clicks below need
        // its entries laid out.
        submenuOpened = QTest::qWaitFor([&] { return submenu->isVisible(); }, 2000);
        if (!submenuOpened)
            return;
        QAction* blank = entry(popup, QStringLiteral("mnuButton2c"));
        click(submenu, blank, Qt::RightButton);
        click(submenu, blank, Qt::MiddleButton);
        // Taken before the left click. An open that another button had left for a later turn would
        // still be caught, as the final count must be exactly 1.
        opensAfterOtherButtons = desktop.opens.size();
        openAfterOtherButtons = submenu->isVisible();
        click(submenu, blank);
    }));

    QVERIFY(!helpAfterRightClick);
    QVERIFY(submenuOpened);
    QCOMPARE(opensAfterOtherButtons, 0);
    QVERIFY(openAfterOtherButtons);
    QCOMPARE(entry(popup, QStringLiteral("mnuButton2c"))->text(), QString());
    QCOMPARE(desktop.opens.size(), 1);
    QCOMPARE(desktop.opens[0].target, QStringLiteral("/data/two c"));
    QVERIFY(help.isEmpty());
}

void TestTray::entryActsOnAReleaseOverItself_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("opens");
    QTest::newRow("click") << QStringLiteral("click") << 1;
    // The second press and release of a double click must not open the folder again.
    QTest::newRow("double click") << QStringLiteral("double click") << 1;
    QTest::newRow("pressed here, released on the next entry") << QStringLiteral("other entry") << 0;
    QTest::newRow("pressed here, released off the menu") << QStringLiteral("off the menu") << 0;
}

// Like a push button, an entry acts on a release over it of the press made on it.
void TestTray::entryActsOnAReleaseOverItself()
{
    QFETCH(QString, gesture);
    QFETCH(int, opens);
    PresetGrid grid;
    FakeDesktop desktop;
    QWidget window; // the program's window, hidden
    FolderOpen open{desktop, &window};
    TrayPopup popup(grid, open);
    grid.setPresetPath(2, 2, QStringLiteral("/data/two c"));
    // The neighbour has a path too, so a release that wrongly chose it would be counted as an
    // open.
    grid.setPresetPath(2, 3, QStringLiteral("/data/two d"));
    bool submenuOpened = false;
    bool settled = false;

    QVERIFY(runWhileOpen(popup, [&] {
        QMenu* top = popup.popupMenu();
        auto* submenu = popup.findChild<QMenu*>(QStringLiteral("mnu2b"));
        click(top, submenu->menuAction());
        submenuOpened = QTest::qWaitFor([&] { return submenu->isVisible(); }, 2000);
        if (!submenuOpened)
            return;
        const QPoint here = submenu->actionGeometry(entry(popup, QStringLiteral("mnuButton2c"))).center();
        const QPoint next = submenu->actionGeometry(entry(popup, QStringLiteral("mnuButton2d"))).center();
        if (gesture == QLatin1String("click")) {
            systemMouse(QTest::MouseClick, submenu, Qt::LeftButton, here);
        } else if (gesture == QLatin1String("double click")) {
            systemMouse(QTest::MouseDClick, submenu, Qt::LeftButton, here);
        } else {
            // Positions are relative to the submenu, so y = -60 lies 60 pixels above its top edge.
            const QPoint to = gesture == QLatin1String("other entry") ? next : QPoint(here.x(), -60);
            systemMouse(QTest::MousePress, submenu, Qt::LeftButton, here);
            // The pointer moves with the button held before it is released, as a real mouse would,
            // so the menu can follow it away from the pressed entry.
            systemMouse(QTest::MouseMove, submenu, Qt::LeftButton, to);
            systemMouse(QTest::MouseRelease, submenu, Qt::LeftButton, to);
        }
        // The menu handles each event before systemMouse returns; what an entry
        // left for a later turn has run once the calls posted so far have.
        settled = postedSoFarHaveRun();
        // A gesture that chooses nothing leaves the menus open, and popupAt would not return.
        // Submenu and top menu are separate popups, so this closes whichever is active until none
        // is left.
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
    }));

    QVERIFY(submenuOpened);
    QVERIFY(settled);
    QCOMPARE(desktop.opens.size(), opens);
    if (opens)
        QCOMPARE(desktop.opens[0].target, QStringLiteral("/data/two c"));
}

void TestTray::dismissingChoosesNothing()
{
    SpiedPopup s;

    // Escape closes the menu, which lets popupAt and so runWhileOpen return.
    QVERIFY(runWhileOpen(s.popup, [&] { QTest::keyClick(s.popup.popupMenu(), Qt::Key_Escape); }));

    QVERIFY(!s.popup.popupMenu()->isVisible());
    QVERIFY(s.help.isEmpty() && s.configure.isEmpty() && s.exit.isEmpty());
    QVERIFY(s.desktop.opens.isEmpty());
}

void TestTray::menuIsWithdrawnWhileShownOnlyWhereTheHostAsksEachTime_data()
{
    // A list of names separated by colons. One matching name is enough, whatever its case, but it
    // must match whole: "sway:KDE" and "kde" give true, "KDEish" and an empty string give false.
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("withdrawn");
    QTest::newRow("GNOME") << QStringLiteral("GNOME") << false;
    QTest::newRow("Ubuntu") << QStringLiteral("ubuntu:GNOME") << false;
    QTest::newRow("unknown desktop") << QString() << false;
    QTest::newRow("Plasma") << QStringLiteral("KDE") << true;
    QTest::newRow("Plasma, lower case") << QStringLiteral("kde") << true;
    QTest::newRow("in a list") << QStringLiteral("sway:KDE") << true;
    QTest::newRow("Xfce") << QStringLiteral("XFCE") << true;
    QTest::newRow("sway") << QStringLiteral("sway") << false;
    QTest::newRow("not a substring") << QStringLiteral("KDEish") << false;
}

void TestTray::menuIsWithdrawnWhileShownOnlyWhereTheHostAsksEachTime()
{
    QFETCH(QString, desktop);
    QFETCH(bool, withdrawn);
    // The desktop is passed in as text, so the outcome does not depend on the session the tests
    // run in.
    QCOMPARE(TrayMenuExport::withdrawnWhileShown(desktop), withdrawn);
}

// Creates a full QApplication before the tests run, which the widgets and menus here need.
QTEST_MAIN(TestTray)
#include "tst_tray.moc"
