// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMimeData;

namespace DroppedFolder
{
// The path a drag names, when it carries exactly one file: URL of a local path
// (LocalPath::fromUrl); otherwise an empty string (several items, a web address,
// a file on another host, plain text). Its text alone decides: whether the path
// is a folder is for the disk to say, off the interface thread, since a drag
// asks again at every move of the pointer.
QString pathOf(const QMimeData* data);
} // namespace DroppedFolder
