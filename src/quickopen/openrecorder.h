// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktop.h"

#include <QPointer>

class UsageKeeper;

// The desktop's services as the windows use them, with every folder the shell
// took counted in the usage history: whichever way a preset was opened (its
// button, the tray menu, a later launch's --open, the quick-open window), it
// counts once it has really opened. Everything else is passed on unchanged.
class OpenRecorder : public Desktop
{
public:
    OpenRecorder(Desktop& desktop, UsageKeeper& usage);

    OpenResult shellOpen(const QString& target) override;
    Background::Ticket shellOpenFolder(QWidget* owner, const QString& path,
                                       std::function<void(OpenResult)> done) override;
    void messageBox(QWidget* owner, const QString& text) override;
    Retext showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed) override;
    std::shared_ptr<const DiskAccess> disk() const override { return m_desktop.disk(); }

private:
    Desktop& m_desktop;
    QPointer<UsageKeeper> m_usage;
};
