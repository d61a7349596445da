// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's own artwork, drawn from one source at any size.
namespace ProgramIcon
{
// The program icon: the window icon of every window and the tray icon.
QIcon program();
// The help viewer's icon: a book with a question mark.
QIcon help();
} // namespace ProgramIcon
