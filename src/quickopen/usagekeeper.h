// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskjob.h"
#include "quickopen/usagehistory.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

// Keeps the usage history in its file without the interface thread ever waiting
// for the disk: the file is read on a thread of its own the first time the
// history is wanted, and after each open the opens not yet written are added to
// what the file holds then, on another thread, one write at a time: under a lock
// file beside it, read, merged, written to a new file, flushed and renamed over
// it. So two programs that keep the same file (two sessions of one user) each
// add their opens to the other's, and opens recorded before the file has been
// read are added to what it held.
//
// A file that cannot be read or understood is ignored (and replaced by the next
// write; a folder or a device at its place is left alone), a write that fails is
// dropped; either says so in one line on standard error, once until things go
// well again, and the program goes on with what it has in memory.
class UsageKeeper : public QObject
{
    Q_OBJECT

public:
    explicit UsageKeeper(QObject* parent = nullptr);

    // From now on the history is kept in file; without one it lasts as long as
    // the program.
    void keepIn(const QString& file);
    const QString& file() const { return m_file; }

    // Starts reading the file, once; changed() follows when it has been read.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Whether an open recorded is still to be written: the file is still being
    // read, or a write is under way or waiting for the one under way. Opens a
    // write could not add stay for the next one.
    bool isSaving() const { return !m_unwritten.isEmpty() && (m_loading || m_saving.isPending() || m_dirty); }

    // The shell took path: one more open, at now (seconds since 1970).
    void recordOpen(const QString& path, qint64 now);
    void recordOpen(const QString& path);

    const UsageHistory& history() const { return m_history; }

Q_SIGNALS:
    // The history was read from its file or an open was added.
    void changed();
    // A write has ended, written or not.
    void saved();

private:
    void save();
    // What the file held (or now holds, once written of m_unwritten's first opens),
    // with the opens still unwritten.
    void takeFromFile(const UsageHistory& file, qsizetype written);
    void report(const QString& problem);

    QString m_file;
    UsageHistory m_history;                        // m_fromFile with m_unwritten
    UsageHistory m_fromFile;                       // as last read or written
    QList<std::pair<QString, qint64>> m_unwritten; // opens not in the file yet, oldest first
    bool m_loaded = true;                          // nothing to read: no file yet
    bool m_loading = false;                        // the read is under way
    bool m_writable = true;                        // false: a folder or a device stands at the file's place
    Background::Ticket m_load;
    Background::Ticket m_saving;
    bool m_dirty = false; // recorded since the write under way took its copy
    quint64 m_writes = 0;
    QString m_reported; // the last problem said, so that it is said once
};
