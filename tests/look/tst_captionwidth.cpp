// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/captionwidth.h"
#include "look/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

// The one measure a menu caption is checked by, on its own: the editor dialogs
// that refuse a caption too wide are tests/editors/tst_editors.cpp.
class TestCaptionWidth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void captionWidthIsTheReferenceWidth_data();
    void captionWidthIsTheReferenceWidth();
};

void TestCaptionWidth::initTestCase() { Fonts::registerSubstitutions(); }

// The limit is a drawn width at the 96 dpi reference, where Times New Roman 8.25 pt
// is 11 px: a font given in pixels measures the same on every screen. This runs at
// scale 1 and again at scale 2, where a measure that followed the screen's pixels
// or dots per inch would come out larger.
void TestCaptionWidth::captionWidthIsTheReferenceWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("menu name") << QStringLiteral("Document Folders");
    QTest::newRow("wide letters") << QString(12, QLatin1Char('W'));
    QTest::newRow("ampersands, all drawn") << QStringLiteral("&&&&");
    QTest::newRow("access key") << QStringLiteral("&Sound Files");
    QTest::newRow("deep path") << QStringLiteral("/home/user/Projects/Customers/Invoices");
}

void TestCaptionWidth::captionWidthIsTheReferenceWidth()
{
    QFETCH(QString, caption);
    QFont reference(QStringLiteral("Times New Roman"));
    reference.setPixelSize(11);
    const double expected = QFontMetricsF(reference).horizontalAdvance(caption) * 15.0;
    QVERIFY(expected > 0.0);
    QCOMPARE(CaptionWidth::twips(caption), expected);
    QCOMPARE(CaptionWidth::fits(caption), expected <= 2400.0);
}

QTEST_MAIN(TestCaptionWidth)
#include "tst_captionwidth.moc"
