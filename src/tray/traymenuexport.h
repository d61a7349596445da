#pragma once

#include <QString>

// Tray hosts on the session bus draw the item's exported menu at the icon on a
// right click. KDE Plasma reads the menu afresh each time and shows nothing for
// an empty one, so there the tray menu is withdrawn while the main window is
// shown, as a right click then offers nothing. GNOME's AppIndicator extension,
// waybar and the Xfce panel draw whatever menu they last read (waybar even an
// empty one, as a blank sliver): there the menu stays offered either way.
namespace TrayMenuExport
{
// Whether the menu is withdrawn while the window is shown on this desktop
// (XDG_CURRENT_DESKTOP, a colon-separated list).
bool withdrawnWhileShown(const QString& currentDesktop);
bool withdrawnWhileShownHere();
} // namespace TrayMenuExport
