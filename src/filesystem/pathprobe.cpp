// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/pathprobe.h"

#include "filesystem/localpath.h"

#include <QStorageInfo>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{
std::mutex g_hookMutex;
std::function<void(const QByteArray&)> g_hook;

void beforeAccess(const QByteArray& path)
{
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
DiskLook::Ticket kindOf(const QString& path, std::function<void(Kind)> done)
{
    const QByteArray bytes = LocalPath::encode(path);
    return DiskLook::ask<Kind>(
        "kind:" + bytes,
        [bytes] {
            beforeAccess(bytes);
            return isFolder(bytes) ? Kind::Folder : Kind::Other;
        },
        [done = std::move(done)](const Kind& kind) { done(kind); }, Kind::Other);
}

DiskLook::Ticket subfolders(const QString& path, std::function<void(const Subfolders&)> done)
{
    const QByteArray bytes = LocalPath::encode(path);
    return DiskLook::ask<Subfolders>(
        "list:" + bytes,
        [bytes]() -> Subfolders {
            const std::optional<QList<QByteArray>> read = readSubfolders(bytes);
            if (!read)
                return std::nullopt;
            QStringList names;
            names.reserve(read->size());
            for (const QByteArray& name : *read)
                names.append(LocalPath::decode(name));
            return ordered(std::move(names));
        },
        std::move(done), std::nullopt);
}

QStringList ordered(QStringList names)
{
    // Each name's case-folded copy is made once.
    std::vector<std::tuple<bool, QString, QString>> found;
    found.reserve(std::size_t(names.size()));
    for (QString& name : names) {
        const bool hidden = name.startsWith(QLatin1Char('.'));
        found.emplace_back(hidden, name.toCaseFolded(), std::move(name));
    }
    std::sort(found.begin(), found.end());
    QStringList out;
    out.reserve(qsizetype(found.size()));
    for (auto& entry : found)
        out.append(std::move(std::get<2>(entry)));
    return out;
}

DiskLook::Ticket volume(const QString& root, std::function<void(const VolumeInfo&)> done)
{
    return DiskLook::ask<VolumeInfo>(
        "volume:" + LocalPath::encode(root),
        [root] {
            beforeAccess(LocalPath::encode(root));
            const QStorageInfo info(root); // it asks the file system for its size and label
            return VolumeInfo{info.isValid() && info.bytesTotal() > 0, info.name()};
        },
        std::move(done), VolumeInfo{});
}

void setAccessHook(std::function<void(const QByteArray& path)> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}
} // namespace PathProbe
