// SPDX-License-Identifier: GPL-3.0-or-later
#include "inisettingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

namespace
{
constexpr int LockTimeoutMs = 3000;

void warn(const QString& path, const QString& why)
{
    qWarning("Vantrel: could not save the settings to %s: %s", qUtf8Printable(path), qUtf8Printable(why));
}
} // namespace

IniSettingsStore::IniSettingsStore(QString root)
    : m_root(std::move(root))
{
}

QString IniSettingsStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString IniSettingsStore::filePath(const QString& application) const
{
    return m_root + u'/' + application + u'/' + application + QStringLiteral(".ini");
}

const IniCodec::Document& IniSettingsStore::current(const QString& application)
{
    Snapshot& snapshot = m_files[application];
    const QFileInfo info(filePath(application));
    const bool exists = info.isFile();
    const qint64 size = exists ? info.size() : -1;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    if (exists == snapshot.exists && size == snapshot.size && modified == snapshot.modified)
        return snapshot.document;

    snapshot = Snapshot{};
    if (exists) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly)) {
            snapshot.document = IniCodec::parse(file.readAll());
            snapshot.exists = true;
            snapshot.size = size;
            snapshot.modified = modified;
        } else {
            snapshot.unreadable = true;
        }
    }
    return snapshot.document;
}

QString IniSettingsStore::read(const QString& application, const QString& section, const QString& key)
{
    const IniCodec::Document& document = current(application);
    const auto found = document.constFind(section);
    return found == document.cend() ? QString() : found->value(key);
}

template <typename Change>
bool IniSettingsStore::update(const QString& application, Change change)
{
    const QString path = filePath(application);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        warn(path, QStringLiteral("its folder cannot be created"));
        return false;
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockTimeoutMs)) {
        warn(path, QStringLiteral("its lock file cannot be taken"));
        return false;
    }
    IniCodec::Document document = current(application); // merge into what is on disk now
    if (m_files[application].unreadable) {
        warn(path, QStringLiteral("the file cannot be read"));
        return false;
    }
    if (!change(document))
        return true; // nothing to write
    return commit(application, document);
}

bool IniSettingsStore::commit(const QString& application, const IniCodec::Document& document)
{
    const QString path = filePath(application);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        warn(path, file.errorString());
        return false;
    }
    const QByteArray bytes = IniCodec::serialize(document);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        warn(path, file.errorString());
        return false;
    }
    const QFileInfo info(path);
    m_files[application] = Snapshot{document, true, false, info.size(), info.lastModified()};
    return true;
}

bool IniSettingsStore::save(const QString& application, const QString& section, const QString& key,
                            const QString& value)
{
    return update(application, [&](IniCodec::Document& document) {
        IniCodec::Section& entries = document[section];
        const auto found = entries.constFind(key);
        if (found != entries.cend() && *found == value)
            return false;
        entries.insert(key, value);
        return true;
    });
}

bool IniSettingsStore::deleteSection(const QString& application, const QString& section)
{
    return update(application, [&](IniCodec::Document& document) { return document.remove(section) > 0; });
}
