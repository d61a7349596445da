// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmfolder.h"

#include "companionwindows.h"
#include "desktop.h"
#include "editorlauncher.h"
#include "folderpages.h"
#include "fonts.h"
#include "hidebar.h"
#include "keylayout.h"
#include "mainmenu.h"
#include "openfolder.h"
#include "presetdrop.h"
#include "programicon.h"
#include "titlestrip.h"
#include "trayhost.h"
#include "twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QCursor>
#include <QLayout>
#include <QMenuBar>

FrmFolder::FrmFolder(SettingsStore& store, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_desktop(desktop)
    , m_settings(store)
{
    setObjectName(QStringLiteral("FrmFolder"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setWindowIcon(ProgramIcon::program());
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_tray = new TrayHost([this] { return trayAvailable(); }, this);
    m_companions = new CompanionWindows(m_grid, m_desktop, this);
    // Qt chooses between the bus tray and the X11 tray when the icon is made.
    m_companions->offerTrayMenu(*m_tray->icon());

    connect(m_tray, &TrayHost::leftClicked, this, &FrmFolder::onTrayLeftClick);
    // Queued: a tray host on the session bus waits for the answer to its request,
    // which must not wait for the menu to close.
    connect(m_tray, &TrayHost::rightClicked, this, &FrmFolder::onTrayRightClick, Qt::QueuedConnection);
    connect(m_companions, &CompanionWindows::configureRequested, this, &FrmFolder::bringForward);
    connect(m_companions, &CompanionWindows::exitRequested, this, &FrmFolder::exitProgram);
}

FrmFolder::~FrmFolder() = default;

void FrmFolder::buildWindow()
{
    buildBody();
    m_menu = new MainMenu(m_grid, menuBar());
    connect(m_menu, &MainMenu::pageChosen, this, &FrmFolder::selectPage);
    connect(m_menu, &MainMenu::modifyChosen, this, &FrmFolder::modifyMenu);
    connect(m_menu, &MainMenu::replaceChosen, this, &FrmFolder::replaceMenu);
    connect(m_menu, &MainMenu::hideOnStartupToggled, this, &FrmFolder::onHideOnStartupToggled);
    connect(m_menu, &MainMenu::contentsChosen, m_companions, &CompanionWindows::openHelp);
    connect(m_menu, &MainMenu::aboutChosen, m_companions, &CompanionWindows::showAbout);
    connect(&m_grid, &PresetGrid::menuCaptionChanged, this, &FrmFolder::onMenuCaptionChanged);

    // The client area below the menu bar is 2535 x 4395 twips; the window always
    // opens with it at 375, 1965.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    const QPoint body(Twips::px(375), Twips::px(1965));
    setGeometry(QRect(body - centralWidget()->pos(), size()));
}

void FrmFolder::buildBody()
{
    auto* body = new QWidget(this);
    body->setFixedSize(Twips::px(2535), Twips::px(4395));
    body->setFont(Fonts::control());

    m_title = new TitleStrip(body);
    m_title->setGeometry(Twips::rect(10, 0, 2520, 400));
    m_pages = new FolderPages(m_grid, body);
    m_pages->setGeometry(Twips::rect(0, 420, 2540, 3540));
    auto* bar = new HideBar(body);
    bar->move(0, body->height() - bar->height()); // aligned to the bottom edge

    connect(m_pages, &FolderPages::presetReleased, this, &FrmFolder::onPresetReleased);
    auto* drop = new PresetDrop(*m_pages, this);
    connect(drop, &PresetDrop::folderDropped, this, &FrmFolder::onFolderDropped);
    connect(bar, &HideBar::exitClicked, this, &FrmFolder::exitProgram);
    connect(bar, &HideBar::hideClicked, this, &FrmFolder::hideToTray);
    setCentralWidget(body);
}

bool FrmFolder::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void FrmFolder::start()
{
    setWindowIcon(m_tray->icon()->icon());
    m_settings.readGrid(m_grid);
    m_tray->putInTray();
    // The controls are made once the icon is in the tray, from the grid as read:
    // a hidden start shows its icon without waiting for the window (the fonts
    // above all, whose first use reads the font database).
    buildWindow();
    selectPage(1);

    m_lblHide = m_settings.readFormState();
    const bool hideOnStartup = m_lblHide == QLatin1String(KeyLayout::FormStateHidden);
    m_menu->setHideOnStartup(hideOnStartup);
    // Without a tray a hidden window could not be reached again.
    if (!hideOnStartup || !m_tray->inTray())
        show();
}

void FrmFolder::bringForward()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void FrmFolder::exitProgram()
{
    m_companions->discardTrayMenu();
    m_companions->closeHelp();
    m_closingFromCode = true;
    close();
}

void FrmFolder::commitMenuCaptions()
{
    if (!m_closed)
        m_settings.saveMenuCaptions(m_grid);
}

void FrmFolder::selectPage(int menu)
{
    if (!Preset::isValidMenu(menu))
        return;
    m_title->setCaption(m_grid.menuCaption(menu));
    m_pages->showPage(menu);
    m_menu->checkPage(menu);
    m_currentPage = menu;
}

void FrmFolder::closeEvent(QCloseEvent* event)
{
    m_settings.saveMenuCaptions(m_grid);
    if (event->spontaneous() && !m_closingFromCode) {
        // The close box and the window menu's Close only put the window away.
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    m_closed = true;
    m_tray->icon()->hide();
    QCoreApplication::exit(0);
}

void FrmFolder::hideToTray()
{
    if (m_tray->inTray())
        hide();
    else
        showMinimized(); // no tray to come back from
}

bool FrmFolder::isOutOfSight() const { return isHidden() || isMinimized(); }

void FrmFolder::onPresetReleased(int menu, int button, Qt::MouseButton mouseButton)
{
    if (mouseButton == Qt::LeftButton)
        openFolder(m_desktop, this, m_grid.presetPath(menu, button));
    else if (mouseButton == Qt::RightButton)
        EditorLauncher::choosePresetFolder(this, m_grid, m_store, menu, button);
}

void FrmFolder::onFolderDropped(int menu, int button, const QString& folder)
{
    EditorLauncher::choosePresetFolderAt(this, m_grid, m_store, menu, button, folder);
}

bool FrmFolder::openPresetFromOutside(int menu, int button)
{
    if (!Desktop::failed(m_desktop.shellOpenFolder(this, m_grid.presetPath(menu, button))))
        return true;
    if (!isOutOfSight())
        QTimer::singleShot(0, this, [this] { m_desktop.messageBox(this, QStringLiteral("Error executing command.")); });
    return false;
}

void FrmFolder::popUpTrayMenuAtPointer()
{
    // Only X11 tells a program where the pointer is and lets it place a menu there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_companions->popUpTrayMenu(QCursor::pos());
    else
        bringForward();
}

BookmarkImport::Result FrmFolder::importBookmarks(int menu)
{
    return BookmarkImport::fill(m_grid, m_store, menu, Bookmarks::readUser());
}

void FrmFolder::onTrayLeftClick()
{
    if (isOutOfSight())
        bringForward();
}

void FrmFolder::onTrayRightClick()
{
    if (isOutOfSight())
        m_companions->popUpTrayMenu(QCursor::pos());
}

void FrmFolder::onHideOnStartupToggled(bool checked)
{
    m_lblHide = QLatin1String(checked ? KeyLayout::FormStateHidden : KeyLayout::FormStateShown);
    m_settings.saveFormState(m_lblHide);
}

void FrmFolder::onMenuCaptionChanged(int menu)
{
    if (menu == m_currentPage)
        m_title->setCaption(m_grid.menuCaption(menu));
}

void FrmFolder::modifyMenu(int menu)
{
    selectPage(menu);
    EditorLauncher::modifyMenu(this, m_grid, m_store, m_desktop, menu);
}

void FrmFolder::replaceMenu(int menu)
{
    selectPage(menu);
    EditorLauncher::replaceMenu(this, m_grid, m_store, m_desktop, menu);
}
