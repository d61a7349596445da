// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QProcessEnvironment;

namespace PlatformChoice
{
// The platform list to give Qt before the application object is made, or an
// empty string to leave Qt's own choice. GNOME on Wayland draws no title bar for
// a program, so Qt draws its own there: it cuts the title ("Vantr") and offers
// maximise on a window that cannot change size. On Xwayland the shell draws its
// own, as for every X11 program: the whole title, a close box only. So when the
// person has chosen no platform (neither QT_QPA_PLATFORM nor -platform) and the
// desktop is GNOME with an X display, the answer is "xcb;wayland": X11 first,
// Wayland where no X server answers. What X11 costs there: a launcher hands a
// later launch a Wayland activation token, which does not let an X11 window take
// the focus, so Show Window from the shell's launcher brings the window up
// without it.
QString choosePlatform(const QProcessEnvironment& environment, const QStringList& arguments);
} // namespace PlatformChoice
