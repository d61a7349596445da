// SPDX-License-Identifier: GPL-3.0-or-later
#include "openfolder.h"

#include "desktop.h"

void openFolder(Desktop& desktop, QWidget* owner, const QString& path)
{
    if (Desktop::failed(desktop.shellOpenFolder(owner, path)))
        desktop.messageBox(owner, QStringLiteral("Error executing command."));
}
