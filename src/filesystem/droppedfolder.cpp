// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/droppedfolder.h"

#include "filesystem/localpath.h"

#include <QMimeData>
#include <QUrl>

namespace DroppedFolder
{
QString pathOf(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // The count is checked before first() is called, which must not be asked of an empty list.
    return urls.size() == 1 ? LocalPath::fromUrl(urls.first()) : QString();
}
} // namespace DroppedFolder
