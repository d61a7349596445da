// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/searchdoor.h"

class Desktop;
class MainWindow;
class RemoteCommands;

// What the desktops' searches ask for, carried out as a later launch's request
// is: through RemoteCommands, which refuses it while a dialog or a menu of the
// program is open. A search has no terminal to print the answer to, so a refusal
// is shown in a message box, and a failed open in the program's one error box,
// even while the window is out of sight. The searches are one asker of their
// own: a search's open gives up the search's open before it, not a click's.
namespace SearchRequests
{
SearchDoor door(RemoteCommands& commands, MainWindow& window, Desktop& desktop);
} // namespace SearchRequests
