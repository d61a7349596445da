// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helppage.h"

#include "help/helppictures.h"
#include "help/linklabel.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "look/twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace
{
constexpr int PageLeft = 0;
constexpr int PageTop = 360;
constexpr int PageWidth = 7180;
constexpr int PageHeight = 5660;
// Where the bar along the page's right edge begins: no text runs under it.
constexpr int ScrollBarLeft = 6910;

// The bar along a page's right edge: the page never scrolls, so it draws its
// arrows and an empty track, with no thumb that looks as if it could be dragged.
class EdgeScrollBar : public QScrollBar
{
public:
    explicit EdgeScrollBar(QWidget* parent)
        : QScrollBar(Qt::Vertical, parent)
    {
        setRange(0, 0);
        setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    }
};

QColor colourOf(HelpText kind)
{
    switch (kind) {
    case HelpText::Title:
        return Colours::blue();
    case HelpText::Link:
        return QColor(0x00, 0x80, 0x00);
    case HelpText::Important:
        return QColor(0xff, 0x00, 0x00);
    case HelpText::Heading:
    case HelpText::Paragraph:
        break;
    }
    return Qt::black;
}

QFont fontOf(const HelpLabel& entry, const QFont& windowFont)
{
    QFont font = windowFont;
    if (entry.kind == HelpText::Title)
        font = Fonts::layoutFont(QStringLiteral("Times New Roman"), 24);
    else if (!entry.family.isEmpty())
        font = Fonts::layoutFont(entry.family.toString(), entry.points, entry.bold);
    if (entry.kind == HelpText::Link || entry.kind == HelpText::Important)
        font.setUnderline(true);
    return font;
}

QLabel* buildLabel(const HelpLabel& entry, QWidget* page)
{
    QLabel* label = entry.kind == HelpText::Link ? new LinkLabel(page) : new QLabel(page);
    label->setObjectName(entry.name.toString());
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontOf(entry, page->font()));
    Colours::setText(*label, colourOf(entry.kind));
    label->setText(QCoreApplication::translate("HelpPages", entry.text));
    label->setGeometry(Twips::rect(entry.left, entry.top, entry.width, entry.height));
    if (entry.kind == HelpText::Paragraph) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        TextFit::fitParagraph(*label);
        return label;
    }
    if (entry.kind == HelpText::Title || entry.kind == HelpText::Link) {
        label->adjustSize(); // titles and links size themselves to their text
    } else if (entry.kind == HelpText::Heading) {
        // The stand-in faces run a little wider than the design's: a heading
        // grows to its text rather than lose its last letters.
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    }
    // A translation longer than the page is wide stops short of its edge.
    label->resize(std::min(label->width(), Twips::px(ScrollBarLeft) - label->x()), label->height());
    TextFit::elideLine(*label);
    return label;
}

void buildPicture(const HelpPictureBox& entry, QWidget* page)
{
    auto* box = new QLabel(page);
    box->setObjectName(entry.name.toString());
    const QRect rect = Twips::rect(entry.left, entry.top, entry.width, entry.height);
    box->setGeometry(rect);
    box->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const qreal dpr = page->devicePixelRatioF();
    QPixmap picture = HelpPictures::render(entry.picture);
    const QSize room = rect.size() * dpr;
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(dpr);
    box->setPixmap(picture);
}
} // namespace

QWidget* buildHelpPage(const HelpPageLayout& layout, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(layout.name.toString());
    // Placed as the twips lay it out under the bar, then filling its parent, the
    // part of the window that scrolls.
    page->setGeometry(QRect(QPoint(), Twips::rect(PageLeft, PageTop, PageWidth, PageHeight).size()));
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(palette);
    page->setAutoFillBackground(true);

    for (const HelpPictureBox& picture : layout.pictures)
        buildPicture(picture, page);
    for (const HelpLabel& label : layout.labels)
        buildLabel(label, page);

    auto* scrollBar = new EdgeScrollBar(page);
    scrollBar->setGeometry(Twips::rect(ScrollBarLeft, 0, 210, 5590));
    return page;
}
