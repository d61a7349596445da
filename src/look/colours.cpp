// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/colours.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace Colours
{
namespace
{
// x^2.4 for x in [0.08, 1], without std::pow: pow's code and tables are pages of
// the maths library that nothing else of a start touches, a quarter of a MiB
// resident for the title strip's one colour. x^2.4 = x^2 (x^2)^(1/5), the fifth
// root by Newton's method from above, where it falls steadily to the root: done
// when it stops falling, within a few units in the last place of std::pow.
double power24(double x)
{
    const double square = x * x;
    double root = 1.0;
    for (int step = 0; step < 64; ++step) {
        const double fourth = (root * root) * (root * root);
        const double next = (4.0 * root + square / fourth) / 5.0;
        if (next >= root)
            break;
        root = next;
    }
    return square * root;
}
} // namespace

void setText(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : power24((c + 0.055) / 1.055); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBlue(const QColor& background) { return readable(Colours::blue(), background); }

QColor readable(const QColor& colour, const QColor& background)
{
    if (contrast(colour, background) >= TextContrast)
        return colour;
    // Lighter on a background that white stands out from better than black,
    // darker otherwise; the least change of lightness that is enough, with room
    // to spare: the strokes of small text are smoothed into the background, and
    // what is drawn of them stands out less than their colour.
    constexpr double Wanted = TextContrast + 1.0;
    const bool lighter = contrast(Qt::white, background) >= contrast(Qt::black, background);
    // Black and greys have no hue: they stay grey.
    const float hue = std::max(0.0F, colour.hslHueF());
    const float saturation = colour.hslHueF() < 0 ? 0.0F : colour.hslSaturationF();
    const auto withLightness = [hue, saturation](double lightness) {
        return QColor::fromHslF(hue, saturation, float(lightness));
    };
    double enough = lighter ? 1.0 : 0.0;
    double tooLittle = colour.lightnessF();
    for (int step = 0; step < 16; ++step) {
        const double middle = (enough + tooLittle) / 2;
        if (contrast(withLightness(middle), background) >= Wanted)
            enough = middle;
        else
            tooLittle = middle;
    }
    return withLightness(enough).toRgb();
}

namespace
{
void applyReadable(QWidget& widget, const QColor& colour)
{
    const QColor wanted = readable(colour, widget.palette().color(QPalette::Window));
    if (widget.palette().color(QPalette::WindowText) != wanted)
        setText(widget, wanted);
}

// Sets the colour again whenever the widget's palette changes: a new colour
// scheme reaches the widget as a change of its palette. Setting it changes the
// palette once more, to the same colour, and then nothing.
class ReadableText : public QObject
{
public:
    ReadableText(const QColor& colour, QObject* parent)
        : QObject(parent)
        , m_colour(colour)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange && watched->isWidgetType())
            applyReadable(*static_cast<QWidget*>(watched), m_colour);
        return false;
    }

private:
    QColor m_colour;
};

// The icon's pixels over the background, premultiplied away: how far the pixel
// that stands out most stands out.
double standsOut(const QImage& image, const QColor& background)
{
    double most = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha < 128)
                continue;
            const auto over = [alpha](int ink, int under) { return (ink * alpha + under * (255 - alpha)) / 255; };
            const QColor seen(over(qRed(line[x]), background.red()), over(qGreen(line[x]), background.green()),
                              over(qBlue(line[x]), background.blue()));
            most = std::max(most, contrast(seen, background));
        }
    }
    return most;
}

// Each pixel with its lightness turned over, hue, saturation and transparency kept.
QImage lightnessTurnedOver(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(line[x]).toHsl();
            line[x] =
                QColor::fromHslF(pixel.hslHueF(), pixel.hslSaturationF(), 1.0F - pixel.lightnessF(), pixel.alphaF())
                    .rgba();
        }
    }
    return image;
}

// Every pixel in one colour, transparency kept.
QImage inColour(QImage image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]));
    }
    return image;
}

// Draws an icon so that it stands out from the background it is drawn on: a
// list's (the palette's Base), or the selection's. The palette is the one at the
// moment of drawing, so a colour scheme changed since is followed.
class ReadableIconEngine : public QIconEngine
{
public:
    explicit ReadableIconEngine(QIcon icon)
        : m_icon(std::move(icon))
    {
    }

    QIconEngine* clone() const override { return new ReadableIconEngine(m_icon); }
    QString key() const override { return QStringLiteral("VantrelReadableIcon"); }
    bool isNull() override { return m_icon.isNull(); }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QPixmap drawn = m_icon.pixmap(size, scale, mode, state);
        const QPalette palette = QGuiApplication::palette();
        const QColor background = palette.color(mode == QIcon::Selected ? QPalette::Highlight : QPalette::Base);
        const QString key = QStringLiteral("%1 %2").arg(drawn.cacheKey()).arg(background.rgba());
        if (const auto found = m_readable.constFind(key); found != m_readable.cend())
            return *found;
        QPixmap readable = drawn;
        QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
        if (!image.isNull() && standsOut(image, background) < IconContrast) {
            image = lightnessTurnedOver(image);
            if (standsOut(image, background) < IconContrast)
                image = inColour(image,
                                 palette.color(mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::Text));
            readable = QPixmap::fromImage(image);
            readable.setDevicePixelRatio(drawn.devicePixelRatio());
        }
        if (m_readable.size() > 64)
            m_readable.clear();
        m_readable.insert(key, readable);
        return readable;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : qApp->devicePixelRatio();
        const QPixmap drawn = scaledPixmap(rect.size(), mode, state, ratio);
        const QSize shown = (QSizeF(drawn.size()) / drawn.devicePixelRatio()).toSize();
        painter->drawPixmap(
            QRect(rect.topLeft() + QPoint(rect.width() - shown.width(), rect.height() - shown.height()) / 2, shown),
            drawn);
    }

private:
    QIcon m_icon;
    QHash<QString, QPixmap> m_readable; // by the drawn pixmap and the background
};
} // namespace

void setReadableText(QWidget& widget, const QColor& colour)
{
    applyReadable(widget, colour);
    widget.installEventFilter(new ReadableText(colour, &widget));
}

void setReadableBlueText(QWidget& widget) { setReadableText(widget, blue()); }

QIcon readableIcon(const QIcon& icon) { return QIcon(new ReadableIconEngine(icon)); }
} // namespace Colours
