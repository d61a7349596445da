// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktop.h"

#include <QUrl>
#include <functional>
#include <memory>

// The desktop services through Qt: folders and web addresses go to the desktop's
// opener (xdg-open and friends) as URLs, never through a shell and never as a
// command-line option; messages are QMessageBox. Whether a path is a folder is
// asked off the interface thread, and the folder opens when its disk answers.
class QtDesktop : public Desktop
{
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // opener defaults to QDesktopServices::openUrl.
    explicit QtDesktop(UrlOpener opener = {});

    // A web or mail address is opened as it is; anything else fails.
    OpenResult shellOpen(const QString& target) override;
    // Only an existing folder (the path made absolute against the current folder)
    // is opened, as a file: URL.
    Background::Ticket shellOpenFolder(QWidget* owner, const QString& path,
                                       std::function<void(OpenResult result)> done) override;
    void messageBox(QWidget* owner, const QString& text) override;
    Retext showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed) override;
    // The machine's own disks.
    std::shared_ptr<const DiskAccess> disk() const override { return m_disk; }

private:
    UrlOpener m_opener;
    std::shared_ptr<const DiskAccess> m_disk = std::make_shared<const SystemDisk>();
};
