// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One bookmark of a file manager, and what a bookmark file holds, whichever
// file manager wrote it.
namespace Bookmarks
{
struct Bookmark
{
    QString label; // the bookmark's own label, or the folder's name when it has none
    QString path;  // in LocalPath's text form

    bool operator==(const Bookmark&) const = default;
};

struct Found
{
    QList<Bookmark> bookmarks;
    QString error;        // set when a file is there but cannot be read or understood
    bool anyFile = false; // whether any of the files was there at all
};

// The bookmark of uri with label (trimmed; the folder's name when it is empty),
// or false when uri names no local path. Only a local path counts: a remote
// place, the trash or another host's file gives nothing. Whether the path is a
// folder is for the disk to say, later.
bool localBookmark(const QString& uri, const QString& label, Bookmark& bookmark);
} // namespace Bookmarks
