// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/programicon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// The program's icons are drawn from their SVG at the pixel size asked for, so
// the tray and the window manager get sharp pictures at whatever size they use.
class TestProgramIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtTheSizeAskedFor_data();
    void drawnAtTheSizeAskedFor();
    void carriesTheBitmapsOfTheSizesItOffers();
    void keepsItsShapeInAnOblongSpace();
};

namespace
{
QImage drawnDirectly(const QString& drawing, int side, qreal ratio = 1.0)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(drawing).render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}
} // namespace

void TestProgramIcon::drawnAtTheSizeAskedFor_data()
{
    QTest::addColumn<bool>("help");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    // Sizes a tray or window manager asks for (each read from the bitmap the
    // program carries), one no bitmap was ever made for, a size asked again after
    // a larger one, and a screen at twice the density.
    for (const int carried : {16, 22, 24, 32, 48, 64})
        QTest::addRow("program %d", carried) << false << carried << 1.0;
    QTest::newRow("program 100") << false << 100 << 1.0;
    QTest::newRow("program 256") << false << 256 << 1.0;
    QTest::newRow("program 22 again") << false << 22 << 1.0;
    QTest::newRow("program 22 drawn") << false << -22 << 1.0;
    QTest::newRow("program 32 at 2x") << false << 32 << 2.0;
    QTest::newRow("help 40") << true << 40 << 1.0;
}

void TestProgramIcon::drawnAtTheSizeAskedFor()
{
    QFETCH(bool, help);
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    // A negative side: the icon that draws every size, as the theme's renderer uses.
    const QIcon icon = help ? ProgramIcon::help() : side < 0 ? ProgramIcon::programDrawn() : ProgramIcon::program();
    side = qAbs(side);
    const QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(side, side));
    // The very picture the drawing gives at that many pixels: not a bitmap of
    // another size scaled to fit.
    const int pixels = qRound(side * ratio);
    const QString drawing =
        help ? QStringLiteral(":/vantrel/icons/vantrel-help.svg") : QStringLiteral(":/vantrel/icons/vantrel.svg");
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawnDirectly(drawing, pixels, ratio));
}

void TestProgramIcon::carriesTheBitmapsOfTheSizesItOffers()
{
    // What the window manager and the tray get at start is read, not drawn.
    const QList<QSize> offered = ProgramIcon::program().availableSizes();
    QVERIFY(!offered.isEmpty());
    for (const QSize& size : offered) {
        const QString bitmap = QStringLiteral(":/vantrel/bitmaps/%1x%1/apps/vantrel.png").arg(size.width());
        QCOMPARE(QImage(bitmap).size(), size);
    }
}

void TestProgramIcon::keepsItsShapeInAnOblongSpace()
{
    const QIcon icon = ProgramIcon::program();
    QCOMPARE(icon.actualSize(QSize(48, 32)), QSize(32, 32));
    QImage painted(48, 32, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, painted.rect());
    painter.end();
    // Centred, with the strips either side left empty.
    QCOMPARE(painted.copy(8, 0, 32, 32), drawnDirectly(QStringLiteral(":/vantrel/icons/vantrel.svg"), 32));
    QVERIFY(transparent(painted.copy(0, 0, 8, 32)));
    QVERIFY(transparent(painted.copy(40, 0, 8, 32)));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
