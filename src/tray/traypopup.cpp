// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/traypopup.h"

#include "desktop/openfolder.h"
#include "look/textfit.h"
#include "settings/presetgrid.h"
#include "tray/exportedmenu.h"
#include "tray/leftbuttononly.h"

#include <QCoreApplication>
#include <QMenu>

namespace
{
// The trailing blanks keep the menu at least as wide as this caption.
QString exitCaption() { return TrayPopup::tr("E&xit") + QString(51, QLatin1Char(' ')); }
} // namespace

TrayPopup::TrayPopup(const PresetGrid& grid, FolderOpen& open, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_open(open)
{
    setObjectName(QStringLiteral("FrmPopup"));
    buildMenu();
}

QMenu* TrayPopup::popupMenu() { return m_popup; }

// exec() returns only when the menu has closed. Opening it sends aboutToShow, so the captions are
// fresh before it is drawn.
void TrayPopup::popupAt(const QPoint& globalPos) { m_popup->exec(globalPos); }

void TrayPopup::buildMenu()
{
    auto* leftOnly = new LeftButtonOnly(this);
    m_popup = new QMenu(QStringLiteral("Popup"), this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    m_popup->installEventFilter(leftOnly);
    connect(m_popup, &QMenu::aboutToShow, this, &TrayPopup::refreshCaptions);

    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        const QString menuName = QStringLiteral("mnu%1b").arg(menu);
        QMenu* submenu = m_popup->addMenu(menuName);
        submenu->setObjectName(menuName);
        submenu->menuAction()->setObjectName(menuName);
        submenu->installEventFilter(leftOnly);
        m_menus[Preset::menuSlot(menu)] = submenu;
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            QAction* entry = submenu->addAction(QString());
            entry->setObjectName(QStringLiteral("mnuButton") + Preset::suffix(menu, button));
            // What the window's button calls a preset without a caption.
            entry->setProperty(
                ExportedMenu::BlankEntryName,
                QCoreApplication::translate("FolderPages", "Empty preset %1").arg(Preset::suffix(menu, button)));
            connect(entry, &QAction::triggered, this, [this, menu, button] { openPreset(menu, button); });
            m_presets[Preset::slot(menu, button)] = entry;
        }
    }

    m_popup->addSeparator()->setObjectName(QStringLiteral("spacer2"));
    connect(addCommand("mnuHelp", tr("&Help")), &QAction::triggered, this, &TrayPopup::helpRequested);
    connect(addCommand("mnuConfig", tr("&Configure")), &QAction::triggered, this, &TrayPopup::configureRequested);
    m_popup->addSeparator()->setObjectName(QStringLiteral("spacer1"));
    connect(addCommand("mnuClose", exitCaption()), &QAction::triggered, this, &TrayPopup::exitRequested);
}

// The action goes to the end of the menu, so the order of the calls in buildMenu() is the order on
// screen.
QAction* TrayPopup::addCommand(const char* name, const QString& caption)
{
    QAction* action = m_popup->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// 90 plain copies, menu by menu: nothing is filtered, trimmed or marked (only a
// caption longer than any menu can show is cut to what it can). An "&" marks the
// access key as in every other menu of the program.
void TrayPopup::refreshCaptions()
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        m_menus[Preset::menuSlot(menu)]->setTitle(TextFit::drawable(m_grid.menuCaption(menu)));
        for (int button = 0; button < Preset::ButtonCount; ++button)
            m_presets[Preset::slot(menu, button)]->setText(TextFit::drawable(m_grid.presetCaption(menu, button)));
    }
}

// The path is read at the moment of choosing, never copied into the menu.
void TrayPopup::openPreset(int menu, int button) { m_open.open(this, m_grid.presetPath(menu, button)); }
