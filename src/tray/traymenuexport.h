#pragma once

#include <QString>

// Tray hosts on the session bus draw the item's exported menu at the icon on a
// right click. KDE Plasma and the Xfce panel read the menu afresh each time and
// show no menu of the program's for an empty one (Plasma nothing, Xfce its own
// panel menu), so there the tray menu is withdrawn while the main window is
// shown, as a right click then offers no presets. GNOME's AppIndicator extension
// and waybar draw whatever the item exports (waybar an empty menu as a blank
// sliver): there the menu stays offered either way.
namespace TrayMenuExport
{
// Whether the menu is withdrawn while the window is shown on this desktop
// (XDG_CURRENT_DESKTOP, a colon-separated list).
bool withdrawnWhileShown(const QString& currentDesktop);
bool withdrawnWhileShownHere();
} // namespace TrayMenuExport
