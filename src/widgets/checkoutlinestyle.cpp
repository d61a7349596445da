// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/checkoutlinestyle.h"

#include "look/colours.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace
{
QColor mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}
} // namespace

CheckOutlineStyle::CheckOutlineStyle() = default;

// Call this once the menu has its entries: the recursion reaches only the submenus present now,
// and each gets a style object of its own.
void CheckOutlineStyle::applyTo(QWidget& menu)
{
    auto* style = new CheckOutlineStyle;
    // setStyle() does not take ownership, so the parent is what deletes the style along with the
    // menu.
    style->setParent(&menu);
    menu.setStyle(style);
    if (auto* asMenu = qobject_cast<QMenu*>(&menu)) {
        for (QAction* action : asMenu->actions())
            if (QMenu* submenu = action->menu())
                applyTo(*submenu);
    }
}

QColor CheckOutlineStyle::outline(const QPalette& palette, const QColor& background)
{
    // A little past the minimum, so that rounding to whole colour steps keeps it there.
    constexpr double Wanted = Colours::IconContrast + 0.2;
    QColor ink = palette.color(QPalette::Text);
    if (Colours::contrast(ink, background) < Wanted) // the text's own colour is too faint here (a highlight)
        ink = Colours::contrast(Qt::black, background) > Colours::contrast(Qt::white, background) ? QColor(Qt::black)
                                                                                                  : QColor(Qt::white);
    // Tries 20% to 95% of ink in steps of 5%, faintest first, so the first share that passes is
    // the faintest of those tried.
    for (int step = 4; step < 20; ++step) {
        const QColor candidate = mixed(background, ink, step / 20.0);
        if (Colours::contrast(candidate, background) >= Wanted)
            return candidate;
    }
    // No blend was enough, so the ink is used at full strength.
    return ink;
}

void CheckOutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    // The base style draws first; the outline then goes over its edge, and without a brush it
    // leaves the check mark visible.
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox || !option)
        return;
    // A menu entry's box stands on the menu, or on the highlight of the entry
    // under the pointer.
    const bool highlighted = option->state.testFlag(State_Selected) && qobject_cast<const QMenu*>(widget);
    const QColor background = option->palette.color(highlighted ? QPalette::Highlight : QPalette::Window);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(outline(option->palette, background), 1));
    // A one-pixel pen paints one pixel beyond the rectangle's width and height: a 16-pixel box
    // needs a 15-pixel rectangle to stay inside.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
