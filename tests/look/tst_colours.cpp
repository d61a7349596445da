// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/colours.h"

#include <QTest>

#include <cmath>

// The relative luminance is computed without the maths library's pow(): it must
// still be the guidelines' formula, to the last few bits, over the whole range.
class TestColours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void luminanceIsTheGuidelinesFormula_data();
    void luminanceIsTheGuidelinesFormula();
    void contrastOfBlackAndWhiteIs21();
};

namespace
{
// The reference for one channel from 0 to 1, written with std::pow() so that it shares no
// arithmetic with the code under test.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
} // namespace

void TestColours::luminanceIsTheGuidelinesFormula_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("the layout's blue") << QColor(0x00, 0x00, 0xff);
    // The curve changes at 0.04045, which is about 10.3 of 255: level 11 (0.0431) takes the power
    // branch and level 10 (0.0392) the straight one.
    QTest::newRow("just above the linear part") << QColor(0x0b, 0x0b, 0x0b);
    QTest::newRow("just below it") << QColor(0x0a, 0x0a, 0x0a);
    QTest::newRow("a window grey") << QColor(0xef, 0xef, 0xef);
    QTest::newRow("a dark scheme") << QColor(0x2a, 0x2e, 0x32);
    // These channels fall between the 8-bit levels, so rounding to 8 bits would show.
    QTest::newRow("16-bit channels") << QColor::fromRgba64(0x1234, 0x8765, 0xfffe);
    for (int level = 0; level <= 255; level += 17)
        QTest::newRow(qPrintable(QStringLiteral("grey %1").arg(level))) << QColor(level, level, level);
}

void TestColours::luminanceIsTheGuidelinesFormula()
{
    QFETCH(QColor, colour);
    const double expected =
        0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    const double got = Colours::luminance(colour);
    // The tolerance is relative, with a floor of 1e-17 because black's expected value is 0.
    QVERIFY2(std::abs(got - expected) <= 1e-14 * std::max(expected, 1e-3),
             qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// (1 + 0.05) / (0 + 0.05) is 21, and the darker colour given first must not turn it into 1/21.
void TestColours::contrastOfBlackAndWhiteIs21() { QCOMPARE(Colours::contrast(Qt::black, Qt::white), 21.0); }

QTEST_GUILESS_MAIN(TestColours)
#include "tst_colours.moc"
