// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

// A file that is read whole and replaced whole, so that a crash or a power cut
// leaves the old file or the new one (the settings, the usage history, the
// autostart entry), through plain system calls so that every failure keeps its
// own reason ("No space left on device", not "Unknown error"). Whoever writes
// holds their own lock and merges with what is on disk; this is the file alone.
namespace AtomicFile
{
// Larger files are neither read nor written: the settings' 171 short strings
// never come near it, and a huge file would freeze the window while it is parsed.
inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;

// Which file a path names at one moment: a change of any field means the file
// was replaced or written since.
struct Stamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const Stamp&) const = default;
};

struct Contents
{
    enum class Status
    {
        Absent,     // nothing there: reads as an empty file
        Read,       // bytes holds the whole file
        NotRegular, // a folder, a FIFO, a device... stands there
        TooLarge,
        Unreadable, // there, but it could not be read whole, or kept changing, even after retries
    };
    Status status = Status::Absent;
    QByteArray bytes;
    Stamp stamp;
    QString error; // why, for the last three
};

Stamp stamp(const QString& path);

// Reads the whole file that path names (through a symlink), retrying a read that
// fails, and reading again while the file is changing under it: it changed
// during a read, or its last line has no line end and the next read does not
// find the same bytes. A bounded number of reads; a file that is still
// changing after them is Unreadable for now. Never blocks on a FIFO.
Contents read(const QString& path);

// What a save does with a symlink at the path it replaces.
enum class Symlink
{
    Follow,  // a file the user may keep (the settings): a link into a dotfiles folder stays, its target is replaced
    Replace, // a file of the program's own (a backup, the history): a link in its place is replaced, never written
             // through
};

// Replaces the file that path names with bytes: a new file beside it, written,
// flushed, renamed over the old one, and the folder flushed after the rename,
// so that a crash or a power cut leaves the old file or the new one, whole. A
// symlink is followed or replaced as links says. Only a regular file that may
// be written (or none) is replaced; anything else at the path fails. The new
// file keeps the old one's permissions. A failure before the rename leaves the
// old file as it was.
struct Outcome
{
    bool replaced = false; // the new file is in place
    QString error;         // why it failed, or why it may not last; empty when all went well
};
Outcome replace(const QString& path, const QByteArray& bytes, Symlink links = Symlink::Follow);

// Removes what saves that never finished (the process was killed) left beside
// the file that path names: only replace()'s own temporary files, whose names
// carry a marker no person would choose (".Vantrel.ini.vantrel-tmp-<pid>-<hex>"),
// only regular files of this user, only those not touched for olderThanSeconds
// whose writer is no longer running. Nothing else is ever removed, however its
// name looks. Gives the paths it removed.
QStringList removeStaleTemporaries(const QString& path, qint64 olderThanSeconds, Symlink links = Symlink::Follow);
} // namespace AtomicFile
