// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/bookmark.h"

#include <QByteArray>
#include <QString>

namespace Bookmarks
{
// KDE's places, an XBEL file: each <bookmark href="..."> with its <title>.
// Adds the local folders' bookmarks to found in the file's order, passing over
// those KDE hides (IsHidden in their metadata); XML that is not well formed, or
// a root other than <xbel>, makes the whole file not understood: found.error
// says why for file, and found holds no bookmark. Plain data only: safe on any
// thread.
void parseKde(const QString& file, const QByteArray& bytes, Found& found);
} // namespace Bookmarks
