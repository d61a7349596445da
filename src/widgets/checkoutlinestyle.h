// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QProxyStyle>

class QPalette;

// The application's style, but every check box it draws (a check box of a
// menu entry among them) has an outline that stands out from what it is drawn
// on by at least the contrast an icon needs, on any colour scheme: the styles
// draw it a shade darker than the window, which on a dark scheme is next to
// nothing, so an unchecked box cannot be seen at all.
class CheckOutlineStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CheckOutlineStyle();

    // Gives menu, and the menus of its entries, this style (owned by menu).
    static void applyTo(QWidget& menu);

    // The outline's colour for a box drawn on background: the text's colour (or
    // black or white, where the text does not stand out there) made as faint as
    // it can be while it still stands out enough.
    static QColor outline(const QPalette& palette, const QColor& background);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
