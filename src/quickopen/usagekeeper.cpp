// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/usagekeeper.h"

#include "filesystem/atomicfile.h"
#include "quickopen/logging.h"
#include "settings/logging.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
// A write that a kill cut short leaves its temporary file; once it is this old
// and its writer is gone, a later read removes it.
constexpr qint64 StaleTemporarySeconds = 10 * 60;
// A write takes milliseconds; a lock held longer is another program's that hangs.
constexpr int LockTimeoutMs = 3000;

// What the reading thread hands back to the callback in load().
struct Loaded
{
    UsageHistory history;
    QString problem;
    bool replaceable = true; // false: something that is no file of ours stands there
};

struct Written
{
    bool replaced = false; // the new file is in place, the opens in it
    QString problem;       // why not, or why it may not last
    QString ignored;       // what was on disk could not all be read, and why
    UsageHistory history;  // what was written: the file's history with the opens added
};

// Opens of this program that are not in the file yet.
using Opens = QList<std::pair<QString, qint64>>;

Loaded readFile(const QString& file)
{
    // Logged with the settings' removed temporaries, where it always was.
    for (const QString& removed :
         AtomicFile::removeStaleTemporaries(file, StaleTemporarySeconds, AtomicFile::Symlink::Replace))
        qCDebug(lcSettings, "removed %s, left by a save that never finished", QFile::encodeName(removed).constData());
    const AtomicFile::Contents contents = AtomicFile::read(file);
    switch (contents.status) {
    case AtomicFile::Contents::Status::Absent:
        return {};
    case AtomicFile::Contents::Status::Read: {
        UsageHistory::Parsed parsed = UsageHistory::parse(contents.bytes);
        return {std::move(parsed.history), std::move(parsed.problem)};
    }
    case AtomicFile::Contents::Status::NotRegular:
        return {{}, contents.error, false};
    case AtomicFile::Contents::Status::TooLarge:
    case AtomicFile::Contents::Status::Unreadable:
        break;
    }
    return {{}, contents.error.isEmpty() ? QStringLiteral("it cannot be read") : contents.error};
}

// Makes the folders down to path that are missing, each for the user alone, as
// the XDG rules ask of a state folder.
QString makeFolders(const QString& path)
{
    if (QFileInfo(path).isDir())
        return {};
    const QString parent = QFileInfo(path).path();
    if (parent != path)
        if (QString problem = makeFolders(parent); !problem.isEmpty())
            return problem;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && (errno != EEXIST || !QFileInfo(path).isDir()))
        return QStringLiteral("cannot make %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// Adds opens to what the file holds now, under a lock against another program
// that keeps the same file: what that one recorded since this one last read it
// stays. Folders the file lacks (it was not ours, or it lost a line) are kept as
// known has them.
Written addToFile(const QString& file, const UsageHistory& known, const Opens& opens)
{
    if (QString problem = makeFolders(QFileInfo(file).path()); !problem.isEmpty())
        return {false, problem, {}, {}};
    // A lock that can never be taken (a folder or a FIFO in its place, where
    // QLockFile's look at the holder would wait for a writer) fails at once.
    const QString lockPath = file + QStringLiteral(".lock");
    struct stat st = {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return {false, QStringLiteral("its lock file %1 is not a regular file").arg(lockPath), {}, {}};
    QLockFile lock(lockPath);
    if (!lock.tryLock(LockTimeoutMs))
        return {false, QStringLiteral("its lock file %1 cannot be taken").arg(lockPath), {}, {}};
    Loaded onDisk = readFile(file);
    if (!onDisk.replaceable)
        return {false, onDisk.problem, {}, {}};
    Written written;
    written.ignored = onDisk.problem;
    written.history = std::move(onDisk.history);
    written.history.addMissing(known);
    for (const auto& [path, when] : opens)
        written.history.record(path, when);
    // The file is the program's own: a link in its place is replaced, never written through.
    const AtomicFile::Outcome outcome =
        AtomicFile::replace(file, written.history.serialise(), AtomicFile::Symlink::Replace);
    written.replaced = outcome.replaced;
    written.problem = outcome.error;
    return written;
}
} // namespace

UsageKeeper::UsageKeeper(QObject* parent)
    : QObject(parent)
{
}

// Only notes the name; the reading waits for load(). An empty name counts as loaded, as there is
// nothing to read.
void UsageKeeper::keepIn(const QString& file)
{
    m_file = file;
    m_loaded = file.isEmpty();
}

void UsageKeeper::load()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    m_load = DiskJob::ask<Loaded>(
        "usage history " + QFile::encodeName(m_file), [file = m_file] { return readFile(file); },
        [this](const Loaded& loaded) {
            m_loading = false;
            m_loaded = true;
            m_writable = loaded.replaceable;
            if (!loaded.problem.isEmpty())
                report(QStringLiteral("the usage history %1 is ignored: %2").arg(m_file, loaded.problem));
            takeFromFile(loaded.history, 0);
            if (!m_unwritten.isEmpty())
                save();
        },
        Loaded{{}, QStringLiteral("no thread could be started to read it")});
}

void UsageKeeper::recordOpen(const QString& path) { recordOpen(path, QDateTime::currentSecsSinceEpoch()); }

void UsageKeeper::recordOpen(const QString& path, qint64 now)
{
    m_history.record(path, now);
    if (m_file.isEmpty() || !m_writable) {
        Q_EMIT changed(); // kept in memory only
        return;
    }
    m_unwritten.append({path, now});
    if (!m_loaded)
        load(); // written once the file has been read
    else
        save();
    Q_EMIT changed();
}

void UsageKeeper::takeFromFile(const UsageHistory& file, qsizetype written)
{
    m_fromFile = file;
    m_unwritten.remove(0, written);
    m_history = m_fromFile;
    for (const auto& [path, when] : std::as_const(m_unwritten))
        m_history.record(path, when);
    Q_EMIT changed();
}

void UsageKeeper::save()
{
    if (m_file.isEmpty() || !m_writable || m_unwritten.isEmpty())
        return;
    if (m_saving.isPending()) {
        m_dirty = true; // written when the write under way is done
        return;
    }
    m_dirty = false;
    const qsizetype count = m_unwritten.size();
    // A key of this keeper's own: a write carries its own opens, and is never
    // joined to another's.
    const QByteArray key = "usage history write " + QFile::encodeName(m_file) + ' ' +
                           QByteArray::number(quintptr(this), 16) + ' ' + QByteArray::number(++m_writes);
    m_saving = DiskJob::ask<Written>(
        key, [file = m_file, known = m_fromFile, opens = m_unwritten] { return addToFile(file, known, opens); },
        [this, count](const Written& written) {
            if (!written.ignored.isEmpty())
                report(QStringLiteral("the usage history %1 is ignored: %2").arg(m_file, written.ignored));
            // Opens not written stay for the next write; written ones never go twice.
            if (written.replaced)
                takeFromFile(written.history, count);
            if (!written.problem.isEmpty())
                report(QStringLiteral("could not save the usage history to %1: %2").arg(m_file, written.problem));
            else if (written.ignored.isEmpty())
                m_reported.clear();
            if (m_dirty)
                save();
            Q_EMIT saved();
        },
        Written{false, QStringLiteral("no thread could be started to write it"), {}, {}});
}

void UsageKeeper::report(const QString& problem)
{
    // Only the latest message is remembered, so two problems that alternate are each logged every
    // time.
    if (problem == m_reported)
        return;
    m_reported = problem;
    qCWarning(lcQuickOpen, "%s", qUtf8Printable(problem));
}
