// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/helppictures.h"

#include "desktop/nodesktop.h"
#include "desktop/openfolder.h"
#include "editors/folderpresetdialog.h"
#include "editors/menucaptiondialog.h"
#include "look/fonts.h"
#include "look/programicon.h"
#include "look/twips.h"
#include "settings/presetgrid.h"
#include "settings/settingsstore.h"
#include "tray/traypopup.h"
#include "widgets/drivelist.h"
#include "widgets/folderlist.h"
#include "widgets/presetbutton.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace HelpPictures
{
namespace
{
class NoStore : public SettingsStore
{
public:
    QString read(const QString&, const QString&, const QString&) override { return {}; }
    bool saveAll(const QString&, const QList<SettingsWrite>&) override { return false; }
    bool deleteSection(const QString&, const QString&) override { return false; }
};

// A dialog as it stands on the desktop: its client area inside a plain frame
// with a title bar carrying its icon, its caption and a close box.
QPixmap framed(QWidget& window)
{
    const QPixmap client = window.grab();
    const qreal dpr = client.devicePixelRatio();
    const QSize clientSize = client.deviceIndependentSize().toSize();
    constexpr int Border = 3;
    constexpr int TitleHeight = 20;
    const QPalette palette = window.palette();

    QPixmap picture(QSize(clientSize.width() + 2 * Border, clientSize.height() + TitleHeight + 2 * Border) * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(palette.color(QPalette::Window));
    QPainter p(&picture);
    const QRect outer(QPoint(), picture.deviceIndependentSize().toSize());
    p.setPen(palette.color(QPalette::Shadow));
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect title(Border, Border, clientSize.width(), TitleHeight - 2);
    p.fillRect(title, palette.color(QPalette::Highlight));
    window.windowIcon().paint(&p, QRect(title.left() + 2, title.top() + 1, 16, 16));
    QFont font = Fonts::control();
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette.color(QPalette::HighlightedText));
    p.drawText(title.adjusted(22, 0, -22, 0), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    p.drawText(QRect(title.right() - 18, title.top(), 18, title.height()), Qt::AlignCenter, QStringLiteral("\u00d7"));
    p.drawPixmap(QPoint(Border, Border + TitleHeight), client);
    return picture;
}

// A browse dialog's lists on a typical system rather than this machine's, so
// that a picture never waits for a disk: one volume, "/", and folder with the
// subfolders /usr and /usr/local have on most systems.
void showTypicalFolder(BrowseDialog& dialog, const QString& folder)
{
    dialog.driveList()->setVolumes({{QStringLiteral("/"), QString(), QStringLiteral("/"), true}});
    dialog.folderList()->showListing(folder, {QStringLiteral("bin"), QStringLiteral("games"), QStringLiteral("include"),
                                              QStringLiteral("lib"), QStringLiteral("sbin"), QStringLiteral("share"),
                                              QStringLiteral("src")});
}

// The menu caption dialog with a name of the user's own typed in.
QPixmap menuCaptionDialog()
{
    PresetGrid grid;
    NoStore store;
    NoDesktop desktop;
    MenuCaptionDialog dialog(grid, store, desktop, 1, QString());
    showTypicalFolder(dialog, QStringLiteral("/usr"));
    dialog.customText()->setText(QCoreApplication::translate("HelpPictures", "My Web Pages"));
    return framed(dialog);
}

// The folder preset dialog after a folder was chosen in its folder list.
QPixmap folderPresetDialog()
{
    PresetGrid grid;
    NoStore store;
    NoDesktop desktop;
    FolderPresetDialog dialog(grid, store, desktop.disk(), 1, 0);
    showTypicalFolder(dialog, QStringLiteral("/usr/local"));
    return framed(dialog);
}

// Three preset buttons of a main window page, the top two given folders.
QPixmap presetButtons()
{
    QWidget page;
    page.setFont(Fonts::control());
    const QString captions[] = {QCoreApplication::translate("HelpPictures", "My Documents"),
                                QCoreApplication::translate("HelpPictures", "Web Pages"), QString()};
    const int tops[] = {0, 430, 870};
    for (int i = 0; i < 3; ++i) {
        auto* button = new PresetButton(&page);
        button->setText(captions[i]);
        button->setGeometry(Twips::rect(0, tops[i], 2470, 435));
    }
    page.resize(Twips::px(2470), Twips::px(870 + 435));
    return page.grab();
}

// The tray menu with the submenu of its first menu item unfolded beside it.
QPixmap trayMenu()
{
    PresetGrid grid;
    const QString menus[] = {QCoreApplication::translate("HelpPictures", "Document Folders"),
                             QCoreApplication::translate("HelpPictures", "My Web Pages"),
                             QCoreApplication::translate("HelpPictures", "Sound Files")};
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        grid.nameMenu(menu, menu <= 3 ? menus[Preset::menuSlot(menu)] : QString());
    const QString presets[] = {
        QCoreApplication::translate("HelpPictures", "Letters"), QCoreApplication::translate("HelpPictures", "Invoices"),
        QCoreApplication::translate("HelpPictures", "Reports"), QCoreApplication::translate("HelpPictures", "Manuals"),
        QCoreApplication::translate("HelpPictures", "Recipes")};
    for (int button = 0; button < 5; ++button)
        grid.setPresetCaption(1, button, presets[button]);

    NoDesktop desktop;
    FolderOpen open(desktop, nullptr);
    TrayPopup holder(grid, open);
    QMenu* popup = holder.popupMenu();
    Q_EMIT popup->aboutToShow(); // the menu copies its captions as it opens
    QAction* first = popup->actions().constFirst();
    QMenu* submenu = first->menu();
    popup->setActiveAction(first);
    popup->resize(popup->sizeHint());
    submenu->resize(submenu->sizeHint());
    const QPixmap main = popup->grab();
    const QPixmap sub = submenu->grab();

    const QSize mainSize = main.deviceIndependentSize().toSize();
    const QSize subSize = sub.deviceIndependentSize().toSize();
    // The submenu's first entry lines up with the entry it unfolds from.
    QPoint mainAt;
    const int firstTop = submenu->actionGeometry(submenu->actions().constFirst()).top();
    QPoint subAt(mainSize.width() - 4, popup->actionGeometry(first).top() - firstTop);
    if (subAt.y() < 0) {
        mainAt.setY(-subAt.y());
        subAt.setY(0);
    }
    // Under the menus, the panel with the tray icon the menu popped up from.
    constexpr int Gap = 4;
    constexpr int PanelHeight = 24;
    const int menusHeight = std::max(mainAt.y() + mainSize.height(), subAt.y() + subSize.height());
    const QSize size(subAt.x() + subSize.width(), menusHeight + Gap + PanelHeight);
    const qreal dpr = main.devicePixelRatio();
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(QColor(0xc8, 0xd4, 0xe3)); // the desktop behind the menu
    QPainter p(&picture);
    p.drawPixmap(mainAt, main);
    p.drawPixmap(subAt, sub);
    const QRect panel(0, size.height() - PanelHeight, size.width(), PanelHeight);
    p.fillRect(panel, popup->palette().color(QPalette::Window));
    p.setPen(popup->palette().color(QPalette::Mid));
    p.drawLine(panel.topLeft(), panel.topRight());
    ProgramIcon::program().paint(&p, QRect(panel.left() + 4, panel.top() + (PanelHeight - 16) / 2, 16, 16));
    return picture;
}
} // namespace

QPixmap render(HelpPicture picture)
{
    switch (picture) {
    case HelpPicture::MenuCaptionDialog:
        return menuCaptionDialog();
    case HelpPicture::FolderPresetDialog:
        return folderPresetDialog();
    case HelpPicture::PresetButtons:
        return presetButtons();
    case HelpPicture::TrayMenu:
        return trayMenu();
    }
    return {};
}
} // namespace HelpPictures
