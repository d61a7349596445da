// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/bookmark.h"

#include <QByteArray>
#include <QString>

namespace Bookmarks
{
// GTK's bookmarks file: one "URI [label]" a line, the URI escaped (so the
// first space ends it), blank lines passed over. Adds the local folders' bookmarks
// to found in the file's order; a line that is no such pair (no scheme, not
// UTF-8, a NUL byte) makes the whole file not understood: found.error says
// which line of file, and found holds no bookmark. Plain data only: safe on
// any thread.
void parseGtk(const QString& file, const QByteArray& bytes, Found& found);
} // namespace Bookmarks
