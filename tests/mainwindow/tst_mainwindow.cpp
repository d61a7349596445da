// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "mainwindow/titlestrip.h"
#include "settings/inicodec.h"
#include "shared/palettes.h"
#include "shared/whenopen.h"
#include "widgets/presetbutton.h"
#include "windowchecks.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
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
#include <QToolTip>
#include <QWindow>

namespace
{
// Collects the help viewer windows now open, found among the application's top-level widgets by
// object name. A closed viewer is no longer visible, so it is not counted even while its deletion
// is still pending.
QList<QWidget*> helpViewers()
{
    QList<QWidget*> open;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("Frmhelp") && top->isVisible())
            open.append(top);
    return open;
}
} // namespace

// Runs the main window through its public behaviour: start-up, saving, captions, menus, tooltips,
// screen reader names, colours and dialogs. Most tests build a FolderFixture, put stored values
// into it, call start() and then look controls up by object name; values must be put before
// start(), which reads the store. Tests that open a dialog or popup register a whenModal or
// whenPopup callback before the action that opens it, and check what it recorded afterwards. A
// slot ending in _data supplies the rows for the slot of the same name. The tests share no
// fixture, but the application palette and the tooltip are global, so tests that change them put
// them back.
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
    void captionsKeptExactly();
    void oversizedAndControlCaptionsStart();
    void titleStripDrawsAccessKeys_data();
    void titleStripDrawsAccessKeys();
    void titleAndButtonsInTheLayoutFonts();
    void titleReadsOnLightAndDarkColourSchemes();
    void tooltips();
    void presetButtonsAreNamedForScreenReaders();
    void pagesAreNamedForScreenReaders();
    void longCaptionShowsItsStartAndIsReadWhole_data();
    void longCaptionShowsItsStartAndIsReadWhole();
    void selectPage();
    void settingsMenuCopiesCaptionsWhenOpened();
    void menuEntriesActOnTheirOwnMenu_data();
    void menuEntriesActOnTheirOwnMenu();
    void restartShowsPageOneAndEveryPreset();
    void helpViewerIsOneModelessWindow();
    void dialogsAreModalAndOwnedByTheWindow_data();
    void dialogsAreModalAndOwnedByTheWindow();
    void helpViewerTakesNoInputWhileADialogIsOpen();
};

// Qt Test calls this once before the first test, so the font substitutions are in place before any
// window is built.
void TestMainWindow::initTestCase() { Fonts::registerSubstitutions(); }

// Called after each test and each data row, also when a check has failed and returned early, so a
// dialog left open cannot block input to the next test's window.
void TestMainWindow::cleanup()
{
    // Closing one modal dialog can uncover another below it, so the active one is asked for again
    // each time. The loop relies on each dialog accepting its close.
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

// With nothing stored, menu captions fall back to "Untitled" while preset captions stay empty. The
// test then follows the first close request, which hides the window and writes the captions.
void TestMainWindow::firstStartOnEmptyStore()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();

    for (int menu = 1; menu <= 10; ++menu)
        QCOMPARE(f.action(QStringLiteral("mnu%1").arg(menu))->text(), QStringLiteral("Untitled"));
    // The title strip shows the caption of the page that is up, here page 1, so it has the same
    // fallback text.
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("Untitled"));
    for (PresetButton* button : w.findChildren<PresetButton*>())
        QCOMPARE(button->text(), QString());
    QVERIFY(w.isVisible());
    QVERIFY(!f.action(QStringLiteral("mnuHide"))->isChecked());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel"));
    // The fallback captions must live in memory only: merely starting writes nothing to the store.
    QVERIFY(f.store.saves.isEmpty());

    // A false result here goes with a window that is hidden instead of closed: the program stays
    // reachable through its tray icon, which is checked next.
    QVERIFY(!closeBox(w));
    QVERIFY(w.isHidden());
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());

    // The first close request writes the ten menu captions and nothing else.
    QCOMPARE(f.store.saves.size(), 10);
    // The saves are made in menu order, so menu 1 is at index 0 and menu 10 at index 9.
    for (int menu = 1; menu <= 10; ++menu) {
        QCOMPARE(f.store.saves[menu - 1].section, KeyLayout::dataSection());
        QCOMPARE(f.store.saves[menu - 1].key, menuKey(menu));
    }
    // Each of the ten saves has to name the same application.
    QCOMPARE(f.store.applications, QStringList(10, KeyLayout::application()));
    // Parses the raw bytes of the file, so the check covers what was really written. One section
    // with ten keys means that no preset section and no form state slipped in.
    const IniCodec::Document file = IniCodec::parse(f.config.fileBytes());
    QCOMPARE(file.keys(), QStringList{KeyLayout::dataSection()});
    QCOMPARE(file[KeyLayout::dataSection()].size(), 10);
    for (int menu = 1; menu <= 10; ++menu)
        QCOMPARE(file[KeyLayout::dataSection()].value(menuKey(menu)), QStringLiteral("Untitled"));
}

// Pins the number and order of the start-up reads: 10 menu captions, then 8 captions and 8 paths
// for each of 10 pages, then the form state, so 10 + 10 * 16 + 1 = 171.
void TestMainWindow::startUpReadsEveryKeyOnce()
{
    FolderFixture f;
    f.start();
    const QList<RecordingStore::Call>& reads = f.store.reads;
    QCOMPARE(reads.size(), 171);
    // Writes a read as section/key; the first one becomes "Data/Menu 01", with the menu number in
    // two digits.
    auto at = [&](int i) { return reads[i].section + QLatin1Char('/') + reads[i].key; };
    QCOMPARE(at(0), QStringLiteral("Data/Menu 01"));
    QCOMPARE(at(9), QStringLiteral("Data/Menu 10"));
    // Page 1 takes reads 10 to 25: its captions at 10 to 17, then its paths from 18.
    QCOMPARE(at(10), KeyLayout::presetSection(1) + u'/' + KeyLayout::captionKey(1, 0));
    QCOMPARE(at(17), KeyLayout::presetSection(1) + u'/' + KeyLayout::captionKey(1, 7));
    QCOMPARE(at(18), KeyLayout::presetSection(1) + u'/' + KeyLayout::pathKey(1, 0));
    // A page's block starts at 10 + 16 * (page - 1), so page 10 starts at 154. Its paths start 8
    // further on, at 162, and the last of them is read 169.
    QCOMPARE(at(154), KeyLayout::presetSection(10) + u'/' + KeyLayout::captionKey(10, 0));
    QCOMPARE(at(169), KeyLayout::presetSection(10) + u'/' + KeyLayout::pathKey(10, 7));
    QCOMPARE(at(170), QStringLiteral("Data/Form State")); // read last
}

void TestMainWindow::frameIsFixedAndNothingClipped()
{
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    // Position and size are settled with the window system, so they are compared only after the
    // window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // geometry() leaves out the window decoration, and the central widget's position adds the menu
    // bar's height, so the sum is the place of the window body on the screen.
    QCOMPARE(w.geometry().topLeft() + w.centralWidget()->pos(), QPoint(25, 131)); // below the menu bar
    QCOMPARE(w.centralWidget()->size(), QSize(169, 293));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // The body keeps its 293 pixels whatever height the style gives the menu bar; the bar's height
    // is added on top.
    QCOMPARE(w.size().height(), 293 + w.menuBar()->height());
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);

    // Every control lies inside its container.
    for (QWidget* child : w.centralWidget()->findChildren<QWidget*>()) {
        // A child's geometry is in its parent's coordinates, so it is compared with the direct
        // parent's own rectangle and not with the window's. This also covers controls nested
        // inside a page.
        const QRect room = child->parentWidget()->rect();
        QVERIFY2(room.contains(child->geometry()), qPrintable(child->objectName()));
    }
    // The buttons of a page stand in one column, top to bottom, without overlap.
    for (int menu : {1, 10}) {
        // Filled in at the end of each round; the first button has nothing above it to be compared
        // with.
        QRect previous;
        for (int b = 0; b < 8; ++b) {
            const QRect r = f.find<PresetButton>(QStringLiteral("Command") + Preset::suffix(menu, b))->geometry();
            QCOMPARE(r.size(), QSize(165, 29));
            if (b > 0) {
                QCOMPARE(r.left(), previous.left());
                // QRect::bottom() is the last row inside the rectangle. A 29 pixel button at top 0
                // has bottom 28, so the next may start at 29: buttons may touch but not share a
                // row.
                QVERIFY(r.top() > previous.bottom());
            }
            previous = r;
        }
    }
    const QWidget* bar = f.find<QWidget>(QStringLiteral("PicHidehelp"));
    // The bar must end on the last row of the body, which is row 292 for a height of 293.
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
    // The available area leaves out space reserved by panels and docks, where a window would be
    // partly covered.
    const QRect area = w.screen()->availableGeometry();
    // Unlike geometry(), this includes the decoration, whose size is known only once the window
    // system has shown the window. That is why the exposure is awaited first.
    const QRect frame = w.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
    const QPoint body = w.geometry().topLeft() + w.centralWidget()->pos();
    // Only the vertical place may give way to a small screen; the left edge stays as laid out.
    QCOMPARE(body.x(), 25);
    // Where the frame would be with the body at its laid out height. If the body was moved up to
    // 100, the frame is shifted down by 131 - 100 = 31.
    const QRect laidOut = frame.translated(0, 131 - body.y());
    // If that place would have fitted, the window has no reason to be elsewhere. Otherwise it must
    // have moved by the least amount, which leaves its lower edge exactly on the area's lower
    // edge.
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
    // Maximises a window and tells whether it came back to its old state and geometry. It needs a
    // window already shown, as windowHandle() is null before the native window exists.
    const auto maximise = [](QWidget& window) {
        const QRect before = window.geometry();
        // The spy must be there before the request, or the first state change could be missed.
        QSignalSpy states(window.windowHandle(), &QWindow::windowStateChanged);
        window.windowHandle()->setWindowStates(Qt::WindowMaximized); // what the decoration's button does
        // Asked for, then told by the window system: maximised, and then put back.
        return QTest::qWaitFor([&] { return states.size() >= 2; }) &&
               QTest::qWaitFor([&] { return !window.isMaximized() && window.geometry() == before; });
    };
    QVERIFY(maximise(w));

    bool dialogPutBack = false;
    // The callback runs while the dialog is open and has to close it, since the mouse click below
    // returns only after the dialog has finished.
    auto dialog = whenModal([&](QDialog* d) {
        dialogPutBack = maximise(*d);
        d->close();
    });
    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1a")), Qt::RightButton);
    QVERIFY(dialog->seen);
    QVERIFY(dialogPutBack);
}

// Works without the fixture because it needs a store of its own that cannot be written. Changes
// must still hold in memory, and the window must still tick, hide and answer.
void TestMainWindow::failedSavesLeaveTheWindowWorking()
{
    // A store below a regular file can never be written.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    // Opening for writing creates the empty file that then stands where the store's folder should
    // be.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    IniSettingsStore store(blocker.fileName());
    FakeDesktop desktop;
    // Declared after the store and the desktop it is given, so it is destroyed before them.
    MainWindowUnderTest w(store, desktop);
    w.start();
    w.grid().setMenuCaption(1, QStringLiteral("Kept in memory"));

    // Ticking this entry saves at once, so this is the first save to fail; the tick must stay all
    // the same.
    w.findChild<QAction*>(QStringLiteral("mnuHide"))->trigger();
    QVERIFY(w.findChild<QAction*>(QStringLiteral("mnuHide"))->isChecked());
    QVERIFY(!closeBox(w));
    QVERIFY(w.isHidden());
    QCOMPARE(w.grid().menuCaption(1), QStringLiteral("Kept in memory"));
    QVERIFY(desktop.messages.isEmpty());
}

// Just the exact text "1" starts the window hidden. The rows " 1" and "01" show that the stored
// value is compared as text and not read as a number.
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
    // Here the stored column is not used: the row stands for a key that does not exist, as opposed
    // to the "empty" row, whose key holds an empty text.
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
    // A window that starts hidden is not built until it is first shown, so this has to be checked
    // before bringForward().
    QCOMPARE(w.isBuilt(), !hidden);
    w.bringForward(); // the flag shows in the menu the first show makes
    QCOMPARE(f.action(QStringLiteral("mnuHide"))->isChecked(), hidden);
    // The tray icon is there in both cases; for a hidden start it is the way to reach the program.
    QVERIFY(w.findChild<QSystemTrayIcon*>()->isVisible());
    // Neither reading an odd value nor showing the window may write the form state back.
    QVERIFY(f.store.saves.isEmpty());
}

// Each toggle writes the form state without waiting for the window to close: "1" for ticked, "2"
// for unticked. The setting concerns the next start, so the visible window stays as it is.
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

// Captions must survive loading, showing and saving unchanged, blanks and ampersands included. The
// one exception is an empty menu caption, which is replaced by "Untitled".
void TestMainWindow::captionsKeptExactly()
{
    FolderFixture f;
    // Blanks are not the same as empty: this caption is kept and does not turn into "Untitled".
    f.put(KeyLayout::dataSection(), menuKey(1), QStringLiteral("   "));
    f.put(KeyLayout::dataSection(), menuKey(2), QString());
    f.put(KeyLayout::dataSection(), menuKey(3), QStringLiteral(" Work & Play "));
    // An empty preset caption has no fallback text, and it does not make the window drop the path
    // stored beside it.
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
    // Closing writes the captions as held in memory, so the blanks come back exactly, while the
    // empty caption of menu 2 is now stored as "Untitled".
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(1)), QStringLiteral("   "));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(2)), QStringLiteral("Untitled"));
    QCOMPARE(f.config.stored(KeyLayout::dataSection(), menuKey(3)), QStringLiteral(" Work & Play "));
}

// Captions far longer than any control, or full of control characters, must neither be altered in
// memory nor upset the drawing or the window's size.
void TestMainWindow::oversizedAndControlCaptionsStart()
{
    FolderFixture f;
    const QString huge = QString(10000, QLatin1Char('W'));
    // A tab, both line break characters, two more control characters and an ampersand with nothing
    // after it to mark.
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
    // Each round adds two combining marks, giving 200,000 marks after the one letter, with hardly
    // any width. A limit based on width alone would therefore never cut this caption.
    for (int i = 0; i < 100000; ++i)
        marks += QStringLiteral("\u0301\u0316");
    w.grid().setMenuCaption(3, marks);
    w.grid().setPresetCaption(3, 0, marks);
    // The title strip follows the current page, so page 3 has to be up before its caption can be
    // checked there.
    w.selectPage(3);
    QCOMPARE(f.find<PresetButton>(QStringLiteral("Command3a"))->text(), marks);
    // text() keeps the whole caption, while shownText(), the part that is drawn, is limited in
    // characters.
    QVERIFY(f.find<PresetButton>(QStringLiteral("Command3a"))->shownText().size() <= TextFit::MostDrawn);
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), marks);
    // The same split in the title: the strip's caption() is whole, but its inner label is given
    // just the bounded start. The menu entry below is cut in the same way.
    QCOMPARE(f.find<QLabel>(QStringLiteral("LblMenus"))->text(), marks.left(TextFit::MostDrawn));
    QCOMPARE(f.action(QStringLiteral("mnu3"))->text(), marks.left(TextFit::MostDrawn));
    // Brings up the page whose caption holds the control characters, so that the title strip has
    // to paint them as well.
    w.selectPage(2);
    w.grab();
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), control);
    // The window keeps its size whatever it shows.
    QCOMPARE(w.centralWidget()->size(), QSize(169, 293));
}

// One ampersand underlines the character after it, two stand for a drawn ampersand, and one at the
// very end is dropped.
void TestMainWindow::titleStripDrawsAccessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("html"); // what it draws, as rich text
    QTest::newRow("plain") << QStringLiteral("Work") << QStringLiteral("Work");
    QTest::newRow("access key") << QStringLiteral("&Work") << QStringLiteral("<u>W</u>ork");
    QTest::newRow("double") << QStringLiteral("A&&B") << QStringLiteral("A&amp;B");
    // Read from the left: the first two ampersands make one drawn ampersand, and the third
    // underlines the x.
    QTest::newRow("triple") << QStringLiteral("&&&x") << QStringLiteral("&amp;<u>x</u>");
    QTest::newRow("trailing") << QStringLiteral("x&") << QStringLiteral("x");
    // Markup in a caption is plain text to the strip, so the expected side has to escape it.
    QTest::newRow("markup") << QStringLiteral("<i>x</i>") << QStringLiteral("&lt;i&gt;x&lt;/i&gt;");
    // Rich text folds a run of ordinary blanks into one, so the expected side uses no-break spaces
    // to keep the width.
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
    // Font, palette, alignment and size are copied from the strip's label, so that any difference
    // between the two pictures can only come from how the text is drawn.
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
    // QFontInfo reports the font really in use after matching, where font() would just repeat the
    // family asked for.
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(title->font().pointSizeF(), 8.25);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The last button of the last page, on a page that is not shown.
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
    // The guard restores the palette even when a failed check returns early. It is declared before
    // the fixture, so it runs after the window has been destroyed.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(Palettes::light());
    FolderFixture f;
    f.start();
    auto* strip = f.find<TitleStrip>(QStringLiteral("Frame1"));
    const QLabel* caption = strip->findChild<QLabel*>(QStringLiteral("LblMenus"));
    // Measures the colours on a picture of the strip, so the test judges what is drawn and not
    // just what the palette claims.
    const auto ink = [&] { return Palettes::inkIn(strip->grab().toImage(), caption->geometry()); };

    const Palettes::Ink light = ink();
    QCOMPARE(light.background, Palettes::light().color(QPalette::Window));
    QVERIFY2(light.contrast >= Colours::TextContrast, qPrintable(QString::number(light.contrast)));
    QCOMPARE(caption->palette().color(QPalette::WindowText), Colours::blue());

    QApplication::setPalette(Palettes::dark()); // reaches the widgets from the event loop
    // The new palette arrives through events, so measuring straight away could still see the light
    // scheme.
    QTRY_COMPARE(strip->palette().color(QPalette::Window), Palettes::dark().color(QPalette::Window));
    const Palettes::Ink dark = ink();
    QCOMPARE(dark.background, Palettes::dark().color(QPalette::Window));
    QVERIFY2(
        dark.contrast >= Colours::TextContrast,
        qPrintable(QStringLiteral("%1 on %2: %3").arg(dark.ink.name(), dark.background.name()).arg(dark.contrast)));
    const QColor drawn = caption->palette().color(QPalette::WindowText);
    // The same hue with more lightness: the colour is still the layout's blue, merely raised until
    // it reads on the dark background.
    QCOMPARE(drawn.hslHue(), Colours::blue().hslHue());
    QVERIFY(drawn.lightness() > Colours::blue().lightness());

    QApplication::setPalette(Palettes::light());
    // Going back must give the exact layout blue again, so the lighter shade may not become the
    // starting point for the next change.
    QTRY_COMPARE(caption->palette().color(QPalette::WindowText), Colours::blue());
}

void TestMainWindow::tooltips()
{
    FolderFixture f;
    f.start();
    const QString hint = QStringLiteral("Click to Open Folder / Right-click to Select Folder");
    for (int menu = 1; menu <= 10; ++menu) {
        for (int button = 0; button < 8; ++button) {
            const QString name = QStringLiteral("Command") + Preset::suffix(menu, button);
            // On page 1 the last three buttons, 1f to 1h, have no tooltip; the other 77 share the
            // same hint.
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
    // A caption of blanks alone shows nothing on the button, so it has to be named like an empty
    // one.
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 2), QStringLiteral("   "));
    MainWindowUnderTest& w = f.start();
    // Gives the accessible name of a button. If there is no accessible object, or its role is not
    // that of a button, the result is empty and the comparison fails, so the role is checked too.
    const auto name = [&f](int menu, int button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(
            f.find<PresetButton>(QStringLiteral("Command") + Preset::suffix(menu, button)));
        return accessible && accessible->role() == QAccessible::Button ? accessible->text(QAccessible::Name)
                                                                       : QString();
    };
    QCOMPARE(name(1, 0), QStringLiteral("Empty preset 1a"));
    // The name is what is seen: the doubled ampersand becomes one and the access key mark
    // disappears.
    QCOMPARE(name(1, 1), QStringLiteral("Work & Play"));
    QCOMPARE(name(1, 2), QStringLiteral("Empty preset 1c")); // blank as drawn
    // Buttons are counted from 0 and lettered from a, so button 7 of page 10 is 10h.
    QCOMPARE(name(10, 7), QStringLiteral("Empty preset 10h"));

    // The name follows later changes in both directions, without a restart.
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
    // Looks the page up by its frame, which works for pages 2 and 10 although page 1 is the one
    // shown.
    const auto name = [&f](int menu) {
        return QAccessible::queryAccessibleInterface(f.find<QFrame>(QStringLiteral("Pic%1").arg(menu)))
            ->text(QAccessible::Name);
    };
    QCOMPARE(name(2), QStringLiteral("Music & Films"));
    // An emptied caption leaves nothing to read, so the page falls back to its number.
    w.grid().setMenuCaption(2, QString());
    QCOMPARE(name(2), QStringLiteral("Menu item 2"));
    w.grid().setMenuCaption(10, QStringLiteral("Work"));
    QCOMPARE(name(10), QStringLiteral("Work"));
}

void TestMainWindow::longCaptionShowsItsStartAndIsReadWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("button"); // on page 1: 0..4 with the layout's tooltip, 5..7 without
    const QString longOne = QStringLiteral("/home/someone/Projects and a range of older work");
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
    // The button number picks the letter: 6 gives Command1g.
    auto* preset = f.find<PresetButton>(QStringLiteral("Command1") + QChar(u'a' + button));
    // Dropping each ampersand gives the text as read, which is enough here because no row has a
    // doubled one.
    const QString plain = QString(caption).remove(QLatin1Char('&'));
    const QString shown = preset->shownText();
    // The test's own estimate of what fits, with 10 pixels left for the button's edges: a button
    // 165 pixels wide has room for text narrower than 155.
    const bool fits = preset->fontMetrics().horizontalAdvance(plain) < preset->width() - 10;
    QCOMPARE(fits, qstrcmp(QTest::currentDataTag(), "fits") == 0); // the long rows really are too long

    QCOMPARE(shown == caption, fits);
    if (!fits) {
        // A shortened caption ends in the ellipsis character U+2026. Without it, the rest must be
        // the beginning of the stored caption, with any access key mark still in place.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(caption.startsWith(shown.chopped(1)), qPrintable(shown)); // its start
        // Guards against a caption cut down to little more than the ellipsis.
        QVERIFY(shown.size() > 10);
    }
    // Drawn as a button whose caption is what it shows.
    PresetButton same(preset->parentWidget());
    same.setGeometry(preset->geometry());
    same.setText(shown);
    same.show();
    // Text that has already been shortened must fit as it is and not be cut a second time;
    // otherwise the pictures below could not match.
    QCOMPARE(same.shownText(), shown);
    QCOMPARE(preset->grab().toImage(), same.grab().toImage());

    // Read whole: its name, and after the help text in its tooltip.
    QCOMPARE(QAccessible::queryAccessibleInterface(preset)->text(QAccessible::Name), plain);
    // Sends the tooltip request straight to the button, with the same point in local and global
    // coordinates, so the test needs no pointer resting on it.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), preset->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(preset, &help);
    const QString hint = QStringLiteral("Click to Open Folder / Right-click to Select Folder");
    // Buttons 5 to 7 of page 1 have no hint and show no tooltip even when cut. On the others the
    // full caption follows the hint on a second line, but only if it was cut.
    if (button >= 5)
        QVERIFY(!QToolTip::isVisible());
    else
        QCOMPARE(QToolTip::text(), fits ? hint : hint + QLatin1Char('\n') + plain);
    // The tooltip belongs to the whole application, so one left up would be seen by the visibility
    // check of a later row.
    QToolTip::hideText();
}

void TestMainWindow::selectPage()
{
    FolderFixture f;
    for (int menu = 1; menu <= 10; ++menu)
        f.put(KeyLayout::dataSection(), menuKey(menu), QStringLiteral("Menu item %1").arg(menu));
    MainWindowUnderTest& w = f.start();
    // Lists all pages not hidden and all entries ticked, so that two pages up at once, or none,
    // would show as well as a wrong one. isHidden() looks at the page's own state, not at that of
    // its parents.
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
    // A second click on a ticked entry could untick it or hide its page, so the pair must come out
    // unchanged.
    QCOMPARE(shown(), std::make_pair(QList<int>{7}, QList<int>{7}));

    // A renamed menu item shows in its entry, and in the title only while its page is up.
    w.grid().setMenuCaption(3, QStringLiteral("Three"));
    // Page 7 is up, so this rename reaches the title, while the rename of item 3 above changes
    // just its menu entry.
    w.grid().setMenuCaption(7, QStringLiteral("Seven"));
    QCOMPARE(f.action(QStringLiteral("mnu3"))->text(), QStringLiteral("Three"));
    QCOMPARE(f.find<TitleStrip>(QStringLiteral("Frame1"))->caption(), QStringLiteral("Seven"));
    // Changing pages and renaming through the grid stay in memory.
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindow::settingsMenuCopiesCaptionsWhenOpened()
{
    FolderFixture f;
    f.put(KeyLayout::dataSection(), menuKey(2), QStringLiteral("&Docs"));
    MainWindowUnderTest& w = f.start();
    QMenu* settings = f.find<QMenu>(QStringLiteral("mnuOptions"));
    // Until the menu is first opened, its entries still carry the layout's placeholder text.
    QCOMPARE(f.action(QStringLiteral("mnuModify2"))->text(), QStringLiteral("0&2")); // as laid out

    // Emits the signal that a menu sends before it opens, which triggers the copying without a
    // popup on the screen.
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
    // The page entry carries the new caption as well, so the three entries for menu 2 agree once
    // the menu has been opened.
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
    // With the same caption on 3 and 4, an entry that found its menu by text could land on the
    // wrong one. The rows for both numbers show that each keeps to its own.
    f.put(KeyLayout::dataSection(), menuKey(4), QStringLiteral("Same"));
    f.put(KeyLayout::dataSection(), menuKey(5), QStringLiteral("Fi&ve"));
    f.put(KeyLayout::presetSection(5), KeyLayout::captionKey(5, 0), QStringLiteral("kept"));
    MainWindowUnderTest& w = f.start();
    // Copies the captions into the entries first, so that entries 3 and 4 really do read the same
    // when they are triggered.
    Q_EMIT f.find<QMenu>(QStringLiteral("mnuOptions"))->aboutToShow();

    int pageDuringDialog = 0;
    bool pageFrameShown = false;
    QString name;
    QString text;
    QStringList nameButtons;
    // The values are copied out while the dialog is open, because the dialog may be gone by the
    // time trigger() returns.
    auto dialog = whenModal([&](QDialog* d) {
        pageDuringDialog = w.currentPage();
        pageFrameShown = !f.find<QFrame>(QStringLiteral("Pic%1").arg(menu))->isHidden();
        name = d->objectName();
        // If the dialog had no such box, the text would stay empty and the comparison with the
        // caption would fail.
        if (auto* box = d->findChild<QLineEdit*>(QStringLiteral("TxtCustom")))
            text = box->text();
        nameButtons = visibleNames(d, QStringLiteral("CmdName"));
    });
    f.action(entry)->trigger();

    QVERIFY(dialog->seen);
    QCOMPARE(name, dialogName);
    QCOMPARE(pageDuringDialog, menu);
    QVERIFY(pageFrameShown);
    // The box holds the caption as stored, so for menu 5 the access key mark in "Fi&ve" is kept.
    QCOMPARE(text, w.grid().menuCaption(menu));
    // Exactly one name button is visible, the one numbered for the chosen menu.
    QCOMPARE(nameButtons, QStringList{QStringLiteral("CmdName%1").arg(menu)});
    // Cancelled: the page stays, nothing else changed.
    QCOMPARE(w.currentPage(), menu);
    // Opening the replace dialog for menu 5 and cancelling it must not clear that menu's presets.
    QCOMPARE(w.grid().presetCaption(5, 0), QStringLiteral("kept"));
    QVERIFY(f.store.saves.isEmpty());
}

// Fills all 10 menus and 80 presets, leaves page 6 up, and starts a second window on the same
// store.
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
    // Destroys the first window, so that the second one can take its values only from the store.
    f.window.reset();

    MainWindowUnderTest& w = f.start();
    // The page last shown is not remembered: a start brings up page 1.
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

void TestMainWindow::helpViewerIsOneModelessWindow()
{
    FolderFixture f;
    // A stored "1" starts the window hidden, which is needed to show that help can be opened
    // without bringing the main window up.
    f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(w.isHidden());

    // From the tray menu: the viewer opens and the main window stays hidden.
    auto popup = whenPopup([](QMenu* menu) { chooseEntry(menu, QStringLiteral("mnuHelp")); });
    Q_EMIT w.findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
    // The popup may be dealt with after the signal has returned, so its name is awaited.
    QTRY_COMPARE(popup->name, QStringLiteral("mnuPopup"));
    QCOMPARE(helpViewers().size(), 1);
    QVERIFY(w.isHidden());
    // A QPointer turns null when its window is deleted, which makes the deletion below visible
    // without touching freed memory.
    const QPointer<QWidget> first = helpViewers().first();

    // Opened again from the main window's menu it is the same window, brought forward.
    w.bringForward();
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    // Compares the window itself and not just the count, so a viewer that was replaced by a new
    // one would fail.
    QCOMPARE(helpViewers(), QList<QWidget*>{first.data()});

    // Closed, it is gone; the next opening starts a fresh one.
    first->close();
    // Deletion may come later from the event loop, so it is awaited instead of expected right
    // after close().
    QTRY_VERIFY(first.isNull());
    f.action(QStringLiteral("mnuHelp2"))->trigger();
    QCOMPARE(helpViewers().size(), 1);
    // The viewer is a window of its own, so the test closes it and does not leave it to later
    // tests that count viewers.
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
    // Parent and modality are noted while the dialog is open, since the dialog may not outlive the
    // call that opened it.
    auto opened = whenModal([&](QDialog* d) {
        owner = d->parentWidget();
        modal = d->isModal();
    });
    // If the name is that of a menu entry, the entry is triggered. "Command1c" is not one, so that
    // row goes on to the right-click on the button.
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
        // The position is the centre of the link, converted to the viewer's own coordinates
        // because the click goes to its native window.
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, link->mapTo(help, link->rect().center()));
    };

    // A click on a link of the help viewer while the about box is open does nothing.
    bool blocked = false;
    auto dialog = whenModal([&](QDialog*) {
        clickLink();
        // Judged while the about box is still open: a page that is not visible means that the
        // click had no effect.
        blocked = !menuItems->isVisible();
    });
    f.action(QStringLiteral("mnuAbout"))->trigger();
    QVERIFY(dialog->seen);
    QVERIFY(blocked);

    // Once it has closed, the same click turns the page.
    clickLink();
    // Also proves that the click really hits the link, so that its lack of effect before was due
    // to the dialog and not to a missed target.
    QTRY_VERIFY(menuItems->isVisible());
    help->close();
}

void TestMainWindow::uncheckedBoxStandsOutOnTheColourScheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("selected"); // the entry under the pointer
    QTest::newRow("light") << Palettes::light() << false;
    QTest::newRow("dark") << Palettes::dark() << false;
    // Under the pointer the entry has the highlight behind it, so the outline must stand out
    // against another background than in the plain dark row.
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
    // Declared before the fixture, so the old palette returns after the window is gone, also when
    // a check fails.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QApplication::setPalette(palette);
    FolderFixture f;
    f.start();
    auto* options = f.window->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    QAction* hide = f.action(QStringLiteral("mnuHide"));
    QVERIFY(!hide->isChecked());
    // The menu is never popped up here, so it is given its style and size by hand; without them
    // the entry's rectangle and the picture would not match a real menu.
    options->ensurePolished();
    options->resize(options->sizeHint());
    if (selected)
        options->setActiveAction(hide);
    // A fixed format without transparency, so that pixel colours can be compared directly.
    const QImage picture = options->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect entry = options->actionGeometry(hide);
    // The box is the first thing drawn in the entry: from the first pixel that is
    // not the background, to the last before a gap of the background.
    // (Its first pixels may be the menu's frame.)
    const QColor background = picture.pixelColor(entry.left() + 2, entry.center().y());
    const auto drawn = [&](int x, int y) { return picture.pixelColor(x, y) != background; };
    // Walks from a start in steps of 1 or -1 and returns the last drawn pixel before three undrawn
    // ones in a row. With pixels 50 to 44 drawn and 43 to 41 blank, the result is 44; gaps of one
    // or two pixels are bridged. The limit itself is not looked at.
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
    // If nothing is drawn in the row, this stops at the right edge. Top and bottom then both equal
    // the middle, and the size check below rejects the resulting 1 x 1 box.
    while (left < entry.right() && !drawn(left, middle))
        ++left;
    // Its left side runs from its top to its bottom; it is square.
    const int top = extent(middle, entry.top() - 1, -1, [&](int y) { return drawn(left, y); });
    const int bottom = extent(middle, entry.bottom() + 1, 1, [&](int y) { return drawn(left, y); });
    // The height serves for both sides: a top of 44 and a bottom of 56 give 56 - 44 + 1 = 13, so a
    // box of 13 x 13.
    const QRect box(left, top, bottom - top + 1, bottom - top + 1);
    // A smaller result would mean that something other than the box was found, and measuring its
    // contrast would say nothing.
    QVERIFY2(box.width() >= 8 && box.height() >= 8,
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    // Every pixel of its four sides but the corners, which a style may round.
    double faintest = 21;
    // Leaves out two pixels at each corner: for a box from 10 to 22, the columns 12 to 20 are
    // measured on the top and bottom sides.
    for (int x = box.left() + 2; x <= box.right() - 2; ++x)
        for (int y : {box.top(), box.bottom()})
            faintest = qMin(faintest, Colours::contrast(picture.pixelColor(x, y), background));
    for (int y = box.top() + 2; y <= box.bottom() - 2; ++y)
        for (int x : {box.left(), box.right()})
            faintest = qMin(faintest, Colours::contrast(picture.pixelColor(x, y), background));
    // The weakest pixel decides, so one pale side fails the test however strong the other three
    // are.
    QVERIFY2(faintest >= Colours::IconContrast, qPrintable(QString::number(faintest, 'f', 2)));
}

// Supplies main() with the application object and runs the slots. The moc file has to be included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
