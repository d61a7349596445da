// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class PresetSearch;
class QObject;

// What a desktop's search may ask of the running program. The search opens
// nothing itself: whoever makes it hands these over to the program's one door
// for requests from outside, which refuses them while a dialog is open and tells
// the person why, and shows an open's failure as the program shows it.
struct SearchDoor
{
    // Open the folder of preset (menu 1..10, button 0..7).
    std::function<void(int menu, int button)> open;
    // Show the quick-open window with terms already typed into its box.
    std::function<void(const QString& terms)> find;
};

// Opens the preset a search's result names through the door, from context's
// event loop, so that the bus call that asked is answered first; a result that
// names no preset with a folder now (emptied since the search) opens nothing.
void openResult(QObject* context, const SearchDoor& door, PresetSearch& search, const QString& id);
