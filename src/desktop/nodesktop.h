// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktop.h"

// A desktop that does nothing: it opens nothing, shows no message, and its disk
// holds nothing, so no job on it touches a real disk. A window is given it when
// it is only drawn or timed, never used by a person: the help pictures, built
// from live widgets, and the benchmarks. Every folder open fails, later, as any
// answer comes.
class NoDesktop : public Desktop
{
public:
    NoDesktop();

    OpenResult shellOpen(const QString& target) override;
    Background::Ticket shellOpenFolder(QWidget* owner, const QString& path,
                                       std::function<void(OpenResult)> done) override;
    void messageBox(QWidget* owner, const QString& text) override;
    Retext showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed) override;
    std::shared_ptr<const DiskAccess> disk() const override { return m_disk; }

private:
    std::shared_ptr<const DiskAccess> m_disk;
};
