// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskaccess.h"
#include "filesystem/diskjob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The disk jobs that the windows need, each made off the interface
// thread (DiskJob): the answer comes back later, to the callback, while the
// ticket is held. Paths are absolute and in LocalPath's text form.
//
// Each job is made on the disk it is given, and keeps that disk for as long as
// its thread runs: a job on a dead mount outlives whoever asked. Jobs join
// only jobs of the same disk.
namespace PathProbe
{
enum class Kind
{
    Folder, // a directory, or a symbolic link to one
    Other,  // missing, a file, a device, or anything else
};

[[nodiscard]] Background::Ticket kindOf(const std::shared_ptr<const DiskAccess>& disk, const QString& path,
                                        std::function<void(Kind)> done);

// The names of the subfolders of a folder (symbolic links to folders among
// them), in the order a folder list shows them (see ordered()); none when it
// cannot be read. They are put in order on the worker too: a folder of many
// thousand subfolders costs the interface thread nothing but their display.
using Subfolders = std::optional<QStringList>;
[[nodiscard]] Background::Ticket subfolders(const std::shared_ptr<const DiskAccess>& disk, const QString& path,
                                            std::function<void(const Subfolders&)> done);

// Subfolder names as a folder list shows them: the visible ones, then the
// hidden ones (names starting with a dot), each group sorted without regard to
// case (ties in case order).
QStringList ordered(QStringList names);

using VolumeInfo = DiskAccess::Volume;
// One mount point; a dead mount answers when it comes back.
[[nodiscard]] Background::Ticket volume(const std::shared_ptr<const DiskAccess>& disk, const QString& root,
                                        std::function<void(const VolumeInfo&)> done);
} // namespace PathProbe
