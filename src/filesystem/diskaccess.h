// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The system calls a disk job makes: whether a path is a folder, the
// names of a folder's subfolders, a volume's size and label. The jobs
// (PathProbe) ask them on worker threads, so every call must be safe to make
// from any thread at once, and may take as long as the disk does not answer.
//
// Whoever makes windows passes the disk they look at (Desktop::disk() for the
// windows, the widgets take it themselves); SystemDisk is the real one, and
// tests pass one that stands in for a disk that does not answer. The disk is
// shared: a job on a dead mount holds its thread, and so its disk, long after
// whoever asked has gone.
class DiskAccess
{
public:
    struct Volume
    {
        bool holdsFiles = false; // a file system with room for files
        QString name;            // its label, when it has one
    };

    DiskAccess();
    virtual ~DiskAccess() = default;
    DiskAccess(const DiskAccess&) = delete;
    DiskAccess& operator=(const DiskAccess&) = delete;

    // Paths are the bytes handed to the system (LocalPath::encode).
    virtual bool isFolder(const QByteArray& path) const = 0; // a symbolic link to one counts
    // The names of the subfolders (symbolic links to folders among them), in the
    // order the folder gives them; none when the folder cannot be read.
    virtual std::optional<QList<QByteArray>> subfolderNames(const QByteArray& path) const = 0;
    virtual Volume volume(const QByteArray& root) const = 0;

    // Never the same for two disks of one run, however short-lived: jobs on one
    // path on two disks are two jobs, and a disk made where another one was
    // freed is still another disk.
    std::uint64_t identity() const { return m_identity; }

private:
    const std::uint64_t m_identity;
};

// The disks of this machine, through the system's own calls.
class SystemDisk final : public DiskAccess
{
public:
    bool isFolder(const QByteArray& path) const override;
    std::optional<QList<QByteArray>> subfolderNames(const QByteArray& path) const override;
    Volume volume(const QByteArray& root) const override;
};
