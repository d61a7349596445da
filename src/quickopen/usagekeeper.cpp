// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/usagekeeper.h"

#include "quickopen/logging.h"
#include "settings/settingsfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{
// A write that a kill cut short leaves its temporary file; once it is this old
// and its writer is gone, a later read removes it.
constexpr qint64 StaleTemporarySeconds = 10 * 60;

// What the reading thread hands back to the callback in load().
struct Loaded
{
    UsageHistory history;
    QString problem;
    bool replaceable = true; // false: something that is no file of ours stands there
};

struct Written
{
    QString problem;
};

// Works from its argument alone and touches no member of the keeper, so it can run on another
// thread. An absent file gives an empty history without a problem.
Loaded readFile(const QString& file)
{
    SettingsFile::removeStaleTemporaries(file, StaleTemporarySeconds, SettingsFile::Symlink::Replace);
    const SettingsFile::Contents contents = SettingsFile::read(file);
    switch (contents.status) {
    case SettingsFile::Contents::Status::Absent:
        return {};
    case SettingsFile::Contents::Status::Read: {
        UsageHistory::Parsed parsed = UsageHistory::parse(contents.bytes);
        return {std::move(parsed.history), std::move(parsed.problem)};
    }
    // Only this case clears replaceable, which makes save() refuse to write for as long as
    // m_writable stays false.
    case SettingsFile::Contents::Status::NotRegular:
        return {{}, contents.error, false};
    case SettingsFile::Contents::Status::TooLarge:
    case SettingsFile::Contents::Status::Unreadable:
        break;
    }
    // These files stay replaceable, so the next save overwrites them. The fallback text matters
    // because load() takes an empty problem for success.
    return {{}, contents.error.isEmpty() ? QStringLiteral("it cannot be read") : contents.error};
}

// Makes the folders down to path that are missing, each for the user alone, as
// the XDG rules ask of a state folder.
QString makeFolders(const QString& path)
{
    // The recursion ends at the first folder that exists: with only ~/.local present, it makes
    // state and then vantrel.
    if (QFileInfo(path).isDir())
        return {};
    const QString parent = QFileInfo(path).path();
    if (parent != path)
        if (QString problem = makeFolders(parent); !problem.isEmpty())
            return problem;
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot make %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

Written writeFile(const QString& file, const QByteArray& bytes)
{
    if (QString problem = makeFolders(QFileInfo(file).path()); !problem.isEmpty())
        return {problem};
    // The file is the program's own: a link in its place is replaced, never written through.
    return {SettingsFile::replace(file, bytes, SettingsFile::Symlink::Replace).error};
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
    // The file name is captured by value, so the reading thread never touches m_file.
    m_load = DiskLook::ask<Loaded>(
        "usage history " + QFile::encodeName(m_file), [file = m_file] { return readFile(file); },
        [this](const Loaded& loaded) {
            m_loading = false;
            m_loaded = true;
            // This drops the early opens already counted in memory, so they are replayed on top
            // below. Three opens in the file and one early open make four, not five.
            m_history = loaded.history;
            m_writable = loaded.replaceable;
            if (!loaded.problem.isEmpty())
                report(QStringLiteral("the usage history %1 is ignored: %2").arg(m_file, loaded.problem));
            for (const auto& [path, when] : std::as_const(m_early))
                m_history.record(path, when);
            // Taken before the list is cleared; a read that added nothing causes no write.
            const bool recorded = !m_early.isEmpty();
            m_early.clear();
            Q_EMIT changed();
            if (recorded)
                save();
        },
        Loaded{{}, QStringLiteral("no thread could be started to read it")});
}

void UsageKeeper::recordOpen(const QString& path) { recordOpen(path, QDateTime::currentSecsSinceEpoch()); }

void UsageKeeper::recordOpen(const QString& path, qint64 now)
{
    // Counted in memory at once, so history() shows the open even before the file has been read.
    m_history.record(path, now);
    // Saving before the read has finished would overwrite the stored history with only the opens
    // of this run.
    if (!m_loaded) {
        m_early.append({path, now});
        load();
    } else {
        save();
    }
    Q_EMIT changed();
}

void UsageKeeper::save()
{
    if (m_file.isEmpty() || !m_writable)
        return;
    // However many opens arrive during a write, they share one further write.
    if (m_saving.isPending()) {
        m_dirty = true; // written when the write under way is done
        return;
    }
    // Cleared before the copy is taken, so that an open recorded afterwards marks the history as
    // dirty again.
    m_dirty = false;
    m_saving = DiskLook::ask<Written>(
        "usage history write " + QFile::encodeName(m_file),
        [file = m_file, bytes = m_history.serialise()] { return writeFile(file, bytes); },
        [this](const Written& written) {
            // Forgetting the last message lets the same failure be reported again if it returns
            // after a good write.
            if (written.problem.isEmpty())
                m_reported.clear();
            else
                report(QStringLiteral("could not save the usage history to %1: %2").arg(m_file, written.problem));
            // The next write is requested before saved() goes out, so a listener asking isSaving()
            // learns that more is to come.
            if (m_dirty)
                save();
            Q_EMIT saved();
        },
        Written{QStringLiteral("no thread could be started to write it")});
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
