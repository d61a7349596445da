// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The entry in the user's autostart folder that has the session start Vantrel at
// login: $XDG_CONFIG_HOME/autostart/vantrel.desktop. The program writes it
// (a new file beside it, flushed and renamed over it) and removes it, and tells
// what the file at that place does, whoever put it there. It only ever removes
// or replaces a file it made itself (it carries the key X-Vantrel-Autostart);
// a file someone else made, a copy of the menu entry say, is left as it is.
//
// These calls touch the disk and may wait as long as it does not answer: they
// are run off the interface thread (AutostartSwitch).
namespace AutostartEntry
{
struct State
{
    bool startsAtLogin = false; // the session starts Vantrel from the file at login
    bool ours = true;           // no file, or one the program made: the program may change it
    QString error;              // why the file could not be read, written or removed

    bool operator==(const State&) const = default;
};

// The entry's path: under $XDG_CONFIG_HOME when that is an absolute path, else
// under ~/.config.
QString userFile();

// What the program writes: the installed command (found on PATH, so an upgrade
// keeps it working), as the menu entry starts it.
QByteArray contents();

// What the file at path does: none, or one that is hidden (Hidden=true, or
// X-GNOME-Autostart-enabled=false) or starts another program, starts nothing.
State read(const QString& path);

// Writes the program's own entry at path (making its folder), or removes it.
// Either reads the file first and leaves one the program did not make as it
// is. The answer is the file's state afterwards.
State switchOn(const QString& path);
State switchOff(const QString& path);
} // namespace AutostartEntry
