// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/openfolder.h"
#include "mainwindow/bookmarkimport.h"
#include "mainwindow/windowsettings.h"
#include "quickopen/openrecorder.h"
#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"
#include "tray/trayhost.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

class CompanionWindows;
class Desktop;
class FolderPages;
class MainMenu;
class PresetDrop;
class QuickOpenWindow;
class SettingsStore;
class TitleStrip;

// The main window: the title strip, the ten pages of preset buttons, the bottom
// bar and the menu bar, with the tray icon. It owns the preset grid for the life
// of the process and is the window whose closing from code ends the program; its
// own close box only hides it (or, while there is no tray to return from, minimises
// it, or on Wayland, where a minimised window may have no way back, leaves it shown).
// A hidden window with no tray, whether its tray went away or none has come since
// the start, is shown once none has come within a few seconds.
//
// Its controls, their fonts and their layout are made the first time the window
// is shown, whichever way it comes up (see setVisible()): a program that starts
// hidden and spends the day in the tray makes only the settings, the icon and the
// tray menu's data.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(SettingsStore& store, Desktop& desktop, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Reads the settings, puts the icon into the tray, turns to page 1 and shows
    // the window unless "Hide on Startup" is stored as set.
    // inTray: start in the tray with the window hidden, whatever "Hide on
    // Startup" says (the setting itself stays as it is).
    void start(bool inTray = false);
    // Whether the window's controls are made: by start() for a shown start, by
    // the first show for a hidden one.
    bool isBuilt() const { return m_menu != nullptr; }
    // The one way on to the screen: show(), showNormal(), showMinimized() and the
    // rest all come here, and the first of them makes the controls, so that
    // nothing can show (or reach) a window without them.
    void setVisible(bool visible) override;
    // A second launch asked for the window, with the token its launcher gave it
    // (none: the tray host's, if it gave one).
    void bringForward(const QByteArray& activationToken = {});
    // Discards the tray menu's window and the help viewer, closes the window from
    // code (which saves the menu captions) and ends the event loop with status 0.
    void exitProgram();
    // Saves the 10 menu captions, as every close request does; for the desktop
    // session, which asks for the data before it ends (and at mere checkpoints).
    // Once the window has closed for good its close request has saved them, and
    // nothing can change them any more: then this saves nothing.
    void commitMenuCaptions();

    // What a later launch or the command line asks for. None of them waits for
    // the user: what needs a window (a message box, the tray menu) comes later,
    // from the event loop.
    //
    // Opens the folder of preset (menu, button) for an asker from outside (a
    // later launch, a desktop search) through the one FolderOpen, once its disk
    // has answered, and tells done how it went; a failure shows its message box
    // only while the window is on the screen, or always with boxWhileHidden.
    // done runs later, never within this call; destroying context first gives
    // the open up (the folder is not opened and done never runs), and so does a
    // later open for the same context.
    void openPresetFromOutside(int menu, int button, QObject* context, FolderOpen::Done done,
                               bool boxWhileHidden = false);
    // The tray menu at the pointer where the desktop tells where the pointer is
    // (X11); elsewhere the quick-open window instead, with the token as below.
    void popUpTrayMenuAtPointer(const QByteArray& activationToken = {});
    // The quick-open window (Ctrl+F, a later launch's --find), with the token its
    // launcher gave (none: the tray host's, if it gave one). The preset chosen in
    // it opens as a left release on its button would. typed is put in its box.
    void showQuickOpen(const QByteArray& activationToken = {}, const QString& typed = {});
    // Fills the empty presets of menu item menu from the file manager's bookmarks
    // once they have been read and their folders checked, and tells done what was
    // done. Like openPresetFromOutside, done runs later, and destroying context
    // first gives the import up.
    void importBookmarks(int menu, QObject* context, std::function<void(BookmarkImport::Result)> done);

    // How long a hidden window with no tray waits for one before it shows itself.
    static constexpr int UnreachableGraceMs = 4000;

    PresetGrid& grid() { return m_grid; }
    // How often each folder was opened, which orders the quick-open window.
    const UsageKeeper& usage() const { return m_usage; }
    UsageKeeper& usage() { return m_usage; }
    void selectPage(int menu);
    int currentPage() const { return m_currentPage; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Whether the desktop has an X11 notification area to hide into.
    virtual bool trayAvailable() const;
    // Which kinds of tray to look for.
    virtual TrayHost::Trays trays() const;
    // Where the usage history of the quick-open window is kept; none: in memory only.
    virtual QString usageHistoryFile() const { return UsageHistory::defaultFile(); }

private:
    void ensureBuilt();
    void buildWindow();
    void placeOnScreen();
    void buildBody();
    void hideToTray();
    bool isOutOfSight() const;
    void onPresetReleased(int menu, int button, Qt::MouseButton mouseButton);
    void onFolderDropped(int menu, int button, const QString& folder);
    void onTrayLeftClick();
    void onTrayRightClick(const QPoint& pos);
    void onTrayPresenceChanged();
    void keepReachable();
    void updateTrayMenuOffer();
    void onHideOnStartupToggled(bool checked);
    void onMenuCaptionChanged(int menu);
    void modifyMenu(int menu);
    void replaceMenu(int menu);

    SettingsStore& m_store;
    UsageKeeper m_usage;
    // The desktop passed in, counting each folder it opened: every window and
    // open of this one goes through it, so whichever way a folder opens, it counts.
    OpenRecorder m_countingDesktop;
    PresetGrid m_grid;
    WindowSettings m_settings;
    FolderOpen m_open;                       // every open of a preset, whoever asked
    QString m_lblHide = QStringLiteral("2"); // the start-up visibility flag as read or last toggled
    int m_currentPage = 1;
    bool m_closingFromCode = false;
    bool m_closed = false;   // closed for good: the captions are saved
    bool m_closeBox = false; // the native window's close came from outside
    bool m_framed = false;   // placed again once its frame was known

    // Made by ensureBuilt(); until then the page and the captions are in
    // m_currentPage and the grid alone.
    TitleStrip* m_title = nullptr;
    FolderPages* m_pages = nullptr;
    PresetDrop* m_drop = nullptr;
    MainMenu* m_menu = nullptr;
    TrayHost* m_tray = nullptr;
    CompanionWindows* m_companions = nullptr;
    std::unique_ptr<QuickOpenWindow> m_quickOpen; // made on first use, hidden when closed
    QTimer m_reachable{this};                     // shows a hidden window whose tray does not come
};
