// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class FrmPopup;
class QSystemTrayIcon;

// Desktops that host tray icons over the session bus (the StatusNotifierItem
// protocol) differ on a right click. KDE Plasma asks the program when the item
// has no menu of its own, so the program pops the tray menu up itself, as on an
// X11 tray. GNOME's AppIndicator extension and hosts like it only ever draw the
// item's own menu: for those the tray menu is handed over, so that a right click
// reaches the same entries. The hosts draw that menu whether or not the main
// window is shown.
namespace TrayMenuExport
{
// Whether the tray menu is to be handed over: a bus tray host is there and the
// desktop (XDG_CURRENT_DESKTOP, a colon-separated list) is not one that asks.
bool wanted(bool busTrayHost, const QString& currentDesktop);

// Whether the StatusNotifierWatcher on the session bus reports a host: then Qt
// puts tray icons there instead of into an X11 tray. Qt decides this once, when
// the first tray icon is made, so ask right after making it.
bool busTrayHostRegistered();

// Whether this desktop wants the tray menu handed over (asks the session bus).
bool wantedHere();

// Hands popup's menu to icon, and takes it back when popup goes.
void handOver(QSystemTrayIcon& icon, FrmPopup& popup);

// handOver() when wantedHere(); returns whether it did. Call once, right after
// the icon is made.
bool offer(QSystemTrayIcon& icon, FrmPopup& popup);
} // namespace TrayMenuExport
