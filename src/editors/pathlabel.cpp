// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/pathlabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

PathLabel::PathLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void PathLabel::setMissingPath(const QString& path) { setPath(tr("%1 (not there now)").arg(path)); }

void PathLabel::setPath(const QString& path)
{
    setText(path);
    // A folder name that looks like markup is shown as it is written.
    setToolTip(Qt::mightBeRichText(path) ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(path.toHtmlEscaped())
                                         : path);
}

QString PathLabel::shownText() const { return elided(text(), fontMetrics(), contentsRect().width()); }

QString PathLabel::elided(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // "/home/user/…/Films" keeps the parts [0, head) and [tail, n) of the path's
    // parts; the empty part before the first "/" makes the start "/home".
    const QStringList parts = path.split(QLatin1Char('/'));
    const auto join = [&parts](int head, int tail) {
        return parts.mid(0, head).join(QLatin1Char('/')) + QStringLiteral("/\u2026/") +
               parts.mid(tail).join(QLatin1Char('/'));
    };
    const auto fits = [&](int head, int tail) { return metrics.horizontalAdvance(join(head, tail)) <= width; };
    int head = 2;
    int tail = int(parts.size()) - 1;
    if (head >= tail || !fits(head, tail)) // no whole folder to leave out, or the name alone is too wide
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    // Folders go back in, nearest the end first, while at least one stays out.
    for (bool grew = true; grew && head < tail - 1;) {
        grew = false;
        if (fits(head, tail - 1)) {
            --tail;
            grew = true;
        }
        if (head < tail - 1 && fits(head + 1, tail)) {
            ++head;
            grew = true;
        }
    }
    return join(head, tail);
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}
