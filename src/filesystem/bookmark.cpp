// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/bookmark.h"

#include "filesystem/localpath.h"

#include <QUrl>

namespace Bookmarks
{
bool localBookmark(const QString& uri, const QString& label, Bookmark& bookmark)
{
    const QString path = LocalPath::fromUrl(QUrl(uri, QUrl::StrictMode));
    // Nothing has been assigned yet, so false leaves bookmark unchanged.
    if (path.isEmpty())
        return false;
    bookmark.path = path;
    bookmark.label = label.trimmed();
    // "/srv/music" is labelled "music"; "/" has nothing after its last slash, so it stands for
    // itself.
    if (bookmark.label.isEmpty())
        bookmark.label = path == QLatin1String("/") ? path : path.section(u'/', -1);
    return true;
}
} // namespace Bookmarks
