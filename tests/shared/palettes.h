// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/colours.h"

#include <QDir>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A light and a dark colour scheme as the desktops ship them, and what a grab of
// a widget drawn in one of them shows, measured as a person's eye would take it.
namespace Palettes
{
inline QPalette scheme(QColor window, QColor text, QColor base, QColor button, QColor highlight)
{
    QPalette palette(button, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// KDE's Breeze and Breeze Dark.
inline QPalette light()
{
    return scheme({239, 240, 241}, {35, 38, 41}, {255, 255, 255}, {252, 252, 252}, {61, 174, 233});
}
inline QPalette dark() { return scheme({32, 35, 38}, {252, 252, 252}, {20, 22, 24}, {41, 44, 48}, {61, 174, 233}); }

// The colour most of the area has, and the pixel that stands out from it most
// (a text's or an icon's ink), with how much it stands out.
struct Ink
{
    QColor background;
    QColor ink;
    double contrast = 1.0;
};

inline Ink inkIn(const QImage& grab, const QRectF& logical, QColor background = {})
{
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = grab.devicePixelRatio();
    const QRect area = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & image.rect();
    if (!background.isValid()) {
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[image.pixel(x, y)];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        background = QColor(most);
    }
    Ink found{background, background, 1.0};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const double contrast = Colours::contrast(pixel, background);
            if (contrast > found.contrast)
                found = {background, pixel, contrast};
        }
    return found;
}

// The first thing drawn from the left in a row of a list (the icon before the
// text), as the columns that differ at all from the background up to the first
// that does not.
inline QRectF firstDrawn(const QImage& grab, const QRectF& logical, const QColor& background)
{
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = grab.devicePixelRatio();
    const QRect row = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & image.rect();
    int first = -1;
    for (int x = row.left(); x <= row.right(); ++x) {
        bool drawn = false;
        for (int y = row.top(); y <= row.bottom() && !drawn; ++y)
            drawn = image.pixel(x, y) != background.rgb();
        if (drawn && first < 0)
            first = x;
        else if (!drawn && first >= 0)
            return QRectF(first / ratio, logical.top(), (x - first) / ratio, logical.height());
    }
    return {};
}

// An icon theme whose folders are dark outlines, as a theme made for light colour
// schemes draws its small icons; set as the icon theme while it lives.
class OutlineTheme
{
public:
    OutlineTheme()
        : m_previousPaths(QIcon::themeSearchPaths())
        , m_previousName(QIcon::themeName())
    {
        const QString places = m_dir.path() + QStringLiteral("/Outlines/16x16/places");
        QDir().mkpath(places);
        QFile index(m_dir.path() + QStringLiteral("/Outlines/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=Outlines\nDirectories=16x16/places\n\n"
                        "[16x16/places]\nSize=16\nType=Fixed\n");
        index.close();
        for (const char* name : {"folder", "folder-open"}) {
            QImage outline(16, 16, QImage::Format_ARGB32);
            outline.fill(Qt::transparent);
            QPainter painter(&outline);
            painter.setPen(QColor(35, 38, 41));
            painter.drawRect(1, 3, 13, 10);
            painter.drawLine(1, 2, 6, 2);
            painter.end();
            outline.save(places + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
        }
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setThemeName(QStringLiteral("Outlines"));
    }
    ~OutlineTheme()
    {
        QIcon::setThemeName(m_previousName);
        QIcon::setThemeSearchPaths(m_previousPaths);
    }
    OutlineTheme(const OutlineTheme&) = delete;
    OutlineTheme& operator=(const OutlineTheme&) = delete;

private:
    QTemporaryDir m_dir;
    QStringList m_previousPaths;
    QString m_previousName;
};
} // namespace Palettes
