// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Qt aborts when it finds no display to talk to; the program checks first and
// says why it cannot start instead.
namespace DisplayCheck
{
// Why there is no graphical display to start on, or an empty string when there
// is one (an X display that answers, a Wayland display, or a platform other than
// X11 chosen explicitly).
QString missingDisplay();
// The check's own connection to an X server that took it is held, so that the
// server does not reset itself between it and Qt's; this lets it go, once Qt's
// connection is made.
void releaseProbe();

// The number of a display of this machine (":0", ":1.0", "unix:0" give "0", "1",
// "0"), or an empty string for any other form (another host, a bad address).
QString localDisplayNumber(const QString& display);

// Whether an X server listens on a display of this machine (":0", ":1.0",
// "unix:0"); displays on other hosts count as answering, Qt tries them itself.
bool localDisplayAnswers(const QString& display);
} // namespace DisplayCheck
