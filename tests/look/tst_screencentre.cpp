// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/screencentre.h"

#include <QTest>

class TestScreenCentre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeWithin_data();
    void sizeWithin();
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
    QTest::newRow("a pixel too low") << help << QSize(500, 422) << QSize(495, 400);
    QTest::newRow("too low, no room for the bar across") << help << QSize(483, 422) << QSize(479, 400);
    QTest::newRow("too narrow") << help << QSize(400, 800) << QSize(396, 417);
    QTest::newRow("too narrow and too low") << help << QSize(400, 300) << QSize(396, 278);
    QTest::newRow("no room at all") << help << QSize(2, 10) << QSize(1, 1);
}

void TestScreenCentre::sizeWithin()
{
    QFETCH(QSize, whole);
    QFETCH(QSize, room);
    QFETCH(QSize, size);
    QCOMPARE(::sizeWithin(whole, QMargins(2, 20, 2, 2), room, 16), size);
}

QTEST_MAIN(TestScreenCentre)
#include "tst_screencentre.moc"
