// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QScreen;
class QWidget;

// Every window of the program is placed through centreOnScreen, and lies within
// the free area of its screen (panels excluded) with its frame, at any scale: a
// window too large for the screen scrolls its content there (see
// scrollWhereTooLarge); one that fits keeps its layout to the pixel.

// Moves a window that already has its size into the middle of the free area of
// a screen: the screen of owner, or the primary screen without one; a window
// larger than that area is kept within it from its top left corner, so that its
// title bar can be reached. A window made to scroll is first given the largest
// size up to its whole one that the area holds. Done again once the window
// manager has framed the window, when the frame's size is known.
void centreOnScreen(QWidget& window, const QWidget* owner);

// Lets window, laid out at its whole size with scrolled showing all of its
// content, shrink where the screen cannot hold it: scrolled shrinks by as much
// as the window and scrolls. window keeps a fixed size all the same; window
// lays scrolled out again from its resize event.
void scrollWhereTooLarge(QWidget& window, QScrollArea& scrolled);

// The frame of a window moved just enough to lie wholly in area: where it is,
// while it fits; against area's top and left edges where it is too large for it,
// so that its title bar and its top left corner can be reached.
QRect keptWhollyIn(const QRect& frame, const QRect& area);

// The size of a window whose whole size is whole, which with a frame of frame
// lies within room: whole where it fits; else as much of it as room holds, plus
// the breadth of the scroll bar each direction that must scroll then needs.
QSize sizeWithin(const QSize& whole, const QMargins& frame, const QSize& room, int scrollBarExtent);

// The part of screen a window and its frame may take: its free area. On Wayland
// Qt learns neither the panels nor the compositor's title bar, and the compositor
// puts a window too tall for the screen above its top edge, so room is kept there
// for both.
QRect freeArea(const QScreen& screen);

// A window that cannot change size is never maximised: a decoration may offer
// maximise whatever the window's flags say (Qt's own, on GNOME), and the
// compositor then moves the window into the screen's corner at its own size.
// Such a window is put back at once. Watches every window of the program from
// now on; further calls change nothing.
void keepFixedSizeWindowsUnmaximised();
