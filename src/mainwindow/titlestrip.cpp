// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/titlestrip.h"

#include "look/colours.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "look/twips.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace
{
// Draws its text as a menu entry does: a single "&" is not drawn and underlines
// the next character, "&&" draws one "&". Painted as plain text, without the rich
// text engine, which would cost the program its parser and document layout
// (half a MiB) at every start for one underline.
class AccessKeyLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int flags =
            int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic | Qt::TextSingleLine;
        // One pixel off the bottom: the line sits where the rich text label drew it.
        style()->drawItemText(&painter, contentsRect().adjusted(0, 0, 0, -1), flags, palette(), isEnabled(), text(),
                              foregroundRole());
    }
};
} // namespace

TitleStrip::TitleStrip(QWidget* parent)
    : QFrame(parent)
    , m_label(new AccessKeyLabel(this))
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_label->setObjectName(QStringLiteral("LblMenus"));
    m_label->setGeometry(Twips::rect(10, 135, 2460, 210));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(false);
    m_label->setFont(Fonts::caption());
    m_label->setAutoFillBackground(false);
    Colours::setReadableBlueText(*m_label);
}

void TitleStrip::setCaption(const QString& caption)
{
    m_caption = caption;
    m_label->setText(TextFit::drawable(caption));
}
