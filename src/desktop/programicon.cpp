#include "programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ProgramIcon
{
namespace
{
// A yellow folder with a blue arrow leaving it: open a folder at one click.
QPixmap drawProgram(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.0));
    p.setBrush(QColor(0xe8, 0xb3, 0x2e));
    QPainterPath back;
    back.moveTo(2, 8);
    back.lineTo(11, 8);
    back.lineTo(13, 10.5);
    back.lineTo(28, 10.5);
    back.lineTo(28, 27);
    back.lineTo(2, 27);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xf7, 0xd0, 0x5c));
    p.drawRect(QRectF(2, 13, 26, 14));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0xc8), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(11, 22), QPointF(26, 7));
    p.drawLine(QPointF(19, 6), QPointF(26.5, 6.5));
    p.drawLine(QPointF(27, 6), QPointF(27, 14));
    return pixmap;
}

// A blue book with a white question mark on its cover.
QPixmap drawHelp(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(0x10, 0x2a, 0x70), 1.0));
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawRect(QRectF(7, 4, 20, 25));
    p.setBrush(QColor(0x2a, 0x55, 0xc0));
    p.drawRoundedRect(QRectF(5, 2, 20, 25), 1.5, 1.5);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(5, 2, 20, 25), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

QIcon iconFrom(QPixmap (*draw)(int))
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(draw(size));
    return icon;
}
} // namespace

QIcon program()
{
    static const QIcon icon = iconFrom(drawProgram);
    return icon;
}

QIcon help()
{
    static const QIcon icon = iconFrom(drawHelp);
    return icon;
}
} // namespace ProgramIcon
