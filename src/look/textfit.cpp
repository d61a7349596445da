// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/textfit.h"

#include <QLabel>

namespace
{
const QString Ellipsis = QStringLiteral("\u2026");

void keepWhole(QLabel& label, const QString& whole)
{
    label.setProperty(TextFit::ElidedFrom, whole);
    if (label.toolTip().isEmpty())
        label.setToolTip(whole);
}
} // namespace

namespace TextFit
{
QString drawable(const QString& text)
{
    if (text.size() <= MostDrawn)
        return text;
    qsizetype end = MostDrawn;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

void elideLine(QLabel& label)
{
    const QString whole = label.text();
    const int room = label.contentsRect().width();
    const QFontMetrics metrics(label.font());
    if (metrics.horizontalAdvance(whole) <= room)
        return;
    label.setText(metrics.elidedText(whole, Qt::ElideRight, room));
    keepWhole(label, whole);
}

void fitParagraph(QLabel& label)
{
    const QString whole = label.text();
    if (label.heightForWidth(label.width()) <= label.height())
        return;
    // Where the text may be cut: at the blanks between its words, not among the
    // blanks it starts with (the help's IMPORTANT label stands over those).
    qsizetype start = 0;
    while (start < whole.size() && whole.at(start).isSpace())
        ++start;
    QList<qsizetype> cuts;
    for (qsizetype i = start; i < whole.size(); ++i) {
        if (whole.at(i) == QLatin1Char(' '))
            cuts << i;
    }
    const auto fits = [&](qsizetype cut) {
        label.setText(whole.left(cut) + Ellipsis);
        return label.heightForWidth(label.width()) <= label.height();
    };
    // The most words that still fit, by halving.
    qsizetype low = -1; // index into cuts of the last cut known to fit
    qsizetype high = cuts.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(cuts.at(middle)))
            low = middle;
        else
            high = middle;
    }
    label.setText(low < 0 ? Ellipsis : whole.left(cuts.at(low)) + Ellipsis);
    keepWhole(label, whole);
}
} // namespace TextFit
