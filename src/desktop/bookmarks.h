// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The folders a user bookmarked in the file managers: GTK's bookmarks file
// (one "URI [label]" a line) and KDE's places (XBEL). Only local folders count;
// remote places, the trash and entries KDE hides are passed over.
namespace Bookmarks
{
struct Bookmark
{
    QString label; // the bookmark's own label, or the folder's name when it has none
    QString path;

    bool operator==(const Bookmark&) const = default;
};

struct Found
{
    QList<Bookmark> bookmarks;
    QString error;        // set when a file is there but cannot be read or understood
    bool anyFile = false; // whether any of the files was there at all
};

// "$XDG_CONFIG_HOME/gtk-3.0/bookmarks" and "$XDG_DATA_HOME/user-places.xbel".
QString gtkFile();
QString kdeFile();

// One file each. A missing file gives nothing and no error.
Found readGtk(const QString& file);
Found readKde(const QString& file);

// Both files, GTK's first, each folder once.
Found readUser();
} // namespace Bookmarks
