// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/bookmark.h"

#include <QString>

#include <functional>
#include <memory>

class DiskAccess;
class QObject;

// The folders a user bookmarked in the file managers: GTK's bookmarks file
// (one "URI [label]" a line, gtkbookmarks.h) and KDE's places (XBEL,
// kdeplaces.h). Only local folders count; remote places, the trash and entries
// KDE hides are passed over. This is the reading of the user's own: which
// files, in which order, each path once, and whether each names a folder, all
// off the interface thread.
namespace Bookmarks
{
// "$XDG_CONFIG_HOME/gtk-3.0/bookmarks" and "$XDG_DATA_HOME/user-places.xbel";
// in a Flatpak sandbox the host's folders, $HOST_XDG_CONFIG_HOME and
// $HOST_XDG_DATA_HOME, where they are set to absolute paths.
QString gtkFile();
QString kdeFile();

// A bookmark file is a small text file. Anything else at its name (a pipe that
// nobody writes to, a link to /dev/zero, a file of many megabytes) is refused
// with an error instead of being read.
constexpr qint64 MaxFileBytes = 1024 * 1024;

// What a reading of the user's bookmarks reports as it goes: first what the
// files hold (the bookmarks, each path once, in the order of the files, none
// looked at yet; or why the files could not be read), then, one at a time and
// in the order the disk answers, whether each of those bookmarks names a
// folder. A bookmark on a disk that does not answer is reported when it does,
// however long that takes, and holds up none of the others.
struct Reading
{
    std::function<void(const Found& listed)> listed;
    std::function<void(qsizetype index, bool isFolder)> looked;
};

// Reads both files, GTK's first, and looks at each bookmarked path, all off the
// interface thread (the files and the folders may be on a disk that does not
// answer; the folders are looked at on disk), and reports to reading. A missing
// file gives nothing and no error. Every report comes later, never within this
// call; destroying context gives the reading up (nothing more is reported).
void readUser(const std::shared_ptr<const DiskAccess>& disk, QObject* context, Reading reading);
} // namespace Bookmarks
