// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the menu entry (vantrel.desktop) and of the software centres'
// page (the AppStream component), in the context "DesktopEntry" of the
// catalogues. Nothing includes this file: it is where lupdate finds them, as it
// finds the windows' texts. At build time cmake/DesktopFiles.cmake writes the
// entry and the component with each text's translations from the catalogues;
// it stops the build when a text of the two files is not in them, so a text
// changed there is changed here too (a paragraph's line breaks and indents
// count as single spaces).

#include <QtGlobal>

namespace EntryTexts
{
inline constexpr const char* texts[] = {
    //: The menu entry's generic name, shown beside or under "Vantrel" in some menus.
    QT_TRANSLATE_NOOP("DesktopEntry", "Folder Launcher"),
    //: The menu entry's comment (a tooltip in menus) and the software centre's one-line summary.
    QT_TRANSLATE_NOOP("DesktopEntry", "Open any of 80 favourite folders with one click from the system tray"),
    //: Words a launcher's search finds the program by, each followed by a semicolon, no space around
    //: them: the words people type in your language, not a translation word for word.
    QT_TRANSLATE_NOOP("DesktopEntry", "folders;favorites;favourites;bookmarks;places;tray;"),
    //: An action on a launcher's right-click menu of the entry.
    QT_TRANSLATE_NOOP("DesktopEntry", "Show Window"),
    //: An action on a launcher's right-click menu of the entry: the quick-open window.
    QT_TRANSLATE_NOOP("DesktopEntry", "Quick Open"),
    //: An action on a launcher's right-click menu of the entry: pops up the tray menu.
    QT_TRANSLATE_NOOP("DesktopEntry", "Tray Menu"),
    //: The software centre's description, first paragraph.
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Vantrel lives in the system tray and opens any of 80 favourite folders with one click. The "
                      "folders sit in 10 named groups of 8: the main window shows one group as a column of buttons, "
                      "and the tray menu offers every folder at once."),
    //: The software centre's description, a point of its list.
    QT_TRANSLATE_NOOP("DesktopEntry", "A left click on a button opens its folder in your file manager; a right click "
                                      "picks the folder and names the button."),
    //: The software centre's description, a point of its list.
    QT_TRANSLATE_NOOP("DesktopEntry", "Fill a group from your file manager's bookmarks (GTK and KDE)."),
    //: The software centre's description, a point of its list.
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "Runs on panels that host tray icons over the session bus (KDE Plasma, GNOME with the "
                      "AppIndicator extension, the Xfce panel, waybar) and on classic X11 trays."),
    //: The software centre's description, a point of its list.
    QT_TRANSLATE_NOOP("DesktopEntry", "Open a folder from the command line or a keyboard shortcut: vantrel --open 2c."),
    //: The caption of the software centre's picture of the program.
    QT_TRANSLATE_NOOP("DesktopEntry", "The main window with a group of eight folders"),
};
} // namespace EntryTexts
