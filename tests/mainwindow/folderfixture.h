// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/mainwindow.h"
#include "settings/keylayout.h"
#include "shared/fakedesktop.h"
#include "shared/recordingstore.h"
#include "shared/tempconfig.h"

#include <QAction>
#include <memory>

// The main window with the tray's presence decided by the test: offscreen there
// is never a notification area. Only the X11 kind of tray is looked for unless a
// test says otherwise (the bus kind is tested with a stand-in tray host on a
// private bus; here the session bus is absent).
class MainWindowUnderTest : public MainWindow
{
public:
    using MainWindow::MainWindow;
    bool tray = true;
    TrayHost::Trays kinds = TrayHost::Trays::X11Only;
    QString usageFile; // none: the usage history lasts as long as the window

protected:
    bool trayAvailable() const override { return tray; }
    TrayHost::Trays trays() const override { return kinds; }
    QString usageHistoryFile() const override { return usageFile; }
};

// A private settings file, a recording store over it, a fake desktop and the window.
struct FolderFixture
{
    TempConfig config;
    RecordingStore store{config.store};
    FakeDesktop desktop;
    std::unique_ptr<MainWindowUnderTest> window;

    void put(const QString& section, const QString& key, const QString& value)
    {
        QVERIFY(config.store.save(KeyLayout::application(), section, key, value));
    }

    MainWindowUnderTest& start(bool tray = true, TrayHost::Trays kinds = TrayHost::Trays::X11Only, bool inTray = false)
    {
        window = std::make_unique<MainWindowUnderTest>(store, desktop);
        window->tray = tray;
        window->kinds = kinds;
        window->start(inTray);
        return *window;
    }

    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    QAction* action(const QString& name) const { return find<QAction>(name); }
};
