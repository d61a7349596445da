#include "helppictures.h"

#include "fonts.h"
#include "presetbutton.h"
#include "twips.h"

#include <QPainter>
#include <QWidget>

namespace HelpPictures
{
namespace
{
QFont windowFont() { return Fonts::layoutFont(QStringLiteral("MS Sans Serif"), 8.25); }

// Three preset buttons of a main window page, the top two given folders.
QPixmap presetButtons()
{
    QWidget page;
    page.setFont(windowFont());
    const QString captions[] = {QStringLiteral("My Documents"), QStringLiteral("Web Pages"), QString()};
    const int tops[] = {0, 430, 870};
    for (int i = 0; i < 3; ++i) {
        auto* button = new PresetButton(&page);
        button->setText(captions[i]);
        button->setGeometry(Twips::rect(0, tops[i], 2470, 435));
    }
    page.resize(Twips::px(2470), Twips::px(870 + 435));
    return page.grab();
}

QPixmap missing(const QString& what)
{
    QPixmap pixmap(240, 200);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.setFont(windowFont());
    p.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("(picture of the %1)").arg(what));
    return pixmap;
}
} // namespace

QPixmap render(HelpPicture picture)
{
    switch (picture) {
    case HelpPicture::PresetButtons:
        return presetButtons();
    case HelpPicture::MenuCaptionDialog:
        return missing(QStringLiteral("menu caption dialog"));
    case HelpPicture::FolderPresetDialog:
        return missing(QStringLiteral("folder preset dialog"));
    case HelpPicture::TrayMenu:
        return missing(QStringLiteral("tray menu"));
    }
    return {};
}
} // namespace HelpPictures
