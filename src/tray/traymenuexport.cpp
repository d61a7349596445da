// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/traymenuexport.h"

#include <QStringList>

namespace TrayMenuExport
{
// Tells whether KDE or XFCE is a whole entry of the colon-separated desktop list, ignoring case:
// "ubuntu:GNOME" gives false, "kde" true, and an unset variable false.
bool withdrawnWhileShown(const QString& currentDesktop)
{
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive) ||
           desktops.contains(QStringLiteral("XFCE"), Qt::CaseInsensitive);
}

bool withdrawnWhileShownHere() { return withdrawnWhileShown(qEnvironmentVariable("XDG_CURRENT_DESKTOP")); }
} // namespace TrayMenuExport
