// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/autostartentry.h"

#include "filesystem/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace AutostartEntry
{
namespace
{
// The key that marks a file as the program's own.
constexpr QByteArrayView OwnKey = "X-Vantrel-Autostart";

// The value of key in the [Desktop Entry] group of a desktop entry, or a null array.
QByteArray value(const QByteArray& entry, QByteArrayView key)
{
    bool inGroup = false;
    for (const QByteArray& raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.startsWith(key)) {
            // A line whose key merely begins with the wanted one is passed over: for "Exec",
            // "ExecExtra=1" leaves "Extra=1", which does not start with "=". Blanks before the "="
            // are allowed. The first match wins.
            const QByteArray rest = line.mid(key.size()).trimmed();
            if (rest.startsWith('='))
                return rest.mid(1).trimmed();
        }
    }
    return {};
}

// Whether the session starts Vantrel from the entry: it is not hidden, and its
// command runs vantrel (by name or path, maybe through env or a shell).
bool startsVantrel(const QByteArray& entry)
{
    // An absent key gives a null array, which equals neither word, so an entry without these keys
    // counts as enabled.
    if (value(entry, "Hidden") == "true" || value(entry, "X-GNOME-Autostart-enabled") == "false")
        return false;
    for (QByteArray word : value(entry, "Exec").split(' ')) {
        word.replace('"', "").replace('\'', "");
        // Without a slash, lastIndexOf gives -1 and the whole word is compared; "/usr/bin/vantrel"
        // gives 8, and the comparison starts at 9.
        if (word.mid(word.lastIndexOf('/') + 1) == "vantrel")
            return true;
    }
    return false;
}

State stateOf(const AtomicFile::Contents& file)
{
    switch (file.status) {
    case AtomicFile::Contents::Status::Absent:
        // No file counts as the program's own, so that switchOn may create one.
        return {false, true, {}};
    case AtomicFile::Contents::Status::Read:
        // The key's presence alone marks the file as own, whatever its value.
        return {startsVantrel(file.bytes), !value(file.bytes, OwnKey).isNull(), {}};
    case AtomicFile::Contents::Status::TooLarge:
        return {false, false, QStringLiteral("it is too large")};
    case AtomicFile::Contents::Status::NotRegular:
    case AtomicFile::Contents::Status::Unreadable:
        break;
    }
    return {false, false, file.error};
}
} // namespace

QString userFile()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME falls back to .config in the home folder.
    const QString base = QDir::isAbsolutePath(config) ? config : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base) + QStringLiteral("/autostart/vantrel.desktop");
}

QByteArray contents()
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vantrel\n"
           "Exec=vantrel\n"
           "Icon=vantrel\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n" +
           OwnKey.toByteArray() + "=true\n";
}

State read(const QString& path) { return stateOf(AtomicFile::read(path)); }

State switchOn(const QString& path)
{
    State state = read(path);
    // An entry without the program's key, or one that could not be read, is left untouched.
    if (!state.ours || !state.error.isEmpty())
        return state;
    if (!QDir().mkpath(QFileInfo(path).path())) {
        state.error = QStringLiteral("its folder could not be made");
        return state;
    }
    const AtomicFile::Outcome written = AtomicFile::replace(path, contents());
    // Read back even after a failed write, so the state tells what is on disk; the write's error
    // then replaces the read's.
    state = read(path);
    if (!written.error.isEmpty())
        state.error = written.error;
    return state;
}

State switchOff(const QString& path)
{
    State state = read(path);
    // A missing file also counts as own, so it needs its own check before unlink.
    if (!state.ours || !state.error.isEmpty() || !QFileInfo::exists(path))
        return state;
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        // Taken before the file is read again, as that may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        state = read(path);
        state.error = why;
        return state;
    }
    return read(path);
}
} // namespace AutostartEntry
