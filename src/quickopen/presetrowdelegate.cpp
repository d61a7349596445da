// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/presetrowdelegate.h"

#include "look/colours.h"
#include "look/textfit.h"
#include "quickopen/presetlistmodel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace
{
constexpr int Margin = 6;  // left and right of the text
constexpr int Padding = 3; // above and below it
constexpr int Gap = 12;    // between the caption and the menu item's caption

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}
} // namespace

int PresetRowDelegate::rowHeight(const QFont& font)
{
    return QFontMetrics(bold(font)).height() + QFontMetrics(font).height() + 2 * Padding;
}

QColor PresetRowDelegate::readable(const QColor& text, const QColor& background)
{
    return Colours::readable(text, background);
}

QColor PresetRowDelegate::dimmed(const QColor& text, const QColor& background)
{
    // Two thirds of the way to the text where that is still well readable; nearer
    // the text where it is not, up to the text itself, made readable: a light
    // selection under white text leaves no room to dim it.
    const QColor ink = readable(text, background);
    constexpr double Wanted = Colours::TextContrast + 1.0; // room for the smoothing of small text
    const auto mixed = [&](float share) {
        const auto mix = [share](float t, float b) { return b + (t - b) * share; };
        return QColor::fromRgbF(mix(ink.redF(), background.redF()), mix(ink.greenF(), background.greenF()),
                                mix(ink.blueF(), background.blueF()));
    };
    for (int step = 0; step < 8; ++step)
        if (const QColor colour = mixed(0.68F + 0.04F * float(step)); Colours::contrast(colour, background) >= Wanted)
            return colour;
    return ink;
}

QSize PresetRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& /*index*/) const
{
    // As wide as the list makes it: the text is elided to fit, never scrolled.
    return {1, rowHeight(option.font)};
}

void PresetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Enabled
            ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
            : QPalette::Disabled;
    // The selected row's second texts come from its own text colour, as the
    // others' from theirs.
    const QColor under = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text =
        readable(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text), under);
    const QColor dim = dimmed(text, under);

    const QRect box = option.rect.adjusted(Margin, Padding, -Margin, -Padding);
    const QFont captionFont = bold(option.font);
    const QFontMetrics captionMetrics(captionFont), metrics(option.font);
    const QString menuCaption = TextFit::drawable(index.data(PresetListModel::MenuCaptionRole).toString());
    const QString path = TextFit::drawable(index.data(PresetListModel::PathRole).toString());
    const QString caption = TextFit::drawable(index.data(Qt::DisplayRole).toString());

    painter->save();
    // The menu item's caption takes at most a third of the row; the caption the rest.
    const QString menuShown = metrics.elidedText(menuCaption, Qt::ElideRight, box.width() / 3);
    const int menuWidth = metrics.horizontalAdvance(menuShown);
    const QRect top(box.left(), box.top(), box.width(), captionMetrics.height());
    painter->setPen(dim);
    painter->setFont(option.font);
    painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, menuShown);
    painter->setPen(text);
    painter->setFont(captionFont);
    const int captionRoom = box.width() - (menuWidth > 0 ? menuWidth + Gap : 0);
    painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      captionMetrics.elidedText(caption, Qt::ElideRight, captionRoom));

    const QRect bottom(box.left(), top.bottom() + 1, box.width(), metrics.height());
    painter->setPen(dim);
    painter->setFont(option.font);
    painter->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(path, Qt::ElideMiddle, bottom.width()));
    painter->restore();
}
