// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/diskaccess.h"

#include "filesystem/localpath.h"
#include "system/uniquefd.h"

#include <QStorageInfo>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Each call hands out the next number, starting at 1. The counter is atomic, so two disks made on
// different threads at the same moment still get different numbers.
std::uint64_t nextIdentity()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1) + 1;
}
} // namespace

DiskAccess::DiskAccess()
    : m_identity(nextIdentity())
{
}

bool SystemDisk::isFolder(const QByteArray& path) const
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<QList<QByteArray>> SystemDisk::subfolderNames(const QByteArray& path) const
{
    // O_DIRECTORY makes the open fail on anything but a folder, which then reads as nullopt rather
    // than as an empty list.
    UniqueFd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::nullopt;
    // fdopendir takes the descriptor over only when it succeeds; on failure the UniqueFd still
    // closes it.
    DIR* dir = ::fdopendir(folder.get());
    if (!dir)
        return std::nullopt;
    const int fd = folder.release(); // the stream owns it now: closedir closes it
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool folder = entry->d_type == DT_DIR;
        // For a link the type says nothing about its target, and some file systems report no type.
        // Flags of 0 make fstatat follow links, so a dangling one is left out.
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

DiskAccess::Volume SystemDisk::volume(const QByteArray& root) const
{
    const QStorageInfo info(LocalPath::decode(root)); // it asks the file system for its size and label
    return Volume{info.isValid() && info.bytesTotal() > 0, info.name()};
}
