// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Moves a window that already has its size into the middle of the available
// area of a screen: the screen of owner, or the primary screen without one.
void centreOnScreen(QWidget& window, const QWidget* owner);
