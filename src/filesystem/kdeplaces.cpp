// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/kdeplaces.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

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

void parseKde(const QString& file, const QByteArray& bytes, Found& found)
{
    QXmlStreamReader xml(bytes);
    bool sawRoot = false;
    // Within one <bookmark>: its address, title and whether KDE hides it.
    QString href, title;
    bool hidden = false;
    int depth = 0, bookmarkDepth = -1;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = xml.name();
            if (depth == 1) {
                sawRoot = name == QLatin1String("xbel");
                if (!sawRoot)
                    break;
            } else if (name == QLatin1String("bookmark") && bookmarkDepth < 0) {
                bookmarkDepth = depth;
                href = xml.attributes().value(QLatin1String("href")).toString();
                title.clear();
                hidden = false;
            } else if (bookmarkDepth >= 0 && name == QLatin1String("title") && depth == bookmarkDepth + 1) {
                title = xml.readElementText();
                --depth;
            } else if (bookmarkDepth >= 0 && name.compare(QLatin1String("IsHidden"), Qt::CaseInsensitive) == 0) {
                hidden = xml.readElementText().trimmed() == QLatin1String("true");
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == bookmarkDepth) {
                Bookmark bookmark;
                if (!hidden && localBookmark(href, title, bookmark))
                    found.bookmarks << bookmark;
                bookmarkDepth = -1;
            }
            --depth;
        }
    }
    if (xml.hasError() || !sawRoot) {
        found.error =
            xml.hasError()
                ? Text::tr("cannot understand %1: %2 at line %3").arg(file, xml.errorString()).arg(xml.lineNumber())
                : Text::tr("cannot understand %1: it is not an XBEL file").arg(file);
        found.bookmarks.clear();
    }
}
} // namespace Bookmarks
