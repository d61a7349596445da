// SPDX-License-Identifier: GPL-3.0-or-later
#include "programicon.h"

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
// Draws the picture at the pixel size it is asked for, the first time it is
// asked for, and keeps that bitmap: start-up draws only the sizes the window
// manager and the tray want, and no size is ever a scaled copy of another.
class DrawingEngine : public QIconEngine
{
public:
    explicit DrawingEngine(QString drawing)
        : m_drawing(std::move(drawing))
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
        QPixmap drawn(square);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer().render(&painter);
        painter.end();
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
        , m_drawn(other.m_drawn)
    {
    }

    QSvgRenderer& renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(m_drawing);
        return *m_renderer;
    }

    QString m_drawing;
    std::unique_ptr<QSvgRenderer> m_renderer; // read on first use
    QHash<int, QPixmap> m_drawn;              // by side in pixels
};
} // namespace

QIcon program()
{
    static const QIcon icon(new DrawingEngine(QStringLiteral(":/vantrel/icons/vantrel.svg")));
    return icon;
}

QIcon help()
{
    static const QIcon icon(new DrawingEngine(QStringLiteral(":/vantrel/icons/vantrel-help.svg")));
    return icon;
}
} // namespace ProgramIcon
