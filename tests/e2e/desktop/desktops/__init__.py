# SPDX-License-Identifier: GPL-3.0-or-later
"""Real desktops for the matrix: each one on its own session bus, runtime folder, HOME
and configuration, with the real tray host the desktop ships.

A Desktop starts its display server (and the tray host, unless asked not to), starts
the program on it, finds the program's windows, clicks, types and takes pictures. The
program's windows are read from the desktop's own account of them (sway's tree, the
window manager's client list on X11, GNOME Shell's introspection, a KWin script); the
tray icon is found in a picture of the tray's strip of screen, as what is drawn there
besides the background, or what changed since a picture taken before the program ran.

Every process a desktop started is ended on the way out, by process group; a killed
harness takes them with it (parent-death signal).
"""

from .common import HEIGHT, WIDTH, Rect, changed_rect, chord, contrast, first_drawn, ink, pixels
from .gnome import BareGnomeDesktop, GnomeDesktop
from .plasma import PlasmaDesktop
from .sway import BareSwayDesktop, SwayDesktop, XwaylandDesktop
from .x11 import TrayerDesktop, XfceDesktop

# In the order the README's table shows them.
DESKTOPS = {
    d.name: d
    for d in (
        TrayerDesktop,
        XfceDesktop,
        SwayDesktop,
        XwaylandDesktop,
        PlasmaDesktop,
        GnomeDesktop,
        BareSwayDesktop,
        BareGnomeDesktop,
    )
}

__all__ = ["DESKTOPS", "HEIGHT", "WIDTH", "Rect", "changed_rect", "chord", "contrast", "first_drawn", "ink", "pixels"]
