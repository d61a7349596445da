// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/pathprobe.h"

#include "desktop/localpath.h"
#include "desktop/offthread.h"

#include <QStorageInfo>

#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Turns each question about a path into a job for OffThread, so that the blocking system calls
// happen on a worker while the caller waits a bounded time. Paths are encoded to bytes for the
// system and folder names decoded on the way back. An answer that does not come in time turns into
// NoAnswer, an empty optional or a default VolumeInfo. The hook below is shared between threads,
// so it is read and replaced under its mutex.
std::mutex g_hookMutex;
std::function<void(const QByteArray&)> g_hook;

void beforeAccess(const QByteArray& path)
{
    // Copied under the lock but called outside it: a hook that blocks would otherwise hold up
    // other workers and setAccessHook().
    std::function<void(const QByteArray&)> hook;
    {
        const std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook)
        hook(path);
}

bool isFolder(const QByteArray& path)
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs on a worker thread: only the system's calls and plain data, nothing of
// the program's windows.
std::optional<QList<QByteArray>> readSubfolders(const QByteArray& path)
{
    beforeAccess(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // From here the stream owns the descriptor and closedir() closes it; only when this call fails
    // must it be closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool folder = entry->d_type == DT_DIR;
        // The entry type describes a link, not its target, and some file systems report none. The
        // stat follows links, so a dangling one fails and is left out.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info = {};
            folder = ::fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (folder)
            names.append(name);
    }
    ::closedir(dir);
    return names;
}
} // namespace

namespace PathProbe
{
Kind kindOf(const QString& path)
{
    const QByteArray bytes = LocalPath::encode(path);
    const std::optional<bool> folder = OffThread::run<bool>([bytes] {
        beforeAccess(bytes);
        return isFolder(bytes);
    });
    if (!folder)
        return Kind::NoAnswer;
    return *folder ? Kind::Folder : Kind::Other;
}

std::optional<QStringList> subfolders(const QString& path)
{
    const QByteArray bytes = LocalPath::encode(path);
    const auto read = OffThread::run<std::optional<QList<QByteArray>>>([bytes] { return readSubfolders(bytes); });
    // The outer optional is empty when no answer came in time, the inner one when the folder could
    // not be read. A folder without subfolders passes and gives an empty list.
    if (!read || !*read)
        return std::nullopt;
    QStringList names;
    names.reserve(read->value().size());
    for (const QByteArray& name : read->value())
        names.append(LocalPath::decode(name));
    return names;
}

QList<VolumeInfo> volumes(const QStringList& roots)
{
    std::vector<std::function<VolumeInfo()>> jobs;
    for (const QString& root : roots) {
        jobs.push_back([root] {
            beforeAccess(LocalPath::encode(root));
            const QStorageInfo info(root); // it asks the file system for its size and label
            return VolumeInfo{true, info.isValid() && info.bytesTotal() > 0, info.name()};
        });
    }
    QList<VolumeInfo> out;
    // Answers keep the order of the roots, one entry for each, so callers can match them by index.
    for (const std::optional<VolumeInfo>& answer : OffThread::runAll(std::move(jobs)))
        out.append(answer.value_or(VolumeInfo{}));
    return out;
}

void setAccessHook(std::function<void(const QByteArray& path)> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}
} // namespace PathProbe
