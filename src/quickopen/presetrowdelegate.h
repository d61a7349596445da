// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws a row of the quick-open list on two lines: the preset's caption in bold
// with its menu item's caption at the right, and below them the folder, dimmer
// and elided in the middle so that both its start and its own name show. Colours
// come from the palette, so the row follows a light or a dark theme, and each
// text, selected or not, keeps the contrast small text needs to be read.
class PresetRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of one row in the font given.
    static int rowHeight(const QFont& font);
    // The text colour, or where it cannot be read on background (white on a
    // light selection) the same made darker or lighter enough.
    static QColor readable(const QColor& text, const QColor& background);
    // A colour between text and background, for what is said second, that can
    // still be read on background as small text: nearer the text, or the text
    // itself made readable, where the background leaves no room.
    static QColor dimmed(const QColor& text, const QColor& background);
};
