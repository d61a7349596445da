// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/screencentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Checks how windows are sized and placed: a wanted size is fitted into the room a frame leaves, a
// frame is shifted back into an area, and a window is put in the middle of the primary screen.
// Each test runs once per row of the _data slot that shares its name. The first two work on plain
// numbers from the rows, while the last moves real widgets and depends on the screen the platform
// reports.
class TestScreenCentre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeWithin_data();
    void sizeWithin();
    void keptWhollyOnTheScreen_data();
    void keptWhollyOnTheScreen();
    void centredOnScreen_data();
    void centredOnScreen();
};

void TestScreenCentre::sizeWithin_data()
{
    QTest::addColumn<QSize>("whole");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("size");
    const QSize help(479, 401);
    // A frame of 2 at the sides and the bottom and a title bar of 20; scroll bars of 16.
    QTest::newRow("fits") << help << QSize(1280, 770) << help;
    QTest::newRow("fits to the pixel") << help << QSize(483, 423) << help;
    // The frame takes 20 + 2 of the 422, leaving 400 rows for 401, so a bar down the side is
    // added: 479 + 16 = 495, which the 496 columns inside still hold.
    QTest::newRow("a pixel too low") << help << QSize(500, 422) << QSize(495, 400);
    QTest::newRow("too low, no room for the bar across") << help << QSize(483, 422) << QSize(479, 400);
    // The mirror case: 396 columns for 479 call for a bar across, so the height grows to 401 + 16
    // = 417.
    QTest::newRow("too narrow") << help << QSize(400, 800) << QSize(396, 417);
    QTest::newRow("too narrow and too low") << help << QSize(400, 300) << QSize(396, 278);
    // Inside the frame nothing is left (2 - 4 and 10 - 22 are negative), and the size stops at 1
    // by 1.
    QTest::newRow("no room at all") << help << QSize(2, 10) << QSize(1, 1);
}

void TestScreenCentre::sizeWithin()
{
    QFETCH(QSize, whole);
    QFETCH(QSize, room);
    QFETCH(QSize, size);
    // The leading :: reaches the free function; without it the name would find this slot, which
    // takes no arguments.
    QCOMPARE(::sizeWithin(whole, QMargins(2, 20, 2, 2), room, 16), size);
}

// A window keeps its place while it fits and moves no further than it must.
void TestScreenCentre::keptWhollyOnTheScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");
    const QRect area(0, 30, 640, 450); // below a panel
    QTest::addColumn<QRect>("area");
    QTest::newRow("fits") << QRect(25, 102, 169, 322) << QRect(25, 102, 169, 322) << area;
    QTest::newRow("fits against every edge") << QRect(0, 30, 640, 450) << QRect(0, 30, 640, 450) << area;
    // The area ends at 30 + 450 = 480 and the frame at 102 + 400 = 502, so it moves up by 22 to
    // 80.
    QTest::newRow("past the bottom") << QRect(25, 102, 169, 400) << QRect(25, 80, 169, 400) << area;
    QTest::newRow("past the right") << QRect(600, 102, 169, 322) << QRect(471, 102, 169, 322) << area;
    QTest::newRow("above the top") << QRect(25, 10, 169, 322) << QRect(25, 30, 169, 322) << area;
    QTest::newRow("left of the left") << QRect(-5, 102, 169, 322) << QRect(0, 102, 169, 322) << area;
    QTest::newRow("taller than the area") << QRect(25, 102, 169, 500) << QRect(25, 30, 169, 500) << area;
    QTest::newRow("wider than the area") << QRect(25, 102, 700, 100) << QRect(0, 102, 700, 100) << area;
    QTest::newRow("a second screen") << QRect(1300, 700, 200, 200) << QRect(1300, 600, 200, 200)
                                     << QRect(1280, 0, 1024, 800);
}

void TestScreenCentre::keptWhollyOnTheScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    QFETCH(QRect, area);
    QCOMPARE(keptWhollyIn(frame, area), kept);
}

void TestScreenCentre::centredOnScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("owned");
    QTest::newRow("even size") << QSize(292, 302) << false;
    QTest::newRow("odd size") << QSize(275, 301) << false;
    QTest::newRow("owned") << QSize(479, 401) << true;
    QTest::newRow("larger than the screen") << QSize(5001, 4000) << false;
}

void TestScreenCentre::centredOnScreen()
{
    QFETCH(QSize, size);
    QFETCH(bool, owned);
    QWidget owner;
    // The owner's place must not matter: the checks below are the same with an owner and without
    // one.
    owner.move(5, 7);
    QWidget window;
    window.resize(size);
    centreOnScreen(window, owned ? &owner : nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(window.pos(), window.size());
    // Too large for the screen: from its top left corner, where its title bar is.
    if (size.width() > screen.width() || size.height() > screen.height()) {
        QCOMPARE(placed.topLeft(), screen.topLeft());
        return;
    }
    // As much room on either side, to the pixel that an odd difference leaves over.
    QVERIFY(qAbs((placed.left() - screen.left()) - (screen.right() - placed.right())) <= 1);
    // bottom() is the last row inside, for the screen and the window alike, so the two gaps
    // compare without a correction.
    QVERIFY(qAbs((placed.top() - screen.top()) - (screen.bottom() - placed.bottom())) <= 1);
}

QTEST_MAIN(TestScreenCentre)
#include "tst_screencentre.moc"
