// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/aboutbox.h"

#include "desktop/desktop.h"
#include "help/linklabel.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "look/programicon.h"
#include "look/screencentre.h"
#include "look/textfit.h"
#include "look/twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace
{
// The notice as the build sets it by default (src/help/CMakeLists.txt), for
// lupdate: the about box translates what the build set, and these are the texts
// the catalogues hold.
[[maybe_unused]] constexpr const char* NoticeDefaults[] = {
    QT_TRANSLATE_NOOP("AboutBox", "Copyright"),
    QT_TRANSLATE_NOOP("AboutBox", "2024 The Vantrel developers"),
    QT_TRANSLATE_NOOP("AboutBox", "Licensed under GPL-3.0-or-later."),
};

// The window's client area; the frame FramAboutInfo sits in it with an even margin.
constexpr int ClientWidth = 4665;
constexpr int ClientHeight = 3690;

// Despite its name, the rectangle is applied as it stands, in pixels: callers convert it with
// Twips first.
QLabel* addLabel(QWidget* frame, const QString& name, const QString& text, const QRect& twips)
{
    auto* label = new QLabel(text, frame);
    label->setObjectName(name);
    // Several texts are settings of the build; as plain text, a "<" in them is shown and not read
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(twips);
    return label;
}

// A label that sizes itself to its text from its top-left corner.
QLabel* addSelfSizingLabel(QWidget* frame, const QString& name, const QString& text, int left, int top)
{
    // The zero size is only a placeholder until adjustSize measures the text. That uses the font
    // of the moment, so a label whose font changes later must be measured again.
    QLabel* label = addLabel(frame, name, text, QRect(Twips::px(left), Twips::px(top), 0, 0));
    label->adjustSize();
    return label;
}

// A self-sizing label that would run past the frame's inside ends there in "…".
void keepWithinFrame(QLabel& label, const QWidget& frame)
{
    const int right = frame.contentsRect().right();
    if (label.geometry().right() <= right)
        return;
    label.resize(right + 1 - label.x(), label.height());
    TextFit::elideLine(label);
}

// One line of an etched separator, drawn in a colour of the palette.
void addLine(QWidget* frame, const QString& name, int top, int thickness, QPalette::ColorRole colour)
{
    // The top is in twips but the thickness is in pixels, so a line stays 1 or 2 pixels thick
    // however twips convert.
    auto* line = new QWidget(frame);
    line->setObjectName(name);
    const int left = Twips::px(240);
    line->setGeometry(left, Twips::px(top), Twips::px(4200) - left, thickness);
    QPalette palette = line->palette();
    // A plain QWidget draws nothing itself; with autoFillBackground on, it is filled with its
    // Window colour, so that role carries the line's colour.
    palette.setColor(QPalette::Window, frame->palette().color(colour));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
}
} // namespace

QString AboutBox::applicationTitle() { return QStringLiteral(VANTREL_APPLICATION_TITLE); }

QString AboutBox::builtWebAddress() { return QStringLiteral(VANTREL_WEB_ADDRESS); }

AboutBox::AboutBox(Desktop& desktop, QWidget* parent, QString webAddress)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_desktop(desktop)
    , m_webAddress(std::move(webAddress))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About %1").arg(applicationTitle()));
    setWindowIcon(ProgramIcon::program());
    setFont(Fonts::control());
    setFixedSize(Twips::px(ClientWidth), Twips::px(ClientHeight));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FramAboutInfo"));
    frame->setGeometry(Twips::rect(106, 29, 4455, 3555));

    auto* icon = addLabel(frame, QStringLiteral("picIcon"), QString(), Twips::rect(320, 280, 480, 480));
    icon->setPixmap(ProgramIcon::program().pixmap(32, 32));

    auto* title = addLabel(frame, QStringLiteral("lblTitle"), applicationTitle(), Twips::rect(1080, 280, 1125, 195));
    Colours::setReadableText(*title, Qt::black);
    TextFit::elideLine(*addLabel(frame, QStringLiteral("lblVersion"),
                                 tr("Version %1").arg(QStringLiteral(VANTREL_VERSION)),
                                 Twips::rect(1080, 520, 1245, 195)));

    // The notice is a setting of the build, translated as the catalogues word its
    // default (NoticeDefaults); one set otherwise shows as it was set. Where its
    // first part runs past the places of the sign and the holder, they move along instead of overlapping.
    constexpr int Spacing = 2;
    QLabel* prefix = addSelfSizingLabel(frame, QStringLiteral("LblCopyright"), tr(VANTREL_COPYRIGHT_PREFIX), 1080, 760);
    auto* sign = addLabel(frame, QStringLiteral("Label1"), QStringLiteral("\u00a9"), QRect());
    sign->setFont(Fonts::layoutFont(QStringLiteral("MS Serif"), 9.75));
    sign->move(std::max(Twips::px(1800), prefix->geometry().right() + 1 + Spacing), Twips::px(745));
    sign->adjustSize();
    QLabel* holder = addSelfSizingLabel(frame, QStringLiteral("Lbl1998"), tr(VANTREL_COPYRIGHT_HOLDER), 2010, 760);
    holder->move(std::max(holder->x(), sign->geometry().right() + 1), holder->y());
    keepWithinFrame(*holder, *frame);
    keepWithinFrame(*addSelfSizingLabel(frame, QStringLiteral("LblRights"), tr(VANTREL_COPYRIGHT_RIGHTS), 1080, 1000),
                    *frame);

    auto* site = new LinkLabel(frame);
    site->setObjectName(QStringLiteral("Lblsite"));
    QFont siteFont = Fonts::control();
    siteFont.setUnderline(true);
    site->setFont(siteFont);
    Colours::setReadableBlueText(*site);
    site->setText(m_webAddress);
    site->move(Twips::px(1080), Twips::px(1240));
    site->adjustSize();
    site->setVisible(!m_webAddress.isEmpty());
    connect(site, &LinkLabel::clicked, this, &AboutBox::openWebPage);

    addLine(frame, QStringLiteral("Line3"), 1650, 1, QPalette::WindowText);
    addLine(frame, QStringLiteral("Line1"), 1670, 2, QPalette::Base);

    auto* description = addLabel(frame, QStringLiteral("lblDescription"),
                                 tr("Direct access to up to 80 folder presets. Can be organized by "
                                    "directory structure or subject matter. Easily accessible from the "
                                    "system tray for instant access to your favorite Windows "
                                    "directories."),
                                 Twips::rect(260, 1830, 3900, 780));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Colours::setReadableText(*description, Qt::black);
    // It grows downwards to hold its text at its width.
    description->resize(description->width(),
                        std::max(description->height(), description->heightForWidth(description->width())));

    addLine(frame, QStringLiteral("Line4"), 2790, 1, QPalette::WindowText);
    addLine(frame, QStringLiteral("Line2"), 2810, 2, QPalette::Base);

    m_ok = new QPushButton(tr("&OK"), frame);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(Twips::rect(2950, 3000, 1260, 345));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    centreOnScreen(*this, parent);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    // OK is the cancel button as well: Esc presses it.
    if (event->matches(QKeySequence::Cancel)) {
        // QDialog would reject on Esc; the click runs accept instead, so Esc and OK end with the
        // same result. Returning keeps QDialog from handling the key too. The title bar's close
        // button does not come through here and still rejects.
        m_ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutBox::openWebPage()
{
    if (m_desktop.shellOpen(m_webAddress) != OpenResult::Opened)
        m_desktop.messageBox(this, tr("Error executing command.\nPlease sign on and retry."));
}
