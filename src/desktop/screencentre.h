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
