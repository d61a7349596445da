// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/captionwidth.h"

#include "look/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace CaptionWidth
{
namespace
{
// A paint device at exactly 96 dpi, so the measure never follows the screen.
const QImage& referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(96.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

const QFontMetricsF& metrics()
{
    static const QFontMetricsF measure = [] {
        // 8.25 pt is 11 px at 96 dpi.
        return QFontMetricsF(Fonts::caption(), &referenceDevice());
    }();
    return measure;
}
} // namespace

double twips(const QString& caption)
{
    if (caption.isEmpty())
        return 0.0;
    // horizontalAdvance draws '&' as a character: no mnemonic processing.
    return metrics().horizontalAdvance(caption) * TwipsPerPixel;
}
} // namespace CaptionWidth
