// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one launch of the program was asked to do. A launch with no option starts
// the program, or brings the running one forward.
struct Command
{
    enum class Kind
    {
        Start,           // no option: start, or bring the running program forward
        Show,            // --show: show and raise the window
        Open,            // --open 2c: open a preset's folder
        Menu,            // --menu: pop up the tray menu at the pointer
        Find,            // --find: show the quick-open window
        Tray,            // --tray: start in the tray with the window hidden; nothing for a running program
        ImportBookmarks, // --import-bookmarks N: fill menu item N from the file manager's bookmarks
        Help,            // --help: print the usage (text) and end with 0
        Version,         // --version: print the version (text) and end with 0
        Error,           // a bad command line: print text and end with 2
    };

    Kind kind = Kind::Start;
    int menu = 0;   // Open, ImportBookmarks: 1..10
    int button = 0; // Open: 0..7
    QString text;   // Help, Version, Error: what to print
    // The token the launcher handed this launch for bringing a window forward
    // (Wayland's XDG_ACTIVATION_TOKEN, X11's DESKTOP_STARTUP_ID); a later launch
    // passes it on to the running program, which has none of its own, and which
    // completes the launcher's startup sequence with it.
    QByteArray activationToken;
    // Find: the words already typed into the quick-open window's box (a desktop's
    // search handing over what was typed into it); a launch's --find has none.
    QString terms;
    // Open: the asker has no terminal to print a failure on (a desktop's
    // search), so it is told in the program's error box even while the window
    // is hidden. Never sent over the socket.
    bool failureInBox = false;

    // The longest token passed on.
    static constexpr qsizetype MaxActivationToken = 200;
    // A token fit to pass on: 1 to MaxActivationToken bytes, no control
    // characters, no space at either end.
    static bool isActivationToken(const QByteArray& token);

    // The request line a later launch sends to the running program ("show",
    // "show <token>", "find", "open 2c", ...), without its line end.
    QByteArray request() const;
    // The command a request line names, or an Error when it names none.
    static Command fromRequest(const QByteArray& line);

    bool operator==(const Command&) const = default;
};

namespace CommandLine
{
// Reads the program's arguments (the first one is the program's own name). Needs
// no display and no application object.
Command parse(const QStringList& arguments);

// "2c" to (2, 2), "10h" to (10, 7); false for anything else.
bool parsePreset(const QString& text, int& menu, int& button);
} // namespace CommandLine
