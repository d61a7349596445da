// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/bookmarks.h"

#include "filesystem/diskjob.h"
#include "filesystem/gtkbookmarks.h"
#include "filesystem/kdeplaces.h"
#include "filesystem/localpath.h"
#include "filesystem/pathprobe.h"
#include "system/uniquefd.h"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Bookmarks
{
namespace
{
// What is said of a bookmark file that cannot be read, in the context
// "Bookmarks" of the catalogues (it is asked on a worker: translating is safe
// from any thread).
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Bookmarks)
};

QString cannotRead(const QString& file, const QString& why) { return Text::tr("cannot read %1: %2").arg(file, why); }

// Reads the file whole, or says why not; a missing file is no error. Runs on a
// worker thread: the system's calls and plain data only.
bool readWhole(const QString& file, QByteArray& bytes, Found& found)
{
    const QByteArray name = LocalPath::encode(file);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        found.anyFile = true;
        found.error = cannotRead(file, qt_error_string(errno));
        return false;
    }
    found.anyFile = true;
    // Only a regular file is opened at all: opening a pipe waits for a writer,
    // and a device may do something on open.
    const auto refused = [&](const struct stat& seen) {
        if (!S_ISREG(seen.st_mode))
            found.error = cannotRead(file, Text::tr("it is not a regular file"));
        else if (seen.st_size > MaxFileBytes)
            found.error = cannotRead(file, Text::tr("it is larger than 1 MiB"));
        else
            return false;
        return true;
    };
    if (refused(info))
        return false;
    // O_NONBLOCK: should a pipe have taken the file's place since, the open
    // does not wait for a writer; a regular file reads as ever.
    const UniqueFd opened(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = opened.get();
    if (fd < 0) {
        found.error = cannotRead(file, qt_error_string(errno));
        return false;
    }
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        found.error = cannotRead(file, qt_error_string(errno));
    else if (refused(info))
        ok = false;
    // A file that grows while it is read stops at the limit all the same.
    bytes.clear();
    bytes.reserve(qsizetype(info.st_size) + 1);
    char chunk[65536];
    while (ok) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            found.error = cannotRead(file, qt_error_string(errno));
            ok = false;
        } else if (got == 0) {
            break;
        } else if (bytes.size() + got > MaxFileBytes) {
            found.error = cannotRead(file, Text::tr("it is larger than 1 MiB"));
            ok = false;
        } else {
            bytes.append(chunk, got);
        }
    }
    return ok;
}

// Both files, GTK's first, each path once; whether the paths are folders is
// not known yet. Runs on a worker thread.
Found readFiles(const QString& gtk, const QString& kde)
{
    Found all;
    QSet<QString> seen;
    for (const auto& [file, parse] : {std::pair{gtk, &parseGtk}, std::pair{kde, &parseKde}}) {
        Found one;
        QByteArray bytes;
        if (readWhole(file, bytes, one))
            parse(file, bytes, one);
        all.anyFile = all.anyFile || one.anyFile;
        if (!one.error.isEmpty()) {
            all.error = one.error;
            all.bookmarks.clear();
            return all;
        }
        for (const Bookmark& bookmark : std::as_const(one.bookmarks)) {
            if (!seen.contains(bookmark.path)) {
                seen.insert(bookmark.path);
                all.bookmarks << bookmark;
            }
        }
    }
    return all;
}

// One reading of the user's bookmarks: the files, then a job on each path,
// each reported as it answers. It is a child of whoever asked, and goes with
// it, which gives up every job it holds.
class UserBookmarks : public QObject
{
public:
    UserBookmarks(std::shared_ptr<const DiskAccess> disk, QObject* context, Reading reading)
        : QObject(context)
        , m_disk(std::move(disk))
        , m_reading(std::move(reading))
    {
    }

    void start()
    {
        const QString gtk = gtkFile(), kde = kdeFile();
        // Two readings at once (two launches) share one read of the files.
        m_read = DiskJob::ask<Found>(
            "bookmarks:" + LocalPath::encode(gtk) + '\0' + LocalPath::encode(kde),
            [gtk, kde] { return readFiles(gtk, kde); }, [this](const Found& found) { filesRead(found); },
            Found{{}, Text::tr("cannot read the bookmarks: the system has no thread or memory to spare"), true});
    }

private:
    // A thousand bookmarks are not a thousand threads at once: a system short of
    // threads would answer "not a folder" for some. A path that does not answer
    // holds up one of these and leaves the others going.
    static constexpr qsizetype LooksAtOnce = 16;

    void filesRead(const Found& found)
    {
        m_paths.clear();
        for (const Bookmark& bookmark : found.bookmarks)
            m_paths << bookmark.path;
        m_jobs.resize(size_t(m_paths.size()));
        // What is reported may end the asker, and this with it: the jobs are
        // started first, and nothing of this is touched after a report.
        while (m_next < m_paths.size() && m_next < LooksAtOnce)
            lookAtNext();
        m_reading.listed(found);
    }

    void lookAtNext()
    {
        const qsizetype index = m_next++;
        m_jobs[size_t(index)] = PathProbe::kindOf(m_disk, m_paths.at(index), [this, index](PathProbe::Kind kind) {
            if (m_next < m_paths.size())
                lookAtNext();
            m_reading.looked(index, kind == PathProbe::Kind::Folder);
        });
    }

    std::shared_ptr<const DiskAccess> m_disk;
    Reading m_reading;
    Background::Ticket m_read;
    QStringList m_paths;                    // of the bookmarks the files hold
    std::vector<Background::Ticket> m_jobs; // of each of them
    qsizetype m_next = 0;                   // the next bookmark to look at
};
} // namespace

namespace
{
// Inside a Flatpak sandbox XDG_CONFIG_HOME and XDG_DATA_HOME name the program's
// own folders there, and the user's (where the file managers keep their
// bookmarks) are passed as HOST_XDG_CONFIG_HOME and HOST_XDG_DATA_HOME.
QString userFolder(const char* hostVariable, QStandardPaths::StandardLocation location)
{
    const QString host = qEnvironmentVariable(hostVariable);
    if (QDir::isAbsolutePath(host))
        return QDir::cleanPath(host);
    return QStandardPaths::writableLocation(location);
}
} // namespace

QString gtkFile()
{
    return userFolder("HOST_XDG_CONFIG_HOME", QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/gtk-3.0/bookmarks");
}

QString kdeFile()
{
    return userFolder("HOST_XDG_DATA_HOME", QStandardPaths::GenericDataLocation) + QStringLiteral("/user-places.xbel");
}

void readUser(const std::shared_ptr<const DiskAccess>& disk, QObject* context, Reading reading)
{
    Q_ASSERT(context && disk && reading.listed && reading.looked);
    (new UserBookmarks(disk, context, std::move(reading)))->start();
}
} // namespace Bookmarks
