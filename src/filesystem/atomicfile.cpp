// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/atomicfile.h"

#include "system/uniquefd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace AtomicFile
{
namespace
{
// Reads of the file, at most, before it is given up for the moment: retries of
// a read that failed, and reads again of a file that is changing while it is
// read. A bound on reads, not on time, so a slow disk is never a failure.
constexpr int MaxReads = 8;
// A temporary file is ".<file>.vantrel-tmp-<pid>-<12 hex digits>": hidden, and
// with a marker that tells it from anything a person keeps beside the file
// ("Vantrel.ini.backup", "Vantrel.ini.2024v1"), so the clean-up at start can
// never take one of theirs for one of ours.
constexpr QLatin1StringView TemporaryMarker(".vantrel-tmp-");
constexpr int TemporaryRandomDigits = 12;

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

Stamp stampOf(const struct stat& st)
{
    return {true, st.st_dev, st.st_ino, qint64(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

enum class Attempt
{
    Failed,  // errno says why
    Changed, // the file did not stay the same while it was read
    Done,
};

// One attempt at reading the whole file. Changed when it came out shorter or
// longer than the file said it was, when the file's size or times moved during
// the read, or when the path names another file by its end (an editor that
// saves by renaming a new file into place).
Attempt readOnce(const QByteArray& path, Contents& contents)
{
    const UniqueFd file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isValid())
        return Attempt::Failed;
    struct stat st;
    if (::fstat(file.get(), &st) != 0)
        return Attempt::Failed;
    if (!S_ISREG(st.st_mode)) {
        contents.status = Contents::Status::NotRegular;
        return Attempt::Done;
    }
    if (st.st_size > MaxBytes) {
        contents.status = Contents::Status::TooLarge;
        return Attempt::Done;
    }
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const ssize_t got = ::read(file.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Attempt::Failed;
        }
        if (got == 0)
            break;
        total += got;
        if (total == bytes.size()) // grew while being read
            break;
    }
    struct stat after;
    struct stat named;
    if (::fstat(file.get(), &after) != 0 || ::stat(path.constData(), &named) != 0)
        return Attempt::Failed;
    if (total != st.st_size || stampOf(after) != stampOf(st) || named.st_dev != st.st_dev || named.st_ino != st.st_ino)
        return Attempt::Changed;
    bytes.truncate(total);
    contents = {Contents::Status::Read, bytes, stampOf(st), {}};
    return Attempt::Done;
}

// Whether a read may be half of what a writer is putting there: its last line
// has no line end (an empty file is whole).
bool looksCut(const QByteArray& bytes) { return !bytes.isEmpty() && !bytes.endsWith('\n'); }

// The file that path names: the target of a symlink, even a dangling one.
QString resolved(const QString& path)
{
    if (char* real = ::realpath(native(path).constData(), nullptr)) {
        const QString out = QFile::decodeName(real);
        std::free(real);
        return out;
    }
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

QString temporaryPrefix(const QString& fileName) { return u'.' + fileName + TemporaryMarker; }

// A new temporary name beside target. The process id in it lets the clean-up
// tell a killed save's file from one that a running save is still writing.
QString temporaryName(const QFileInfo& target)
{
    const quint64 random = QRandomGenerator::global()->generate64() >> (64 - 4 * TemporaryRandomDigits);
    return target.path() + u'/' + temporaryPrefix(target.fileName()) + QString::number(::getpid()) + u'-' +
           QStringLiteral("%1").arg(random, TemporaryRandomDigits, 16, QLatin1Char('0'));
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f'); }

// The process that made name, when name is exactly one of temporaryName()'s for
// fileName; 0 for any other name.
pid_t temporaryWriter(QStringView name, const QString& fileName)
{
    const QString prefix = temporaryPrefix(fileName);
    if (!name.startsWith(prefix))
        return 0;
    const QStringView rest = name.sliced(prefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 1 || dash > 10 || rest.front() == u'0' || rest.size() != dash + 1 + TemporaryRandomDigits)
        return 0;
    if (!std::all_of(rest.begin(), rest.begin() + dash, isAsciiDigit) ||
        !std::all_of(rest.begin() + dash + 1, rest.end(), isHexDigit))
        return 0;
    bool ok = false;
    const int pid = rest.first(dash).toInt(&ok);
    return ok ? pid_t(pid) : 0;
}

// Whether no process with that id runs (one of another user's still counts).
bool isGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }
} // namespace

Stamp stamp(const QString& path)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

Contents read(const QString& path)
{
    const QByteArray name = native(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {Contents::Status::Unreadable, {}, {}, reason(errno)};
    }
    const QString changing = QStringLiteral("it kept changing while it was read");
    QString why;
    Contents previous;
    for (int attempt = 0; attempt < MaxReads; ++attempt) {
        Contents contents;
        switch (readOnce(name, contents)) {
        case Attempt::Failed:
            if (errno == ENOENT)
                return {};
            why = reason(errno);
            continue;
        case Attempt::Changed:
            why = changing;
            previous = {};
            continue;
        case Attempt::Done:
            break;
        }
        if (contents.status == Contents::Status::NotRegular) {
            contents.error = QStringLiteral("it is not a regular file");
            return contents;
        }
        if (contents.status == Contents::Status::TooLarge) {
            contents.error = QStringLiteral("it is larger than %1 MiB").arg(MaxBytes / (1024 * 1024));
            return contents;
        }
        // A last line without a line end is what a person meant when the file
        // stays so (they shortened or cleared the last value), or where another
        // writer is at this moment. Only two reads that agree tell which; the
        // file is never guessed at, since the guess would save a value that
        // neither side meant.
        if (!looksCut(contents.bytes) || (previous.status == Contents::Status::Read &&
                                          previous.bytes == contents.bytes && previous.stamp == contents.stamp))
            return contents;
        previous = contents;
        why = changing;
    }
    return {Contents::Status::Unreadable, {}, {}, why};
}

Outcome replace(const QString& path, const QByteArray& bytes, Symlink links)
{
    const QString target = links == Symlink::Follow ? resolved(path) : path;
    const QByteArray targetName = native(target);
    struct stat old;
    bool exists =
        (links == Symlink::Follow ? ::stat(targetName.constData(), &old) : ::lstat(targetName.constData(), &old)) == 0;
    if (!exists && errno != ENOENT)
        return {false, reason(errno)};
    // A symlink where the program keeps a file of its own may point anywhere
    // (~/notes.txt): the rename puts the new file in the link's place, and what
    // the link pointed at is never opened.
    if (exists && S_ISLNK(old.st_mode))
        exists = false;
    if (exists && !S_ISREG(old.st_mode))
        return {false, QStringLiteral("it is not a regular file")};
    // A file its owner made read-only is left alone, though the folder would let
    // a new one take its place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return {false, reason(errno)};

    QByteArray temporary;
    UniqueFd file;
    const QFileInfo targetInfo(target);
    for (int attempt = 0; !file.isValid() && attempt < 100; ++attempt) {
        temporary = native(temporaryName(targetInfo));
        // Never through a link someone put at the new name.
        file.reset(
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666));
        if (!file.isValid() && errno != EEXIST)
            return {false, reason(errno)};
    }
    if (!file.isValid())
        return {false, reason(EEXIST)};

    const auto fail = [&temporary](int error) {
        ::unlink(temporary.constData());
        return Outcome{false, reason(error)};
    };
    if (exists && ::fchmod(file.get(), old.st_mode & 07777) != 0)
        return fail(errno);
    if (!writeAll(file.get(), bytes) || ::fdatasync(file.get()) != 0)
        return fail(errno);
    if (::close(file.release()) != 0)
        return fail(errno);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return fail(errno);

    // The rename is only lasting once the folder that holds it is on disk too.
    const UniqueFd folder(::open(native(targetInfo.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid() || ::fsync(folder.get()) != 0)
        return {true, QStringLiteral("the folder could not be flushed to disk: ") + reason(errno)};
    return {true, {}};
}

QStringList removeStaleTemporaries(const QString& path, qint64 olderThanSeconds, Symlink links)
{
    QStringList removed;
    const QFileInfo target(links == Symlink::Follow ? resolved(path) : path);
    const QDir folder = target.dir();
    const QString fileName = target.fileName();
    // Read with readdir, not QDir's name filter, which compiles a regular
    // expression at every start for a folder of a few files.
    DIR* entries = ::opendir(native(folder.path()).constData());
    if (!entries)
        return removed;
    QList<std::pair<QString, pid_t>> candidates;
    while (const dirent* entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (const pid_t writer = temporaryWriter(name, fileName))
            candidates.append({name, writer});
    }
    ::closedir(entries);
    // A save takes milliseconds, so an old file is a killed save's; the process
    // check keeps the file of one that hangs (a stalled network folder) in place.
    // Old and gone, both: a folder shared with another process id namespace
    // (a container) may hold a live save whose writer this process cannot see.
    const std::time_t now = std::time(nullptr);
    for (const auto& [name, writer] : candidates) {
        const QByteArray candidate = native(folder.filePath(name));
        struct stat st;
        if (::lstat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > olderThanSeconds && isGone(writer) && ::unlink(candidate.constData()) == 0)
            removed.append(QFile::decodeName(candidate));
    }
    return removed;
}
} // namespace AtomicFile
