// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/gtkbookmarks.h"

#include <QCoreApplication>

namespace Bookmarks
{
namespace
{
// What is said of a file that cannot be understood, in the context
// "Bookmarks" of the catalogues (it is asked on a worker: translating is safe
// from any thread).
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Bookmarks)
};
} // namespace

void parseGtk(const QString& file, const QByteArray& bytes, Found& found)
{
    int number = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line);
        // GTK writes the URI escaped, so the first space ends it.
        const QString uri = text.section(u' ', 0, 0);
        if (!uri.contains(u':') || text.contains(QChar::ReplacementCharacter) || line.contains('\0')) {
            found.error = Text::tr("cannot understand %1: line %2 is not \"URI [label]\"").arg(file).arg(number);
            found.bookmarks.clear();
            return;
        }
        Bookmark bookmark;
        if (localBookmark(uri, text.section(u' ', 1), bookmark))
            found.bookmarks << bookmark;
    }
}
} // namespace Bookmarks
