// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"

#include "desktop/desktop.h"

void openFolder(Desktop& desktop, QWidget* owner, const QString& path)
{
    if (Desktop::failed(desktop.shellOpenFolder(owner, path)))
        desktop.messageBox(owner, QStringLiteral("Error executing command."));
}
