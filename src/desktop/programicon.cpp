#include "programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <initializer_list>

// Both pictures are SVG drawings of our own, built into the program. The bitmaps
// installed into the icon theme are rendered from the same drawings through this
// code, so the window, the tray and the desktop's menus show the same picture.
namespace ProgramIcon
{
namespace
{
QIcon render(const QString& drawing, std::initializer_list<int> sizes)
{
    QSvgRenderer renderer(drawing);
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

QIcon program()
{
    static const QIcon icon = render(QStringLiteral(":/vantrel/icons/vantrel.svg"), {16, 22, 24, 32, 48, 64, 128, 256});
    return icon;
}

QIcon help()
{
    static const QIcon icon = render(QStringLiteral(":/vantrel/icons/vantrel-help.svg"), {16, 32, 48, 64, 96});
    return icon;
}
} // namespace ProgramIcon
