// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/droppedfolder.h"

#include "desktop/localpath.h"

#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace DroppedFolder
{
// Requires a single URL before touching the disk, then uses a stat that follows symbolic links, so
// a link to a folder passes and comes back under its own path.
QString of(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    const QString path = urls.size() == 1 ? LocalPath::fromUrl(urls.first()) : QString();
    struct stat info = {};
    if (path.isEmpty() || ::stat(LocalPath::encode(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    return path;
}
} // namespace DroppedFolder
