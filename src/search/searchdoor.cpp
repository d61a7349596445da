// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchdoor.h"

#include "search/presetsearch.h"

#include <QTimer>

// Finds the preset at once but queues only copies of its numbers and the callback, so rebuilding
// the preset list meanwhile leaves no dangling pointer.
void openResult(QObject* context, const SearchDoor& door, PresetSearch& search, const QString& id)
{
    if (!door.open)
        return;
    const QuickPreset* preset = search.preset(id);
    if (!preset)
        return;
    QTimer::singleShot(0, context,
                       [open = door.open, menu = preset->menu, button = preset->button] { open(menu, button); });
}
