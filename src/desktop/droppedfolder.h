// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMimeData;

namespace DroppedFolder
{
// The folder a drag carries, when it carries exactly one local file: URL that
// names an existing folder; otherwise an empty string (a file, several items, a
// web address, a folder that is gone).
QString of(const QMimeData* data);
} // namespace DroppedFolder
