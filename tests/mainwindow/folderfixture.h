// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fakedesktop.h"
#include "frmfolder.h"
#include "keylayout.h"
#include "recordingstore.h"
#include "tempconfig.h"

#include <QAction>
#include <memory>

// The main window with the tray's presence decided by the test: offscreen there
// is never a notification area.
class TestFolder : public FrmFolder
{
public:
    using FrmFolder::FrmFolder;
    bool tray = true;

protected:
    bool trayAvailable() const override { return tray; }
};

// A private settings file, a recording store over it, a fake desktop and the window.
struct FolderFixture
{
    TempConfig config;
    RecordingStore store{config.store};
    FakeDesktop desktop;
    std::unique_ptr<TestFolder> window;

    void put(const QString& section, const QString& key, const QString& value)
    {
        QVERIFY(config.store.save(KeyLayout::application(), section, key, value));
    }

    TestFolder& start(bool tray = true)
    {
        window = std::make_unique<TestFolder>(store, desktop);
        window->tray = tray;
        window->start();
        return *window;
    }

    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    QAction* action(const QString& name) const { return find<QAction>(name); }
};
