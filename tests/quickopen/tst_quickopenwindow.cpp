// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/colours.h"
#include "look/fonts.h"
#include "quickopen/presetlistmodel.h"
#include "quickopen/quickopenwindow.h"
#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"
#include "shared/palettes.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace
{
// Two screens side by side, to tell where the window opens.
const QByteArray Screens = R"({"screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

// Twelve presets in two menu items, more than the list shows at once.
void fill(PresetGrid& grid)
{
    // The ampersand marks a menu mnemonic and is not for show: screenReaderHearsTheBoxAndTheRows()
    // expects the row to read "in Home".
    grid.setMenuCaption(1, QStringLiteral("&Home"));
    grid.setMenuCaption(2, QStringLiteral("Work"));
    // The files' strings are UTF-8, and École is not ASCII, hence fromUtf8() below. The order here
    // is the menu order the tests expect; adding or moving a name changes the expected rows and
    // suffixes.
    const char* home[] = {"Music", "Documents", "Downloads", "Pictures", "Videos", "Desktop", "Books", "Games"};
    const char* work[] = {"Projects", "Reports", "Photos", "École"};
    // Menu items count from 1 and presets from 0, whose suffix is a letter: Photos is preset 2 of
    // item 2, so "2c".
    for (int b = 0; b < 8; ++b) {
        grid.setPresetCaption(1, b, QString::fromUtf8(home[b]));
        grid.setPresetPath(1, b, QStringLiteral("/home/u/") + QString::fromUtf8(home[b]));
    }
    for (int b = 0; b < 4; ++b) {
        grid.setPresetCaption(2, b, QString::fromUtf8(work[b]));
        grid.setPresetPath(2, b, QStringLiteral("/srv/work/") + QString::fromUtf8(work[b]));
    }
}

// What each test works on: the presets, their usage, the window over both, and a record of what it
// chose. The order of the members matters: they are destroyed last to first, so the window goes
// before the grid and the usage it was given, and the spy before the window it watches.
struct Fixture
{
    PresetGrid grid;
    UsageKeeper usage;
    std::unique_ptr<QuickOpenWindow> window;
    std::unique_ptr<QSignalSpy> chosen;

    // The grid is filled before the window is made, so the window starts out with the presets in
    // place; tests that change the grid later exercise the updates.
    explicit Fixture(bool filled = true)
    {
        if (filled)
            fill(grid);
        window = std::make_unique<QuickOpenWindow>(grid, usage);
        chosen = std::make_unique<QSignalSpy>(window.get(), &QuickOpenWindow::chosen);
    }

    // Returns false if the window does not become active in time. Tests check the result, since
    // without activation the search box has no focus and the checks on it would mean nothing.
    bool present()
    {
        window->present();
        return QTest::qWaitForWindowActive(window.get());
    }

    // Reads the model rather than the view, so rows scrolled out of sight count too: all twelve
    // are returned although fewer fit.
    QStringList rows() const
    {
        QStringList shown;
        QAbstractItemModel* model = window->list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        return shown;
    }
    // With nothing listed the current index is invalid and its data empty, so this gives an empty
    // string, not an error.
    QString selected() const { return window->list()->currentIndex().data().toString(); }
    // The preset chosen, as "2c".
    QStringList choices() const
    {
        // The spy keeps every signal since the Fixture was made. Comparing the whole list
        // therefore also shows that a preset was chosen once, not twice.
        QStringList out;
        for (const QList<QVariant>& args : *chosen)
            out << Preset::suffix(args.at(0).toInt(), args.at(1).toInt());
        return out;
    }
};

// Prefixes every string it is asked for, so that a string that does not go
// through the translation shows as it was written.
class MarkingTranslator : public QTranslator
{
public:
    // Both arguments go into one arg() call, which replaces in a single pass; a source text with
    // its own %1 keeps it for its caller. "Quick Open" in the context QuickOpenWindow becomes
    // "[QuickOpenWindow] Quick Open".
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        return QStringLiteral("[%1] %2").arg(QString::fromLatin1(context), QString::fromUtf8(source));
    }
    // A QTranslator counts as empty until it has loaded something. This one loads nothing, so it
    // has to say otherwise for installTranslator() to take it as having translations.
    bool isEmpty() const override { return false; }
};

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB channel is
// made linear first, then weighted: a grey of 0.5 in all channels gives about 0.21, not 0.5.
double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The colour of image in rect that stands out most from background.
QColor mostDistinct(const QImage& image, const QRect& rect, QColor background)
{
    // Text is drawn with soft edges, so the pixel farthest from the background comes closest to
    // the full ink. Only luminance is compared: another hue of equal luminance does not stand out
    // here.
    QColor found = background;
    // Below any real distance, so the first pixel is taken even if it equals the background. Only
    // an empty rect leaves the result at its starting value.
    double farthest = -1;
    // The bottom and right of a QRect are its last row and column, not one past them, so both
    // loops include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double distance = std::abs(luminance(c) - luminance(background));
            if (distance > farthest) {
                farthest = distance;
                found = c;
            }
        }
    }
    return found;
}

// Each channel has to be within the tolerance by itself, on the scale of 0 to 255; alpha is not
// looked at.
bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
} // namespace

// Qt Test runs the slots in the order declared, and calls a function once for each row its _data
// partner adds. Each test builds its own Fixture, so no text, choice or usage carries over from
// one to the next.
class TestQuickOpenWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void typingNarrowsTheListAtOnce_data();
    void typingNarrowsTheListAtOnce();
    void keys_data();
    void keys();
    void leavingTheWindowClosesIt();
    void clickOpensThePreset();
    void changesToThePresetsShowAtOnce();
    void captionsAreFoldedOnceWhenTheyChange();
    void historyReadLateReordersAnEmptyBox();
    void opensOnTheScreenOfThePointer();
    void screenReaderHearsTheBoxAndTheRows();
    void everyTextCanBeRead_data();
    void everyTextCanBeRead();
    void layoutFontsAndThePalette_data();
    void layoutFontsAndThePalette();
    void everyStringIsTranslatable();
};

// Runs once, before any window is made, so the font substitutions are in place for all of them.
// The screen count shows that the configuration written by main() was taken up; if it fails, no
// test runs.
void TestQuickOpenWindow::initTestCase()
{
    Fonts::registerSubstitutions();
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

// Runs after each test and each data row, failed ones included. The Fixture is gone by then; any
// other window left is hidden so that it does not stay in the way of the next activation.
void TestQuickOpenWindow::cleanup()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        top->hide();
}

void TestQuickOpenWindow::typingNarrowsTheListAtOnce_data()
{
    // The column names have to match those QFETCH asks for in the test.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing typed: every preset with a folder, in menu order")
        << "" << QStringList{"Music", "Documents", "Downloads", "Pictures", "Videos", "Desktop",
                             "Books", "Games",     "Projects",  "Reports",  "Photos", "École"};
    // The first three begin with the letter and keep their menu order. Videos only contains it, so
    // it comes after Desktop although the menu has it before.
    QTest::newRow("the best match first") << "d" << QStringList{"Documents", "Downloads", "Desktop", "Videos"};
    // Every word has to match, but each may match another part: "ph" is in the caption, "work" in
    // the menu item and the folder.
    QTest::newRow("words in any order") << "work ph" << QStringList{"Photos"};
    QTest::newRow("accents and case") << "ECOLE" << QStringList{"École"};
    QTest::newRow("the menu item's caption") << "home mus" << QStringList{"Music"};
    // "srv" occurs in the folders alone, so this row fails if paths are not searched.
    QTest::newRow("the folder") << "srv rep" << QStringList{"Reports"};
    QTest::newRow("no match") << "zzz" << QStringList();
}

void TestQuickOpenWindow::typingNarrowsTheListAtOnce()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    Fixture f;
    QVERIFY(f.present());
    // Nothing was clicked: opening the window has to put the focus in the box by itself.
    QVERIFY(f.window->searchBox()->hasFocus());
    QTest::keyClicks(f.window->searchBox(), typed);
    // At once, with no event loop in between: each key press redraws the list.
    QCOMPARE(f.rows(), rows);
    // For an empty list both sides are empty strings, so the row without a match needs no case of
    // its own.
    QCOMPARE(f.selected(), rows.value(0));
}

void TestQuickOpenWindow::keys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("open"); // still open afterwards
    using K = QList<int>;
    QTest::newRow("Enter opens the best match") << "phot" << K{Qt::Key_Return} << QStringList{"2c"} << false;
    QTest::newRow("the keypad's Enter too") << "phot" << K{Qt::Key_Enter} << QStringList{"2c"} << false;
    // The first row is already selected on opening, so one Down leads to the second, "1b".
    QTest::newRow("Down, Enter") << "" << K{Qt::Key_Down, Qt::Key_Return} << QStringList{"1b"} << false;
    QTest::newRow("Down, Up, Enter") << "" << K{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << QStringList{"1a"} << false;
    QTest::newRow("Up at the top stays there") << "" << K{Qt::Key_Up, Qt::Key_Return} << QStringList{"1a"} << false;
    // Only Music matches, so its row is both first and last, and three presses have nowhere to go.
    QTest::newRow("Down at the bottom stays there")
        << "mus" << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << QStringList{"1a"} << false;
    // The page ends at the eighth row, the last preset of the first menu item.
    QTest::newRow("Page Down goes to the foot of the page")
        << "" << K{Qt::Key_PageDown, Qt::Key_Return} << QStringList{"1h"} << false;
    // Another full page from the eighth row would pass the twelfth, so the selection stops at the
    // last one, "2d".
    QTest::newRow("and then a page on") << "" << K{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Return}
                                        << QStringList{"2d"} << false;
    QTest::newRow("Page Up comes back") << "" << K{Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return}
                                        << QStringList{"1a"} << false;
    QTest::newRow("Escape closes, nothing is opened") << "mus" << K{Qt::Key_Escape} << QStringList() << false;
    // The one row that leaves the window open: there is nothing to choose, and the typed text can
    // still be corrected.
    QTest::newRow("Enter with nothing listed does nothing") << "zzz" << K{Qt::Key_Return} << QStringList() << true;
}

// All keys are sent to the search box, which has the focus; the window has to pass on those that
// move the list or choose from it.
void TestQuickOpenWindow::keys()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, chosen);
    QFETCH(bool, open);
    Fixture f;
    QVERIFY(f.present());
    QTest::keyClicks(f.window->searchBox(), typed);
    for (int key : keys)
        QTest::keyClick(f.window->searchBox(), Qt::Key(key));
    QCOMPARE(f.choices(), chosen);
    QCOMPARE(f.window->isVisible(), open);
    // This holds after closing too: the text is not cleared on closing, while
    // leavingTheWindowClosesIt() expects an empty box on the next opening.
    QCOMPARE(f.window->searchBox()->text(), typed); // the keys moved the list, not the text
}

void TestQuickOpenWindow::leavingTheWindowClosesIt()
{
    Fixture f;
    QVERIFY(f.present());
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("rep"));
    // A second top-level window, there only to take the activation away.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The window may learn that it lost the activation a little after the other gained it, so the
    // check is repeated until it holds or times out.
    QTRY_VERIFY(!f.window->isVisible());
    QCOMPARE(f.choices(), QStringList());

    // Shown again, it starts afresh, the box ready for typing.
    QVERIFY(f.present());
    QCOMPARE(f.window->searchBox()->text(), QString());
    QCOMPARE(f.rows().size(), 12);
    QVERIFY(f.window->searchBox()->hasFocus());
    // Asked again while it is open, it stays as it is.
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("rep"));
    // Called on the window itself, as it is already active. If this started afresh, all twelve
    // rows would be back.
    f.window->present();
    QCOMPARE(f.rows(), QStringList{"Reports"});
}

void TestQuickOpenWindow::clickOpensThePreset()
{
    Fixture f;
    QVERIFY(f.present());
    QListView* list = f.window->list();
    // visualRect() is in the viewport's coordinates, so the click has to go to the viewport and
    // not to the list around it.
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(f.choices(), QStringList{"1c"});
    QVERIFY(!f.window->isVisible());
}

void TestQuickOpenWindow::changesToThePresetsShowAtOnce()
{
    Fixture f;
    QVERIFY(f.present());
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("tun"));
    QCOMPARE(f.rows(), QStringList());
    // The typed text stays as it is; the change of caption alone has to run the match again and
    // bring the row in.
    f.grid.setPresetCaption(1, 0, QStringLiteral("Tunes"));
    QCOMPARE(f.rows(), QStringList{"Tunes"});
    // A preset without a folder has nothing to open, so it leaves the list even though its caption
    // still matches.
    f.grid.setPresetPath(1, 0, QString()); // no folder now
    QCOMPARE(f.rows(), QStringList());
    QCOMPARE(f.window->searchBox()->text(), QStringLiteral("tun"));
}

void TestQuickOpenWindow::captionsAreFoldedOnceWhenTheyChange()
{
    // A caption of one letter and a long run of combining marks: folding it takes
    // time, so it is folded when it changes, never when the window is shown or a
    // key is typed. What was folded before is the same string still.
    Fixture f;
    // The marks alternate between one above the letter and one below, 500 of each. Their canonical
    // order puts those below first, so normalising has to sort the whole run, which is what makes
    // it slow.
    QString marks(QStringLiteral("a"));
    for (int n = 0; n < 1000; ++n)
        marks += n % 2 ? QChar(0x0316) : QChar(0x0301);
    f.grid.setPresetCaption(1, 0, marks);
    // Returns a copy whose strings share their data with the model's. The cast needs the list to
    // show a PresetListModel directly, with no proxy model between.
    const auto folded = [&f](int index) {
        return static_cast<const PresetListModel*>(f.window->list()->model())->presets().at(index).target;
    };
    QVERIFY(f.present());
    // Keeping these copies keeps their buffers alive, so a string folded anew cannot land at the
    // same address and pass for the old one.
    const QuickMatch::Target first = folded(0), second = folded(1);
    QCOMPARE(first.caption, QStringLiteral("a"));
    f.window->close();
    QVERIFY(f.present());
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("a"));
    QTest::keyClick(f.window->searchBox(), Qt::Key_Backspace);
    // isSharedWith() compares the buffers and not the text; equal text would not tell whether the
    // folding had been done again.
    QVERIFY(folded(0).caption.isSharedWith(first.caption));
    QVERIFY(folded(0).path.isSharedWith(first.path));
    // Another preset changed: only it is folded again.
    f.grid.setPresetCaption(1, 1, QStringLiteral("Papers"));
    QVERIFY(folded(0).caption.isSharedWith(first.caption));
    QCOMPARE(folded(1).caption, QStringLiteral("papers"));
    QVERIFY(!folded(1).caption.isSharedWith(second.caption));
}

void TestQuickOpenWindow::historyReadLateReordersAnEmptyBox()
{
    // Declared before the Fixture, so the folder is removed only after the usage keeper is gone.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("usage"));
    QFile history(file);
    QVERIFY(history.open(QIODevice::WriteOnly));
    // The last field is the folder fill() gives to Reports, the tenth preset in menu order, so its
    // move to the top can only come from the history. The time is the present one, so the entry is
    // fresh whenever the test runs.
    history.write("Vantrel usage history 1\n3\t" + QByteArray::number(QDateTime::currentSecsSinceEpoch()) +
                  "\t3\t/srv/work/Reports\n");
    // Closing writes out what is buffered, which has to happen before the keeper is pointed at the
    // file.
    history.close();
    Fixture f;
    f.usage.keepIn(file);
    QVERIFY(f.present());
    // Read off the interface thread: the list is there at once, in menu order,
    // and takes the history's order when it has been read.
    QTRY_COMPARE(f.rows().value(0), QStringLiteral("Reports"));
    // Music was on top and selected at first; the selection has to move to the new first row, or
    // Enter would open a preset further down.
    QCOMPARE(f.selected(), QStringLiteral("Reports"));
    // Presets without history keep their menu order behind those that have it.
    QCOMPARE(f.rows().value(1), QStringLiteral("Music"));
}

void TestQuickOpenWindow::opensOnTheScreenOfThePointer()
{
    Fixture f;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Forty pixels into each screen: (40, 40) on the left one, (1064, 40) on the right.
        QCursor::setPos(screen->geometry().topLeft() + QPoint(40, 40));
        QVERIFY(f.present());
        QCOMPARE(f.window->screen(), screen);
        // Until it has been shown once, the window frame's size is not known.
        const QPoint offset = f.window->frameGeometry().center() - screen->availableGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 8 && std::abs(offset.y()) <= 16,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        // Closed before the pointer moves on, as a window that is still open stays as it is when
        // asked for again.
        f.window->close();
    }
}

void TestQuickOpenWindow::screenReaderHearsTheBoxAndTheRows()
{
    Fixture f;
    QVERIFY(f.present());
    // The window is a dialog named by its title, not a "filler".
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.window.get());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quick Open"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(f.window->searchBox());
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Find a preset"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.window->list());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Presets"));

    QTest::keyClicks(f.window->searchBox(), QStringLiteral("o"));
    const QStringList rows = f.rows();
    // The accessible children have to follow the filter, not count all the presets.
    QCOMPARE(list->childCount(), rows.size());
    QAccessibleInterface* first = list->child(0);
    QCOMPARE(first->role(), QAccessible::ListItem);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Documents, in Home"));
    QCOMPARE(first->text(QAccessible::Description), QStringLiteral("/home/u/Documents"));
    QVERIFY(first->state().selected);

    // An empty list says why.
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("zzz"));
    QCOMPARE(list->childCount(), 0);
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("No preset matches."));
}

void TestQuickOpenWindow::everyTextCanBeRead_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Breeze") << Palettes::light();
    // Breeze Dark gives the placeholder a colour close to its base.
    QPalette breezeDark = Palettes::dark();
    // On the base set below this is a contrast of about 1.1:1, so drawing the placeholder in the
    // palette's own colour would not be readable.
    breezeDark.setColor(QPalette::PlaceholderText, QColor(0x0e, 0x0f, 0x10));
    breezeDark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    QTest::newRow("Breeze Dark") << breezeDark;
    // What openbox, sway and GNOME give a program without a platform theme.
    QTest::newRow("Fusion") << QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
    QTest::newRow("GTK dark") << Palettes::scheme({0x35, 0x35, 0x35}, {0xee, 0xee, 0xec}, {0x2d, 0x2d, 0x2d},
                                                  {0x3a, 0x3a, 0x3a}, {0x35, 0x84, 0xe4});
}

void TestQuickOpenWindow::everyTextCanBeRead()
{
    QFETCH(QPalette, palette);
    Fixture f;
    // Set before the window is shown, so that the grabbed images are drawn with it from the start.
    f.window->setPalette(palette);
    QVERIFY(f.present());
    QListView* list = f.window->list();
    // Both screens have a device pixel ratio of 1, so positions in the view are also pixel
    // positions in the image.
    const QImage image = list->viewport()->grab().toImage();
    // The first row is selected, the second is not; each text, as drawn, against
    // what is under it.
    for (int row : {0, 1}) {
        const QRectF rect = list->visualRect(list->model()->index(row, 0)).adjusted(1, 1, -1, -1);
        const QColor under = palette.color(row == 0 ? QPalette::Highlight : QPalette::Base);
        // The upper half holds the caption and the menu item, the lower half the folder. One pixel
        // is left out at the middle so that neither area reaches into the other.
        const QRectF top(rect.left(), rect.top(), rect.width(), rect.height() / 2 - 1);
        const QRectF bottom(rect.left(), rect.center().y() + 1, rect.width() / 2, rect.height() / 2 - 1);
        // Each area covers one text alone. In an area 200 wide, the caption is sought from 0 to
        // 100, the menu item from 150 to 200, and the folder from 0 to 100 on the lower half.
        const struct
        {
            const char* what;
            QRectF where;
        } texts[] = {{"caption", top.adjusted(0, 0, -top.width() / 2, 0)},
                     {"menu item", top.adjusted(top.width() * 3 / 4, 0, 0, 0)},
                     {"folder", bottom}};
        for (const auto& text : texts) {
            const Palettes::Ink ink = Palettes::inkIn(image, text.where, under);
            QVERIFY2(ink.contrast >= Colours::TextContrast,
                     qPrintable(QStringLiteral("row %1, %2: %3 on %4, %5:1")
                                    .arg(row)
                                    .arg(QLatin1String(text.what), ink.ink.name(), under.name())
                                    .arg(ink.contrast, 0, 'f', 2)));
        }
    }
    // The box's placeholder, away from the text cursor and the frame.
    QLineEdit* box = f.window->searchBox();
    QCOMPARE(box->text(), QString());
    // The middle half of the width and a band six pixels high: in a box of 200 by 24, from 50 to
    // 150 across and 9 to 15 down.
    const QRectF inside(box->width() / 4.0, box->height() / 2.0 - 3, box->width() / 2.0, 6);
    const Palettes::Ink placeholder = Palettes::inkIn(box->grab().toImage(), inside, palette.color(QPalette::Base));
    QVERIFY2(placeholder.contrast >= Colours::TextContrast,
             qPrintable(QStringLiteral("%1 on %2, %3:1")
                            .arg(placeholder.ink.name(), palette.color(QPalette::Base).name())
                            .arg(placeholder.contrast, 0, 'f', 2)));
}

void TestQuickOpenWindow::layoutFontsAndThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    // setColor() without a group sets the role for active, inactive and disabled alike, so the
    // colours do not depend on the window's state.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0x00, 0x00, 0x00));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
    QTest::newRow("dark") << dark;
}

void TestQuickOpenWindow::layoutFontsAndThePalette()
{
    QFETCH(QPalette, palette);
    Fixture f;
    f.window->setPalette(palette);
    QVERIFY(f.present());
    for (QWidget* part : {static_cast<QWidget*>(f.window->searchBox()), static_cast<QWidget*>(f.window->list())}) {
        QCOMPARE(part->font().family(), Fonts::control().family());
        // 8.25 points are 11 pixels at the 96 dpi of both screens: 8.25 * 96 / 72.
        QCOMPARE(part->font().pointSizeF(), 8.25);
    }

    QListView* list = f.window->list();
    const QImage image = list->viewport()->grab().toImage();
    const auto rowRect = [&](int row) { return list->visualRect(list->model()->index(row, 0)); };
    // The first row is selected: the palette's highlight under its text.
    const QRect selected = rowRect(0), plain = rowRect(1);
    // Taken near the right edge at mid-height, between the two lines of text, so that the
    // background is read and not a letter.
    QVERIFY(near(image.pixelColor(selected.right() - 2, selected.center().y()), palette.color(QPalette::Highlight)));
    QVERIFY(near(image.pixelColor(plain.right() - 2, plain.center().y()), palette.color(QPalette::Base)));
    // The caption, on the upper half, in the text colour; the folder, on the lower
    // half, dimmer, and still readable.
    const QColor base = palette.color(QPalette::Base);
    // In a row 30 high this covers pixel rows 0 to 14, and the folder's area below starts at 16.
    // The menu item lies in here too, but the most distinct colour wins.
    const QColor caption = mostDistinct(image, plain.adjusted(0, 0, 0, -plain.height() / 2), base);
    const QColor folder = mostDistinct(image, plain.adjusted(0, plain.height() / 2 + 1, -plain.width() / 2, 0), base);
    // The wider tolerance allows for thin strokes, whose soft edges may nowhere reach the full
    // text colour.
    QVERIFY2(near(caption, palette.color(QPalette::Text), 40), qPrintable(caption.name()));
    // The WCAG contrast ratio, from 1 for equal colours to 21 for black on white. Taking the
    // larger luminance first makes it work for light and dark palettes alike.
    const auto contrast = [&base](QColor c) {
        const double a = luminance(c), b = luminance(base);
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    };
    // Together with the next check this sets a window for the folder's colour: with a caption at
    // 12:1, the folder has to be at least 4.5:1 and under 9:1.
    QVERIFY2(contrast(folder) < 0.75 * contrast(caption), qPrintable(folder.name() + u' ' + caption.name()));
    QVERIFY2(contrast(folder) >= 4.5, qPrintable(folder.name()));
}

void TestQuickOpenWindow::everyStringIsTranslatable()
{
    MarkingTranslator translator;
    // Installed before the Fixture, so that strings set while the window is being built pass
    // through it as well.
    QCoreApplication::installTranslator(&translator);
    Fixture f;
    QVERIFY(f.present());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("[QuickOpenWindow] Quick Open"));
    QCOMPARE(f.window->searchBox()->placeholderText(),
             QStringLiteral("[QuickOpenWindow] Type part of a caption, menu item or folder"));
    QCOMPARE(f.window->searchBox()->accessibleName(), QStringLiteral("[QuickOpenWindow] Find a preset"));
    QCOMPARE(f.window->list()->accessibleName(), QStringLiteral("[QuickOpenWindow] Presets"));
    // The text of a row comes from the model, which translates in a context of its own, not the
    // window's.
    QVERIFY(f.window->list()
                ->model()
                ->index(0, 0)
                .data(Qt::AccessibleTextRole)
                .toString()
                .startsWith(QStringLiteral("[PresetListModel] ")));
    QTest::keyClicks(f.window->searchBox(), QStringLiteral("zzz"));
    QCOMPARE(f.window->list()->accessibleDescription(), QStringLiteral("[QuickOpenWindow] No preset matches."));
    // The other tests compare the plain English texts, so the translator must not stay installed.
    // Should a check above fail and return early, the destructor of QTranslator removes it.
    QCoreApplication::removeTranslator(&translator);
}

int main(int argc, char* argv[])
{
    // Lives until main() returns, so the configuration is there for as long as the application
    // runs.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    // The size is compared too, as a short write would leave half a configuration; in that case no
    // test is started.
    if (!file.open(QIODevice::WriteOnly) || file.write(Screens) != Screens.size())
        return 1;
    file.close();
    // Has to be set before the QApplication is made, as its constructor loads the platform plugin.
    // It replaces any value from the environment, so the tests need no display and always get
    // these two screens.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    TestQuickOpenWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quickopenwindow.moc"
