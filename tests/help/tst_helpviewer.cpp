// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helpviewer.h"
#include "look/fonts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace
{
// The pages by object name. The tests find the widgets through these names alone, so a page
// renamed in the viewer has to be renamed here too.
const QStringList PageNames{QStringLiteral("PicMenuItems"), QStringLiteral("PicWhiteEnter"),
                            QStringLiteral("PicWhiteAddModify"), QStringLiteral("PicWhiteConfigure"),
                            QStringLiteral("PicWhiteSysTray")};
// The back buttons. The tests expect one of them to be visible at a time: CmdStart on the page the
// viewer opens on, where it is disabled.
const QStringList BackNames{QStringLiteral("CmdStart"), QStringLiteral("CmdBackToStart"),
                            QStringLiteral("CmdBackToMenuItems")};

// The names whose widget is on the screen, in the order given. isVisible() also asks the parents,
// so the window has to be shown first or the list is empty. A name that no widget has is left out
// rather than reported, and the compare with the expected list then fails.
QStringList visibleOf(const HelpViewer& help, const QStringList& names)
{
    QStringList visible;
    for (const QString& name : names) {
        const QWidget* widget = help.findChild<QWidget*>(name);
        if (widget && widget->isVisible())
            visible << name;
    }
    return visible;
}

// Clicks the middle of a widget that has to be visible, as a user could not reach one on another
// page. A failed check returns from this function alone, so the callers ask
// QTest::currentTestFailed() after each click and stop there.
void click(HelpViewer& help, const QString& name)
{
    QWidget* widget = help.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QVERIFY2(widget->isVisible(), qPrintable(name + QStringLiteral(" is not on the page shown")));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
} // namespace

// Each test builds a viewer of its own, so it starts on the opening page with nothing left over
// from the test before.
class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::registerSubstitutions(); }
    void pageGraph_data();
    void pageGraph();
    void altBActsOnTheVisibleBackButton_data();
    void altBActsOnTheVisibleBackButton();
    void everyTextAndPictureFitsItsBox();
    void picturesAreDrawnAtTheScreensPixelDensity();
    void edgeScrollBarShowsNoThumb();
    void importantLiesInTheRoomOfItsParagraph();
    void fixedWindowThatDeletesItselfOnClose();
    void liesWithinTheScreenScrollingWhereItMust();
    void startPageTellsTheWayToQuickOpen();
};

// Each row gives the clicks made from the opening page, one after the other, and the one page and
// one back button that have to be visible after the last.
void TestHelpViewer::pageGraph_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("back");

    const QString menuItems = QStringLiteral("LblMenuItems");
    QTest::newRow("opened") << QStringList() << "PicWhiteEnter"
                            << "CmdStart";
    QTest::newRow("Using Vantrel") << QStringList{menuItems} << "PicMenuItems"
                                   << "CmdBackToStart";
    QTest::newRow("Add/Modify") << QStringList{menuItems, "LblAddModify"} << "PicWhiteAddModify"
                                << "CmdBackToMenuItems";
    QTest::newRow("Configure") << QStringList{menuItems, "LblConfigure"} << "PicWhiteConfigure"
                               << "CmdBackToMenuItems";
    QTest::newRow("System Tray") << QStringList{menuItems, "LblSysTray2"} << "PicWhiteSysTray"
                                 << "CmdBackToMenuItems";
    QTest::newRow("back to menu items") << QStringList{menuItems, "LblConfigure", "CmdBackToMenuItems"}
                                        << "PicMenuItems"
                                        << "CmdBackToStart";
    QTest::newRow("back to start") << QStringList{menuItems, "CmdBackToStart"} << "PicWhiteEnter"
                                   << "CmdStart";
    QTest::newRow("start again, then on")
        << QStringList{menuItems, "CmdBackToStart", menuItems, "LblSysTray2"} << "PicWhiteSysTray"
        << "CmdBackToMenuItems";
    // This row and the next two click labels of the menu items page that lead nowhere, so page and
    // button stay as the first click left them.
    QTest::newRow("heading Replace") << QStringList{menuItems, "LblReplace"} << "PicMenuItems"
                                     << "CmdBackToStart";
    QTest::newRow("heading Hide") << QStringList{menuItems, "LblHide"} << "PicMenuItems"
                                  << "CmdBackToStart";
    QTest::newRow("heading Menu Items") << QStringList{menuItems, "LblOptionsMenu"} << "PicMenuItems"
                                        << "CmdBackToStart";
}

void TestHelpViewer::pageGraph()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, page);
    QFETCH(QString, back);

    HelpViewer help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    for (const QString& name : clicks) {
        click(help, name);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(visibleOf(help, PageNames), QStringList{page});
    QCOMPARE(visibleOf(help, BackNames), QStringList{back});
    QVERIFY(!help.findChild<QPushButton*>(QStringLiteral("CmdStart"))->isEnabled());
}

// There may be more presses than steps to go back: from a leaf page the first leads to the menu
// items, the second to the start page, and a third finds CmdStart disabled and changes nothing.
void TestHelpViewer::altBActsOnTheVisibleBackButton_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("back");

    const QString menuItems = QStringLiteral("LblMenuItems");
    QTest::newRow("start page: nothing") << QStringList() << 1 << "PicWhiteEnter"
                                         << "CmdStart";
    QTest::newRow("menu items page") << QStringList{menuItems} << 1 << "PicWhiteEnter"
                                     << "CmdStart";
    QTest::newRow("leaf page once") << QStringList{menuItems, "LblConfigure"} << 1 << "PicMenuItems"
                                    << "CmdBackToStart";
    QTest::newRow("leaf page twice") << QStringList{menuItems, "LblAddModify"} << 2 << "PicWhiteEnter"
                                     << "CmdStart";
    QTest::newRow("leaf page, three times") << QStringList{menuItems, "LblSysTray2"} << 3 << "PicWhiteEnter"
                                            << "CmdStart";
}

void TestHelpViewer::altBActsOnTheVisibleBackButton()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, presses);
    QFETCH(QString, page);
    QFETCH(QString, back);

    HelpViewer help;
    help.show();
    // Access keys act in the active window only, so being exposed is not enough here.
    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    for (const QString& name : clicks) {
        click(help, name);
        if (QTest::currentTestFailed())
            return;
    }
    // An access key holds its button down for a short moment, then clicks it: the
    // visible Back button is clicked if it is enabled, and no other is ever pressed.
    for (int i = 0; i < presses; ++i) {
        QList<QPushButton*> buttons;
        QPushButton* visible = nullptr;
        for (const QString& name : BackNames) {
            buttons << help.findChild<QPushButton*>(name);
            QVERIFY(buttons.last());
            if (buttons.last()->isVisible())
                visible = buttons.last();
        }
        QVERIFY(visible);
        // The spy has to listen before the key is sent, for the click comes later, from the event
        // loop.
        QSignalSpy clicked(visible, &QAbstractButton::clicked);
        QTest::keyClick(&help, Qt::Key_B, Qt::AltModifier);
        // Read at once, while the button is still held down: once the event loop runs on, it comes
        // up again and this could no longer tell which button the key reached.
        for (QPushButton* button : std::as_const(buttons))
            QCOMPARE(button->isDown(), button == visible && visible->isEnabled());
        // Waits for the click so that the page has changed before the next press. A disabled
        // button gives no click to wait for.
        if (visible->isEnabled())
            QTRY_COMPARE(clicked.size(), 1);
        QVERIFY(!visible->isDown());
    }
    QCOMPARE(visibleOf(help, PageNames), QStringList{page});
    QCOMPARE(visibleOf(help, BackNames), QStringList{back});
}

// Paragraphs wrap inside their boxes; titles, links and headings stand on one
// line; pictures are drawn and scaled into theirs. Nothing may be cut off, nor
// run under the scroll bar along the page's edge.
void TestHelpViewer::everyTextAndPictureFitsItsBox()
{
    HelpViewer help;
    // Asked first, because the loop below takes a label without a pixmap for a text.
    for (const char* name : {"PicScreenShot1", "PicScreenShot2", "PicButton", "PicScreenShot3"}) {
        const QLabel* box = help.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(box && !box->pixmap().isNull(), name);
    }
    for (const QString& pageName : PageNames) {
        const QWidget* page = help.findChild<QWidget*>(pageName);
        QVERIFY(page);
        const QScrollBar* bar = page->findChild<QScrollBar*>();
        QVERIFY(bar && !bar->isEnabled());
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (const QLabel* label : labels) {
            const QString where = pageName + QLatin1Char('/') + label->objectName();
            // right() is the last column inside the label, so a label may end at the column just
            // before the bar but not share one with it.
            QVERIFY2(label->geometry().right() < bar->geometry().left(), qPrintable(where + " runs under the bar"));
            if (!label->pixmap().isNull()) {
                // In layout pixels: at scale 2 a picture of 400 by 200 pixels takes up 200 by 100
                // and fits a box of that size.
                const QSize picture = label->pixmap().deviceIndependentSize().toSize();
                QVERIFY2(picture.width() <= label->width() && picture.height() <= label->height(),
                         qPrintable(where + " picture overflows"));
                continue;
            }
            QVERIFY2(!label->text().trimmed().isEmpty(), qPrintable(where + " is empty"));
            // A wrapped text keeps to the width and grows in height, so the height it needs at the
            // box's width is what counts. A single line is measured both ways.
            if (label->wordWrap()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(where + QStringLiteral(" needs %1 px, has %2")
                                                .arg(label->heightForWidth(label->width()))
                                                .arg(label->height())));
            } else {
                const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
                QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                         qPrintable(where + " is clipped"));
            }
        }
    }
}

// A picture drawn for the screen's pixel density fills its box without being
// stretched: on a screen at scale 2 it has twice the pixels, not the same pixels
// shown twice as large or the box's worth shown at half size.
void TestHelpViewer::picturesAreDrawnAtTheScreensPixelDensity()
{
    HelpViewer help;
    const qreal density = help.devicePixelRatioF();
    for (const char* name : {"PicScreenShot1", "PicScreenShot2", "PicButton", "PicScreenShot3"}) {
        const QLabel* box = help.findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(box && !box->pixmap().isNull(), name);
        const QPixmap picture = box->pixmap();
        QCOMPARE(picture.devicePixelRatio(), density);
        const QSizeF shown = picture.deviceIndependentSize();
        // One side has to meet the box, within 1 px for rounding; the other may fall short, as a
        // picture that keeps its proportions can leave room there. In a 200 by 100 box at density
        // 2, a pixmap of only 200 by 100 pixels would show as 100 by 50 and miss on both sides.
        QVERIFY2(qAbs(shown.width() - box->width()) <= 1.0 || qAbs(shown.height() - box->height()) <= 1.0, name);
    }
}

// The bar along each page's edge scrolls nothing, so its track is drawn empty over
// its whole length: every pixel of it has the colour that the empty part of the
// track has on a bar of the same size with a thumb at its top.
void TestHelpViewer::edgeScrollBarShowsNoThumb()
{
    HelpViewer help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    for (const QString& pageName : PageNames) {
        QScrollBar* bar = help.findChild<QWidget*>(pageName)->findChild<QScrollBar*>();
        QVERIFY(bar);
        // A fresh QScrollBar runs from 0 to 99 with a page step of 10 and stands at 0, so it draws
        // a short thumb at its top. It goes away at the end of each pass, before the next page is
        // looked at.
        QScrollBar thumbAtTop(Qt::Vertical, bar->parentWidget());
        thumbAtTop.setGeometry(bar->geometry());
        // A style may draw a disabled bar in other colours, and the page's own bar is disabled.
        thumbAtTop.setEnabled(false);
        const QImage reference = thumbAtTop.grab().toImage();
        const QImage shown = bar->grab().toImage();
        QCOMPARE(shown.size(), reference.size());
        const int x = shown.width() / 2;
        const QRgb emptyTrack = reference.pixel(x, reference.height() * 3 / 4);
        bool referenceShowsItsThumb = false; // so a thumb is told from the track
        // On a bar 400 px high this reads rows 40 to 99, where the thumb at the top is expected.
        // Were none found there, the sweep further down would prove nothing, hence the check after
        // this loop.
        for (int y = reference.height() / 10; y < reference.height() / 4; ++y)
            referenceShowsItsThumb |= reference.pixel(x, y) != emptyTrack;
        QVERIFY(referenceShowsItsThumb);
        // Leaves out a tenth at each end, where a style may draw arrows: rows 40 to 359 are read
        // out of 400.
        for (int y = shown.height() / 10; y < shown.height() * 9 / 10; ++y)
            QVERIFY2(shown.pixel(x, y) == emptyTrack, qPrintable(pageName + QStringLiteral(": thumb at %1").arg(y)));
    }
}

// The word is a label of its own laid over the paragraph, whose text makes room for it with 24
// leading blanks. Both start at the same point, so the word must be no wider than those blanks in
// the paragraph's font, or it would cover the first words.
void TestHelpViewer::importantLiesInTheRoomOfItsParagraph()
{
    HelpViewer help;
    const QLabel* important = help.findChild<QLabel*>(QStringLiteral("LblImportant"));
    const QLabel* paragraph = help.findChild<QLabel*>(QStringLiteral("LblAddModifyExplain3"));
    QVERIFY(important && paragraph);
    QCOMPARE(important->text(), QStringLiteral("IMPORTANT: "));
    const QString room(24, QLatin1Char(' '));
    QVERIFY(paragraph->text().startsWith(room));
    QVERIFY(!paragraph->text().at(24).isSpace());
    QCOMPARE(important->pos(), paragraph->pos());
    QVERIFY(important->fontMetrics().horizontalAdvance(important->text().trimmed()) <=
            paragraph->fontMetrics().horizontalAdvance(room));
    QVERIFY(important->font().underline());
    QVERIFY(important->y() > help.findChild<QLabel*>(QStringLiteral("PicScreenShot1"))->geometry().bottom());
}

void TestHelpViewer::fixedWindowThatDeletesItselfOnClose()
{
    // On the heap, as the window deletes itself when closed and one on the stack would be
    // destroyed twice. The QPointer turns null once the window is gone.
    QPointer<HelpViewer> help = new HelpViewer;
    QCOMPARE(help->windowTitle(), QStringLiteral("Vantrel Help"));
    QCOMPARE(help->findChild<QLabel*>(QStringLiteral("Lbl1VantrelTitle"))->text(), QStringLiteral("Vantrel v1.03"));
    QCOMPARE(help->minimumSize(), help->maximumSize());
    QVERIFY(help->isWindow());
    const Qt::WindowFlags flags = help->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    help->show();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    help->close();
    // The deletion is done from the event loop, after close() has returned.
    QTRY_VERIFY(help.isNull());
}

// On a screen that holds it the window is as laid out; on one too small for it
// (1280 x 800 at twice the density) it lies within the screen with its frame,
// the button bar at its top, and its pages scroll.
void TestHelpViewer::liesWithinTheScreenScrollingWhereItMust()
{
    HelpViewer help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // The part of the screen that panels leave free, in layout pixels: 1280 x 800 at twice the
    // density gives at most 640 x 400, one row too few for a window 401 high.
    const QRect area = help.screen()->availableGeometry();
    QVERIFY2(area.contains(help.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                 .arg(help.frameGeometry().x())
                                                                 .arg(help.frameGeometry().y())
                                                                 .arg(help.frameGeometry().width())
                                                                 .arg(help.frameGeometry().height())
                                                                 .arg(area.width())
                                                                 .arg(area.height())));
    const QSize whole(479, 401);
    const auto* pages = help.findChild<QWidget*>(QStringLiteral("Pages"));
    QVERIFY(pages);
    QCOMPARE(pages->size(), QSize(479, 377));
    const QWidget* back = help.findChild<QWidget*>(QStringLiteral("CmdStart"));
    QVERIFY(help.rect().contains(QRect(back->mapTo(&help, QPoint()), back->size())));
    auto* scrolled = help.findChild<QScrollArea*>();
    QVERIFY(scrolled);
    const bool fits = whole.width() <= area.width() && whole.height() <= area.height();
    if (fits) {
        QCOMPARE(help.size(), whole);
        QCOMPARE(scrolled->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scrolled->horizontalScrollBar()->maximum(), 0);
        return;
    }
    // The whole page can be reached: the vertical bar scrolls it to its bottom,
    // and nothing is left to scroll across.
    QVERIFY(scrolled->verticalScrollBar()->isVisible());
    QCOMPARE(scrolled->horizontalScrollBar()->maximum(), 0);
    scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->maximum());
    // The point one row below the last of the pages. Scrolled to the end, it lies at the window's
    // height, which is one row below the window's last.
    const QPoint bottom = pages->mapTo(&help, QPoint(0, pages->height()));
    QCOMPARE(bottom.y(), help.height());
}

// Quick open has no menu entry: the page the help opens on names its key and its command.
void TestHelpViewer::startPageTellsTheWayToQuickOpen()
{
    HelpViewer help;
    const QWidget* start = help.findChild<QWidget*>(QStringLiteral("PicWhiteEnter"));
    QVERIFY(start);
    QStringList texts;
    for (const QLabel* label : start->findChildren<QLabel*>())
        texts << label->text();
    const QString all = texts.join(QLatin1Char(' '));
    QVERIFY2(all.contains(QLatin1String("Ctrl+F")), qPrintable(all));
    QVERIFY2(all.contains(QLatin1String("vantrel --find")), qPrintable(all));
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
