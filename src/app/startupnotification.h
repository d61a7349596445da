// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A launcher that starts a program with StartupNotify=true shows busy feedback
// until the program says its start is complete, or until a time-out of its own.
// On X11 that is a "remove:" message naming the launch's DESKTOP_STARTUP_ID,
// sent to the root window. Qt sends it when it shows a window with that id; a
// launch that hands its request over ends without a display, and a request may
// show no window at all (an open, a start in the tray), so the program completes
// the sequence itself for every launch that brought an id. A second "remove:"
// for the same id is ignored by launchers.
namespace StartupNotification
{
// The message for a launch's id: the id quoted, with '"' and '\' escaped.
QByteArray removeMessage(const QByteArray& id);

// Sends the "remove:" message for the id on the program's X11 connection;
// nothing elsewhere (Wayland has its own activation, done by showing a window).
void complete(const QByteArray& id);
} // namespace StartupNotification
