// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/nodesktop.h"

int NoDesktop::shellOpen(QWidget* /*owner*/, const QString& /*verb*/, const QString& /*target*/)
{
    return ShellResult::FileNotFound;
}

DiskLook::Ticket NoDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& /*path*/, std::function<void(int)> done)
{
    return DiskLook::answerLater<int>(ShellResult::FileNotFound, std::move(done));
}

void NoDesktop::messageBox(QWidget* /*owner*/, const QString& /*text*/) {}
