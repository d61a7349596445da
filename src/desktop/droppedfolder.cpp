// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/droppedfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace DroppedFolder
{
QString of(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile() || !urls.first().host().isEmpty())
        return {};
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isDir())
        return {};
    return QDir::cleanPath(path);
}
} // namespace DroppedFolder
