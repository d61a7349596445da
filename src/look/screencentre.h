// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QRect;
class QWidget;

// Moves a window that already has its size into the middle of the available
// area of a screen: the screen of owner, or the primary screen without one.
void centreOnScreen(QWidget& window, const QWidget* owner);
// The frame of a window moved just enough to lie wholly in area: where it is,
// while it fits; against area's top and left edges where it is too large for it,
// so that its title bar and its top left corner can be reached.
QRect keptWhollyIn(const QRect& frame, const QRect& area);

// A window that cannot change size is never maximised: a decoration may offer
// maximise whatever the window's flags say (Qt's own, on GNOME), and the
// compositor then moves the window into the screen's corner at its own size.
// Such a window is put back at once. Watches every window of the program from
// now on; further calls change nothing.
void keepFixedSizeWindowsUnmaximised();
