// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/mainwindow.h"

#include "desktop/desktop.h"
#include "desktop/openfolder.h"
#include "look/fonts.h"
#include "look/programicon.h"
#include "look/screencentre.h"
#include "look/twips.h"
#include "mainwindow/activationtoken.h"
#include "mainwindow/companionwindows.h"
#include "mainwindow/editorlauncher.h"
#include "mainwindow/folderpages.h"
#include "mainwindow/hidebar.h"
#include "mainwindow/mainmenu.h"
#include "mainwindow/presetdrop.h"
#include "mainwindow/titlestrip.h"
#include "quickopen/quickopenwindow.h"
#include "settings/keylayout.h"
#include "tray/trayhost.h"
#include "tray/traymenuexport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

MainWindow::MainWindow(SettingsStore& store, Desktop& desktop, QWidget* parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_countingDesktop(desktop, m_usage)
    , m_settings(store)
    , m_open(m_countingDesktop, this)
{
    setObjectName(QStringLiteral("FrmFolder"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setWindowIcon(ProgramIcon::program());
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Neither this window nor the program's dialogs can change size.
    keepFixedSizeWindowsUnmaximised();

    m_tray = new TrayHost([this] { return trayAvailable(); }, this);
    m_companions = new CompanionWindows(m_grid, m_countingDesktop, m_open, this);
    m_reachable.setSingleShot(true);
    m_reachable.setInterval(UnreachableGraceMs);
    connect(&m_reachable, &QTimer::timeout, this, &MainWindow::keepReachable);

    connect(m_tray, &TrayHost::leftClicked, this, &MainWindow::onTrayLeftClick);
    // Queued: a tray host on the session bus waits for the answer to its request,
    // which must not wait for the menu to close.
    connect(m_tray, &TrayHost::rightClicked, this, &MainWindow::onTrayRightClick, Qt::QueuedConnection);
    connect(m_tray, &TrayHost::presenceChanged, this, &MainWindow::onTrayPresenceChanged);
    connect(m_companions, &CompanionWindows::configureRequested, this, [this] { bringForward(); });
    connect(m_companions, &CompanionWindows::exitRequested, this, &MainWindow::exitProgram);
}

MainWindow::~MainWindow() = default;

void MainWindow::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QMainWindow::setVisible(visible);
}

// Once, as the window first comes up: the controls show the grid as it is now
// and the page last chosen, whatever changed while the window was still unmade.
void MainWindow::ensureBuilt()
{
    if (m_menu)
        return;
    buildWindow();
    selectPage(m_currentPage);
    m_menu->setHideOnStartup(m_lblHide == QLatin1String(KeyLayout::FormStateHidden));
}

void MainWindow::buildWindow()
{
    buildBody();
    m_menu = new MainMenu(m_grid, menuBar());
    connect(m_menu, &MainMenu::pageChosen, this, &MainWindow::selectPage);
    connect(m_menu, &MainMenu::modifyChosen, this, &MainWindow::modifyMenu);
    connect(m_menu, &MainMenu::replaceChosen, this, &MainWindow::replaceMenu);
    connect(m_menu, &MainMenu::hideOnStartupToggled, this, &MainWindow::onHideOnStartupToggled);
    connect(m_menu, &MainMenu::contentsChosen, m_companions, &CompanionWindows::openHelp);
    connect(m_menu, &MainMenu::aboutChosen, m_companions, &CompanionWindows::showAbout);
    // Ctrl+F wherever the focus is in the window; the menus stay as they are.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] { showQuickOpen(); });

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
    placeOnScreen();
}

// The client area below the menu bar is 2535 x 4395 twips; the window opens with
// it at 375, 1965 every time, as long as the whole window fits on the screen's
// free area there (on a small screen, or a large scale factor, it may not): then
// it moves just enough to fit. Its frame is known once the window manager has
// framed it; until then the window alone is kept on the screen.
void MainWindow::placeOnScreen()
{
    const QPoint body(Twips::px(375), Twips::px(1965));
    const QRect laidOut(body - centralWidget()->pos(), size());
    const QScreen* onScreen = screen();
    if (!onScreen) {
        setGeometry(laidOut);
        return;
    }
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(keptWhollyIn(laidOut.marginsAdded(frame), onScreen->availableGeometry()).marginsRemoved(frame));
}

void MainWindow::buildBody()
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

    connect(m_pages, &FolderPages::presetReleased, this, &MainWindow::onPresetReleased);
    m_drop = new PresetDrop(*m_pages, m_countingDesktop, this);
    connect(m_drop, &PresetDrop::folderDropped, this, &MainWindow::onFolderDropped);
    connect(bar, &HideBar::exitClicked, this, &MainWindow::exitProgram);
    connect(bar, &HideBar::hideClicked, this, &MainWindow::hideToTray);
    setCentralWidget(body);
}

// Called only once the session bus has no tray host: Qt's own check looks there
// first, and waits for the bus.
bool MainWindow::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

TrayHost::Trays MainWindow::trays() const
{
    // Wayland has no X11 tray.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return TrayHost::Trays::BusOnly;
    return TrayHost::Trays::BusThenX11;
}

void MainWindow::start(bool inTray)
{
    m_usage.keepIn(usageHistoryFile());
    setWindowIcon(m_tray->picture());
    m_settings.readGrid(m_grid);
    connect(&m_grid, &PresetGrid::menuCaptionChanged, this, &MainWindow::onMenuCaptionChanged);
    connect(&m_grid, &PresetGrid::presetCaptionChanged, m_tray, &TrayHost::menuCaptionsChanged);
    m_lblHide = m_settings.readFormState();
    const TrayHost::Trays kinds = trays();
    if (kinds != TrayHost::Trays::X11Only)
        m_tray->exportMenu([this] { return m_companions->trayMenu(); });
    updateTrayMenuOffer();
    m_tray->putInTray(kinds);
    if (m_lblHide != QLatin1String(KeyLayout::FormStateHidden) && !inTray) {
        show();
        return;
    }
    // A hidden start with no tray yet waits for one like a hidden window whose tray
    // went away: at login the session starts its programs before the panel.
    onTrayPresenceChanged();
}

void MainWindow::bringForward(const QByteArray& activationToken)
{
    // A later launch's token first: the tray host's, if any, is older.
    const QByteArray fromTray = m_tray->takeActivationToken().toUtf8();
    const ScopedActivationToken token(activationToken.isEmpty() ? fromTray : activationToken);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::exitProgram()
{
    if (m_quickOpen)
        m_quickOpen->hide();
    m_companions->discardTrayMenu();
    m_companions->closeHelp();
    m_closingFromCode = true;
    close();
}

void MainWindow::commitMenuCaptions()
{
    if (!m_closed)
        m_settings.saveMenuCaptions(m_grid);
}

void MainWindow::selectPage(int menu)
{
    if (!Preset::isValidMenu(menu))
        return;
    m_currentPage = menu;
    if (!m_menu)
        return; // the page the window opens on
    m_title->setCaption(m_grid.menuCaption(menu));
    m_pages->showPage(menu);
    m_menu->checkPage(menu);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_settings.saveMenuCaptions(m_grid);
    const bool closeBox = event->spontaneous() || std::exchange(m_closeBox, false);
    if (closeBox && !m_closingFromCode) {
        // The close box and the window menu's Close only put the window away.
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    m_closed = true;
    m_reachable.stop();
    m_tray->leave();
    QCoreApplication::exit(0);
}

void MainWindow::hideToTray()
{
    if (m_tray->inTray())
        hide();
    else if (trays() == TrayHost::Trays::BusOnly)
        ; // minimised, some Wayland compositors offer no way back: the window stays
    else
        showMinimized(); // no tray to come back from
}

void MainWindow::keepReachable()
{
    if (isHidden() && !m_tray->inTray())
        show();
}

void MainWindow::onTrayPresenceChanged()
{
    if (!isHidden() || m_tray->inTray()) {
        m_reachable.stop();
        return;
    }
    // Hidden with no tray to come back from: a tray host that is still starting
    // (a panel started after the program at login), one that restarts, or a bus
    // that is slow to answer gets a few seconds to take the icon (back) before
    // the window is shown. One that comes later finds the window shown.
    if (!m_reachable.isActive())
        m_reachable.start();
}

void MainWindow::updateTrayMenuOffer()
{
    static const bool withdrawn = TrayMenuExport::withdrawnWhileShownHere();
    m_tray->offerMenu(!withdrawn || isOutOfSight());
}

// The close box reaches the native window as a spontaneous close; on Wayland Qt
// hands it on to the widget as if it came from code.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Close)
        m_closeBox = event->spontaneous();
    // Framed and on the screen for the first time: now the frame's size is known.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() &&
        !std::exchange(m_framed, true) && !windowHandle()->frameMargins().isNull())
        placeOnScreen();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape gives up an open, or a dropped folder, whose disk has not answered yet.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        (m_open.isPending(this) || (m_drop && m_drop->isWaiting()))) {
        m_open.giveUp(this);
        if (m_drop)
            m_drop->giveUpWaitingDrop();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
    updateTrayMenuOffer();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    updateTrayMenuOffer();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateTrayMenuOffer();
}

bool MainWindow::isOutOfSight() const { return isHidden() || isMinimized(); }

void MainWindow::onPresetReleased(int menu, int button, Qt::MouseButton mouseButton)
{
    if (mouseButton == Qt::LeftButton)
        m_open.open(this, m_grid.presetPath(menu, button));
    else if (mouseButton == Qt::RightButton)
        EditorLauncher::choosePresetFolder(this, m_grid, m_store, m_countingDesktop.disk(), menu, button);
}

void MainWindow::onFolderDropped(int menu, int button, const QString& folder)
{
    EditorLauncher::choosePresetFolderAt(this, m_grid, m_store, m_countingDesktop.disk(), menu, button, folder);
}

void MainWindow::openPresetFromOutside(int menu, int button, QObject* context, FolderOpen::Done done,
                                       bool boxWhileHidden)
{
    m_open.openFromOutside(context, m_grid.presetPath(menu, button), std::move(done), boxWhileHidden);
}

void MainWindow::popUpTrayMenuAtPointer(const QByteArray& activationToken)
{
    // Only X11 tells a program where the pointer is and lets it place a menu there.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_companions->popUpTrayMenu(QCursor::pos());
    else
        showQuickOpen(activationToken);
}

void MainWindow::showQuickOpen(const QByteArray& activationToken, const QString& typed)
{
    const QByteArray fromTray = m_tray->takeActivationToken().toUtf8();
    const ScopedActivationToken token(activationToken.isEmpty() ? fromTray : activationToken);
    if (!m_quickOpen) {
        // No parent: it is a window of its own, shown whether the main window is or not.
        m_quickOpen = std::make_unique<QuickOpenWindow>(m_grid, m_usage);
        connect(m_quickOpen.get(), &QuickOpenWindow::chosen, this,
                [this](int menu, int button) { m_open.open(this, m_grid.presetPath(menu, button)); });
    }
    m_quickOpen->present(typed);
}

void MainWindow::importBookmarks(int menu, QObject* context, std::function<void(BookmarkImport::Result)> done)
{
    BookmarkImport::run(m_grid, m_store, m_countingDesktop.disk(), menu, context, std::move(done));
}

void MainWindow::onTrayLeftClick()
{
    if (isOutOfSight())
        bringForward();
}

void MainWindow::onTrayRightClick(const QPoint& pos)
{
    if (isOutOfSight())
        m_companions->popUpTrayMenu(pos);
}

void MainWindow::onHideOnStartupToggled(bool checked)
{
    m_lblHide = QLatin1String(checked ? KeyLayout::FormStateHidden : KeyLayout::FormStateShown);
    m_settings.saveFormState(m_lblHide);
}

void MainWindow::onMenuCaptionChanged(int menu)
{
    if (m_title && menu == m_currentPage)
        m_title->setCaption(m_grid.menuCaption(menu));
    m_tray->menuCaptionsChanged();
}

void MainWindow::modifyMenu(int menu)
{
    selectPage(menu);
    EditorLauncher::modifyMenu(this, m_grid, m_store, m_countingDesktop, menu);
}

void MainWindow::replaceMenu(int menu)
{
    selectPage(menu);
    EditorLauncher::replaceMenu(this, m_grid, m_store, m_countingDesktop, menu);
}
