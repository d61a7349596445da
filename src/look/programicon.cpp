// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/programicon.h"

#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>

// Both pictures are SVG drawings of our own, built into the program. The bitmaps
// installed into the icon theme are rendered from the same drawings through this
// code, so the window, the tray and the desktop's menus show the same picture.
namespace ProgramIcon
{
namespace
{
// The bitmap of a drawing that the program carries for one size, rendered from
// the drawing when the program was built (the icon theme's file of that size):
// ":/vantrel/bitmaps/22x22/apps/vantrel.png" for ":/vantrel/icons/vantrel.svg".
QString builtInBitmap(const QString& drawing, int side)
{
    return QStringLiteral(":/vantrel/bitmaps/%1x%1/apps/%2.png").arg(side).arg(QFileInfo(drawing).completeBaseName());
}

// Draws the picture at the pixel size it is asked for, the first time it is
// asked for, and keeps that bitmap: no size is ever a scaled copy of another.
// A size the program carries a bitmap of (the program, not its tests or the
// theme's renderer) is read from that bitmap instead: start-up then neither
// parses the drawing nor paints it, which cost it most of a MiB.
class DrawingEngine : public QIconEngine
{
public:
    explicit DrawingEngine(QString drawing, bool useBitmaps = true)
        : m_drawing(std::move(drawing))
        , m_useBitmaps(useBitmaps)
    {
    }

    QIconEngine* clone() const override { return new DrawingEngine(*this); }
    QString key() const override { return QStringLiteral("VantrelDrawing"); }

    // The drawings are square: a picture fills the largest square of the size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    // What the icon offers when a consumer picks its own sizes: the window manager
    // gets these in the window's icon property and a bus tray host the ones up to
    // 64 px. Larger ones (a task switcher's) are drawn when asked for, not sent to
    // the X server with every window at start-up.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize square = actualSize(size, mode, state);
        if (square.isEmpty())
            return {};
        const auto found = m_drawn.constFind(square.width());
        if (found != m_drawn.cend())
            return *found;
        QPixmap drawn;
        if (m_useBitmaps)
            drawn.load(builtInBitmap(m_drawing, square.width()));
        if (drawn.size() != square)
            drawn = draw(square);
        m_drawn.insert(square.width(), drawn);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint(rect.width() - shown.width(), rect.height() - shown.height()) / 2, shown),
            drawn);
    }

private:
    DrawingEngine(const DrawingEngine& other)
        : QIconEngine(other)
        , m_drawing(other.m_drawing)
        , m_useBitmaps(other.m_useBitmaps)
        , m_drawn(other.m_drawn)
    {
    }

    QPixmap draw(const QSize& square)
    {
        QPixmap drawn(square);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer().render(&painter);
        painter.end();
        return drawn;
    }

    QSvgRenderer& renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_drawing);
        return *m_renderer;
    }

    QString m_drawing;
    bool m_useBitmaps;
    std::unique_ptr<QSvgRenderer> m_renderer; // read on first use
    QHash<int, QPixmap> m_drawn;              // by side in pixels
};
} // namespace

QIcon program()
{
    static const QIcon icon(new DrawingEngine(QStringLiteral(":/vantrel/icons/vantrel.svg")));
    return icon;
}

QIcon programDrawn()
{
    static const QIcon icon(new DrawingEngine(QStringLiteral(":/vantrel/icons/vantrel.svg"), false));
    return icon;
}

QIcon help()
{
    static const QIcon icon(new DrawingEngine(QStringLiteral(":/vantrel/icons/vantrel-help.svg")));
    return icon;
}
} // namespace ProgramIcon
