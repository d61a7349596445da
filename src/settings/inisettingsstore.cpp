// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inisettingsstore.h"

#include "settings/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtGlobal>

#include <sys/stat.h>

namespace
{
constexpr int LockTimeoutMs = 3000;
// A save takes milliseconds: a temporary file this old belongs to no save under way.
constexpr qint64 StaleTemporarySeconds = 10 * 60;

void warn(const QString& path, const QString& why)
{
    qCWarning(lcSettings, "could not save the settings to %s: %s", qUtf8Printable(path), qUtf8Printable(why));
}

// What is on disk, with every key the store knew that the file lacks. Every
// value the file holds is taken as it stands: AtomicFile::read() has read it
// again until it stopped changing, so it is what its writer meant.
IniCodec::Document merged(const IniCodec::Document& known, const IniCodec::Document& disk)
{
    IniCodec::Document out = disk;
    for (auto section = known.cbegin(); section != known.cend(); ++section) {
        IniCodec::Section& entries = out[section.key()];
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            if (!entries.contains(entry.key()))
                entries.insert(entry.key(), entry.value());
    }
    return out;
}

// A lock that can never be taken (a folder or a FIFO in its place, no right to
// create it) fails at once; only one held by another live process is waited for.
QString takeLock(QLockFile& lock, const QString& lockPath)
{
    struct stat st;
    if (::lstat(QFile::encodeName(lockPath).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("its lock file %1 is not a regular file").arg(lockPath);
    if (lock.tryLock(0))
        return {};
    if (lock.error() == QLockFile::LockFailedError && lock.tryLock(LockTimeoutMs))
        return {};
    return QStringLiteral("its lock file %1 cannot be taken").arg(lockPath);
}

void removeStaleTemporaries(const QString& path, AtomicFile::Symlink links)
{
    for (const QString& removed : AtomicFile::removeStaleTemporaries(path, StaleTemporarySeconds, links))
        qCDebug(lcSettings, "removed %s, left by a save that never finished", QFile::encodeName(removed).constData());
}
} // namespace

IniSettingsStore::IniSettingsStore(QString root)
    : m_root(std::move(root))
{
}

QString IniSettingsStore::defaultRoot()
{
    // A relative XDG_CONFIG_HOME is invalid by the XDG base directory rules and
    // to be ignored. QStandardPaths (Qt 6.4) returns it as it stands, and the
    // settings would follow whatever folder the program was started from.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configHome))
        return configHome;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return m_root + u'/' + application + u'/' + application + QStringLiteral(".ini");
}

IniSettingsStore::Snapshot& IniSettingsStore::current(const QString& application)
{
    Snapshot& snapshot = m_files[application];
    const QString path = filePath(application);
    if (!snapshot.looked) {
        snapshot.looked = true;
        removeStaleTemporaries(path, AtomicFile::Symlink::Follow);
        removeStaleTemporaries(backupPath(path), AtomicFile::Symlink::Replace);
    } else if (snapshot.problem.isEmpty() && AtomicFile::stamp(path) == snapshot.stamp) {
        return snapshot;
    }

    // A file with a problem is tried again at every look, so that one that was
    // only busy for a moment reads as soon as it can.
    AtomicFile::Contents contents = AtomicFile::read(path);
    using Status = AtomicFile::Contents::Status;
    switch (contents.status) {
    case Status::Absent:
    case Status::Read: {
        const IniCodec::Reading reading = IniCodec::read(contents.bytes);
        if (contents.status == Status::Absent)
            qCDebug(lcSettings, "read %s: there is no such file", qUtf8Printable(path));
        else
            qCDebug(lcSettings, "read %s: %lld bytes%s", qUtf8Printable(path), qint64(contents.bytes.size()),
                    reading.clean ? "" : ", not all in the program's own form: a save keeps them in the backup first");
        snapshot.document = merged(snapshot.document, reading.document);
        snapshot.stamp = contents.stamp;
        snapshot.problem.clear();
        snapshot.original = reading.clean ? QByteArray() : contents.bytes;
        break;
    }
    case Status::NotRegular:
    case Status::TooLarge:
    case Status::Unreadable:
        if (snapshot.problem != contents.error)
            qCWarning(lcSettings, "the settings file %s is left as it is: %s", qUtf8Printable(path),
                      qUtf8Printable(contents.error));
        snapshot.problem = contents.error;
        snapshot.stamp = {};
        break;
    }
    return snapshot;
}

QString IniSettingsStore::read(const QString& application, const QString& section, const QString& key)
{
    const IniCodec::Document& document = current(application).document;
    const auto found = document.constFind(section);
    return found == document.cend() ? QString() : found->value(key);
}

template <typename Change> bool IniSettingsStore::update(const QString& application, Change change)
{
    const QString path = filePath(application);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        warn(path, QStringLiteral("its folder cannot be created"));
        return false;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (const QString why = takeLock(lock, lock.fileName()); !why.isEmpty()) {
        warn(path, why);
        return false;
    }
    const Snapshot& snapshot = current(application); // merge into what is on disk now
    if (!snapshot.problem.isEmpty()) {
        warn(path, snapshot.problem);
        return false;
    }
    IniCodec::Document document = snapshot.document;
    if (!change(document))
        return true; // nothing to write
    return commit(application, document);
}

bool IniSettingsStore::commit(const QString& application, const IniCodec::Document& document)
{
    const QString path = filePath(application);
    const QByteArray bytes = IniCodec::serialize(document);
    if (bytes.size() > AtomicFile::MaxBytes) {
        warn(path, QStringLiteral("the settings would be larger than %1 MiB").arg(AtomicFile::MaxBytes >> 20));
        return false;
    }
    Snapshot& snapshot = m_files[application];
    if (!snapshot.original.isEmpty()) {
        const QString backup = backupPath(path);
        const AtomicFile::Outcome kept = AtomicFile::replace(backup, snapshot.original, AtomicFile::Symlink::Replace);
        if (!kept.replaced) {
            warn(path, QStringLiteral("its old contents cannot be kept in %1: %2").arg(backup, kept.error));
            return false;
        }
        qCDebug(lcSettings, "kept the old contents of %s in %s", qUtf8Printable(path), qUtf8Printable(backup));
    }
    const AtomicFile::Outcome outcome = AtomicFile::replace(path, bytes);
    if (outcome.replaced) {
        qCDebug(lcSettings, "wrote %s: %lld bytes", qUtf8Printable(path), qint64(bytes.size()));
        snapshot.document = document;
        snapshot.stamp = AtomicFile::stamp(path);
        snapshot.original.clear();
    }
    if (!outcome.error.isEmpty()) {
        warn(path, outcome.error);
        return false;
    }
    return true;
}

bool IniSettingsStore::saveAll(const QString& application, const QList<SettingsWrite>& writes)
{
    return update(application, [&](IniCodec::Document& document) {
        bool changed = false;
        for (const SettingsWrite& write : writes) {
            IniCodec::Section& entries = document[write.section];
            const auto found = entries.constFind(write.key);
            if (found != entries.cend() && *found == write.value)
                continue;
            entries.insert(write.key, write.value);
            changed = true;
        }
        return changed;
    });
}

bool IniSettingsStore::deleteSection(const QString& application, const QString& section)
{
    return update(application, [&](IniCodec::Document& document) { return document.remove(section) > 0; });
}
