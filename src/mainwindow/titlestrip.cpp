// SPDX-License-Identifier: GPL-3.0-or-later
#include "titlestrip.h"

#include "fonts.h"
#include "twips.h"

#include <QLabel>

TitleStrip::TitleStrip(QWidget* parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_label->setObjectName(QStringLiteral("LblMenus"));
    m_label->setGeometry(Twips::rect(10, 135, 2460, 210));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::RichText);
    m_label->setWordWrap(false);
    m_label->setFont(Fonts::caption());
    m_label->setAutoFillBackground(false);
    Colours::setText(*m_label, Colours::blue());
}

void TitleStrip::setCaption(const QString& caption)
{
    m_caption = caption;
    m_label->setText(accessKeyHtml(caption));
}

QString TitleStrip::accessKeyHtml(const QString& caption)
{
    QString html;
    html.reserve(caption.size() + 16);
    bool underlineNext = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && !underlineNext) {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
                html += QStringLiteral("&amp;");
                ++i;
            } else {
                underlineNext = true; // the mark itself is not drawn
            }
            continue;
        }
        // One drawn character, a surrogate pair kept whole.
        const qsizetype length =
            caption.at(i).isHighSurrogate() && i + 1 < caption.size() && caption.at(i + 1).isLowSurrogate() ? 2 : 1;
        QString drawn = caption.mid(i, length).toHtmlEscaped();
        i += length - 1;
        // Rich text folds runs of blanks into one; the caption keeps them.
        drawn.replace(u' ', QStringLiteral("&nbsp;"));
        if (underlineNext) {
            html += QStringLiteral("<u>") + drawn + QStringLiteral("</u>");
            underlineNext = false;
        } else {
            html += drawn;
        }
    }
    return html;
}
