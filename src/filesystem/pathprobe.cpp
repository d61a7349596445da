// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/pathprobe.h"

#include "filesystem/localpath.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
// The disk is part of the question: the same path on two disks is two jobs.
QByteArray keyOf(const char* kind, const DiskAccess& disk, const QByteArray& path)
{
    // With identity 7, "kind:" and "/tmp" give "kind:7:/tmp". The prefix keeps apart jobs whose
    // answers differ in type though their path is the same, and the colon ends the digits.
    return kind + QByteArray::number(qulonglong(disk.identity())) + ':' + path;
}
} // namespace

namespace PathProbe
{
// Each job holds its disk: the disk goes when the last job on it has ended.
Background::Ticket kindOf(const std::shared_ptr<const DiskAccess>& disk, const QString& path,
                          std::function<void(Kind)> done)
{
    Q_ASSERT(disk);
    // Back to the bytes on the disk: a stray byte held as U+DCE9 goes out as 0xE9 again, so the
    // question is about the very file that was listed.
    const QByteArray bytes = LocalPath::encode(path);
    // The job captures copies of disk and bytes, nothing of the caller's, so it can outlive the
    // call.
    return DiskJob::ask<Kind>(
        keyOf("kind:", *disk, bytes), [disk, bytes] { return disk->isFolder(bytes) ? Kind::Folder : Kind::Other; },
        [done = std::move(done)](const Kind& kind) { done(kind); }, Kind::Other);
}

Background::Ticket subfolders(const std::shared_ptr<const DiskAccess>& disk, const QString& path,
                              std::function<void(const Subfolders&)> done)
{
    Q_ASSERT(disk);
    const QByteArray bytes = LocalPath::encode(path);
    return DiskJob::ask<Subfolders>(
        keyOf("list:", *disk, bytes),
        [disk, bytes]() -> Subfolders {
            const std::optional<QList<QByteArray>> read = disk->subfolderNames(bytes);
            // Not the same as an empty list, which means the folder was read and has no
            // subfolders.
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
        // std::move is only a cast here: the name is emptied when the tuple is built, after it has
        // been folded.
        found.emplace_back(hidden, name.toCaseFolded(), std::move(name));
    }
    // Tuples compare member by member: false before true, then the folded name, then the name
    // itself. So "b", ".a", "B", "a" become "a", "B", "b", ".a". Digits compare as characters:
    // "item10" comes before "item2".
    std::sort(found.begin(), found.end());
    QStringList out;
    out.reserve(qsizetype(found.size()));
    for (auto& entry : found)
        out.append(std::move(std::get<2>(entry)));
    return out;
}

Background::Ticket volume(const std::shared_ptr<const DiskAccess>& disk, const QString& root,
                          std::function<void(const VolumeInfo&)> done)
{
    Q_ASSERT(disk);
    const QByteArray bytes = LocalPath::encode(root);
    return DiskJob::ask<VolumeInfo>(
        keyOf("volume:", *disk, bytes), [disk, bytes] { return disk->volume(bytes); }, std::move(done), VolumeInfo{});
}
} // namespace PathProbe
