// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/bookmarks.h"

#include "desktop/localpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <sys/stat.h>

namespace Bookmarks
{
namespace
{
// A bookmark that names a local folder, or false.
bool localFolder(const QString& uri, const QString& label, Bookmark& bookmark)
{
    // Only what is a folder at this moment counts: stat follows symbolic links, so a link to a
    // folder passes, while an address without a local path, a deleted folder or a plain file
    // returns false. Callers skip such an entry silently; it is no error in the file.
    const QString path = LocalPath::fromUrl(QUrl(uri, QUrl::StrictMode));
    struct stat info = {};
    if (path.isEmpty() || ::stat(LocalPath::encode(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    bookmark.path = path;
    bookmark.label = label.trimmed();
    // The root has no file name, so its path serves as the label. "/home/ann/Music" without a
    // label becomes "Music".
    if (bookmark.label.isEmpty())
        bookmark.label = path == QLatin1String("/") ? path : QFileInfo(path).fileName();
    return true;
}

// Reads the file whole, or says why not; a missing file is no error.
bool readWhole(const QString& file, QByteArray& bytes, Found& found)
{
    QFile in(file);
    // False covers both a missing file and an unreadable one; the caller hands found back as it
    // is, and only found.error tells the two apart.
    if (!in.exists())
        return false;
    found.anyFile = true;
    if (!in.open(QIODevice::ReadOnly)) {
        found.error = QStringLiteral("cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    bytes = in.readAll();
    // readAll() returns what it got before a failure, so without this check a list cut short would
    // pass for the whole one.
    if (in.error() != QFileDevice::NoError) {
        found.error = QStringLiteral("cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    return true;
}
} // namespace

QString gtkFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/gtk-3.0/bookmarks");
}

QString kdeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/user-places.xbel");
}

Found readGtk(const QString& file)
{
    Found found;
    QByteArray bytes;
    if (!readWhole(file, bytes, found))
        return found;
    int number = 0;
    for (const QByteArray& raw : bytes.split('\n')) {
        // Blank lines count too, so the number in the error message matches the line in the file.
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QString text = QString::fromUtf8(line);
        // GTK writes the URI escaped, so the first space ends it.
        const QString uri = text.section(u' ', 0, 0);
        // Bytes that are not valid UTF-8 decode to the replacement character. One line like that,
        // or one without a colon in its first word, rejects the whole file, so the caller gets all
        // of the list or an error, never a part.
        if (!uri.contains(u':') || text.contains(QChar::ReplacementCharacter) || line.contains('\0')) {
            found.error = QStringLiteral("cannot understand %1: line %2 is not \"URI [label]\"").arg(file).arg(number);
            found.bookmarks.clear();
            return found;
        }
        Bookmark bookmark;
        if (localFolder(uri, text.section(u' ', 1), bookmark))
            found.bookmarks << bookmark;
    }
    return found;
}

Found readKde(const QString& file)
{
    Found found;
    QByteArray bytes;
    if (!readWhole(file, bytes, found))
        return found;
    QXmlStreamReader xml(bytes);
    bool sawRoot = false;
    // Within one <bookmark>: its address, title and whether KDE hides it.
    QString href, title;
    bool hidden = false;
    // depth counts the open elements, the root being 1. bookmarkDepth is the depth of the bookmark
    // being read, or -1 outside one.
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
                // Any depth will do, so bookmarks inside XBEL folders are found as well. The
                // values of the previous bookmark are reset here, since title and IsHidden may
                // both be absent.
                bookmarkDepth = depth;
                href = xml.attributes().value(QLatin1String("href")).toString();
                title.clear();
                hidden = false;
            } else if (bookmarkDepth >= 0 && name == QLatin1String("title") && depth == bookmarkDepth + 1) {
                title = xml.readElementText();
                // readElementText() has already consumed the end tag, so the loop will not see it
                // and the depth is put back here. Otherwise the closing bookmark tag would no
                // longer match bookmarkDepth.
                --depth;
            } else if (bookmarkDepth >= 0 && name.compare(QLatin1String("IsHidden"), Qt::CaseInsensitive) == 0) {
                // Unlike the title, this is accepted at any level below the bookmark, because it
                // sits inside nested metadata.
                hidden = xml.readElementText().trimmed() == QLatin1String("true");
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compared before the decrement, while depth still counts the element being closed: a
            // bookmark directly under the root opens at 2 and closes at 2.
            if (depth == bookmarkDepth) {
                Bookmark bookmark;
                if (!hidden && localFolder(href, title, bookmark))
                    found.bookmarks << bookmark;
                bookmarkDepth = -1;
            }
            --depth;
        }
    }
    // A file that breaks off halfway ends the loop with a parser error, and the bookmarks read
    // until then are dropped. A wrong root element leaves the loop without one, hence the second
    // message.
    if (xml.hasError() || !sawRoot) {
        found.error = xml.hasError() ? QStringLiteral("cannot understand %1: %2 at line %3")
                                           .arg(file, xml.errorString())
                                           .arg(xml.lineNumber())
                                     : QStringLiteral("cannot understand %1: it is not an XBEL file").arg(file);
        found.bookmarks.clear();
    }
    return found;
}

Found readUser()
{
    Found all;
    // GTK's result comes first, which decides both the order and whose label survives for a folder
    // in both files.
    for (const Found& one : {readGtk(gtkFile()), readKde(kdeFile())}) {
        all.anyFile = all.anyFile || one.anyFile;
        if (!one.error.isEmpty()) {
            // An error in either file empties the whole result, even if the other file was read
            // well.
            all.error = one.error;
            all.bookmarks.clear();
            return all;
        }
        for (const Bookmark& bookmark : one.bookmarks) {
            // Paths are compared as text, labels not at all; two different paths to one folder,
            // such as through a link, both stay.
            const bool known = std::any_of(all.bookmarks.cbegin(), all.bookmarks.cend(),
                                           [&](const Bookmark& b) { return b.path == bookmark.path; });
            if (!known)
                all.bookmarks << bookmark;
        }
    }
    return all;
}
} // namespace Bookmarks
