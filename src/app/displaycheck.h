#pragma once

#include <QString>

// Qt aborts when it finds no display to talk to; the program checks first and
// says why it cannot start instead.
namespace DisplayCheck
{
// Why there is no graphical display to start on, or an empty string when there
// is one (an X display, a Wayland display or a platform chosen explicitly).
QString missingDisplay();
} // namespace DisplayCheck
