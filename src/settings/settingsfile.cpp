// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace SettingsFile
{
namespace
{
// Reads a settings file whole, or replaces it so that its name leads to either the old bytes or
// the new ones. A read takes size, bytes and stamp from one open descriptor and tries again when
// size and bytes disagree. A replacement fills a temporary beside the target, flushes it, renames
// it over the target and flushes the folder. Cleaning up finds leftovers by the same name pattern.
// Failures come back as values, and no state is kept between calls.
constexpr int ReadAttempts = 3;
// Shared by the making and the recognising of temporary names: after a change, leftovers with the
// old length are no longer matched.
constexpr int TemporaryLetters = 6;

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

Stamp stampOf(const struct stat& st)
{
    return {true, st.st_dev, st.st_ino, qint64(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Closes a descriptor when it goes out of scope.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// write() may take fewer bytes than offered: of 10 bytes it may take 4, and the next round offers
// the other 6. On false, errno tells why.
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

// One attempt at reading the whole file; false with errno set when it failed or
// came out shorter or longer than the file said it was.
bool readOnce(const QByteArray& path, Contents& contents)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; the type check below then
    // turns it away.
    Descriptor file{::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return false;
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        contents.status = Contents::Status::NotRegular;
        return true;
    }
    if (st.st_size > MaxBytes) {
        contents.status = Contents::Status::TooLarge;
        return true;
    }
    // The spare byte detects growth: for a 100-byte file the buffer holds 101, so a total of 101
    // means more was added, and a read of 0 at 100 means the end.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        total += got;
        if (total == bytes.size()) // grew while being read
            break;
    }
    if (total != st.st_size) {
        // No system call failed here, so errno has to be set by hand for read() to report.
        errno = EIO;
        return false;
    }
    bytes.truncate(total);
    contents = {Contents::Status::Read, bytes, stampOf(st), {}};
    return true;
}

// The file that path names: the target of a symlink, even a dangling one.
QString resolved(const QString& path)
{
    // realpath() fails while the file does not exist yet, which leads to the fallback below: a
    // dangling link gives its target, anything else the path as given.
    if (char* real = ::realpath(native(path).constData(), nullptr)) {
        const QString out = QFile::decodeName(real);
        std::free(real);
        return out;
    }
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

QString temporaryName(const QString& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + u'.';
    for (int i = 0; i < TemporaryLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}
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
    int error = 0;
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        Contents contents;
        if (readOnce(name, contents)) {
            if (contents.status == Contents::Status::NotRegular)
                contents.error = QStringLiteral("it is not a regular file");
            else if (contents.status == Contents::Status::TooLarge)
                contents.error = QStringLiteral("it is larger than %1 MiB").arg(MaxBytes / (1024 * 1024));
            return contents;
        }
        error = errno;
        if (error == ENOENT)
            return {};
    }
    return {Contents::Status::Unreadable, {}, {}, reason(error)};
}

Outcome replace(const QString& path, const QByteArray& bytes)
{
    // Renaming onto a symlink would replace the link itself, so the work is done on its target.
    const QString target = resolved(path);
    const QByteArray targetName = native(target);
    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return {false, reason(errno)};
    if (exists && !S_ISREG(old.st_mode))
        return {false, QStringLiteral("it is not a regular file")};
    // A file its owner made read-only is left alone, though the folder would let
    // a new one take its place.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return {false, reason(errno)};

    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; file.fd < 0 && attempt < 100; ++attempt) {
        temporary = native(temporaryName(target));
        // A file that exists may be private, so its successor starts at 0600 and gets the old mode
        // before any bytes; a new file leaves its mode to the umask. O_EXCL refuses a name already
        // taken, and the loop draws another.
        file.fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (file.fd < 0 && errno != EEXIST)
            return {false, reason(errno)};
    }
    if (file.fd < 0)
        return {false, reason(EEXIST)};

    // error is taken by value, before unlink() can change errno.
    const auto fail = [&temporary](int error) {
        ::unlink(temporary.constData());
        return Outcome{false, reason(error)};
    };
    if (exists && ::fchmod(file.fd, old.st_mode & 07777) != 0)
        return fail(errno);
    // The bytes must be on disk before the rename, or a crash could leave the name leading to an
    // incomplete file.
    if (!writeAll(file.fd, bytes) || ::fdatasync(file.fd) != 0)
        return fail(errno);
    // Released first, so that the destructor does not close the same number again, whatever
    // close() returns.
    if (::close(file.release()) != 0)
        return fail(errno);
    if (::rename(temporary.constData(), targetName.constData()) != 0)
        return fail(errno);

    // The rename is only lasting once the folder that holds it is on disk too.
    Descriptor folder{::open(native(QFileInfo(target).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Still true: the new file is already in place, and the text only tells that it may not last
    // through a crash.
    if (folder.fd < 0 || ::fsync(folder.fd) != 0)
        return {true, QStringLiteral("the folder could not be flushed to disk: ") + reason(errno)};
    return {true, {}};
}

bool isTemporaryName(const QString& name, const QString& fileName)
{
    // For app.conf (8 characters) app.conf.aB3xY9 matches with 15 = 8 + 1 + 6, while app.conf.bak
    // has 12 and does not.
    if (name.size() != fileName.size() + 1 + TemporaryLetters || !name.startsWith(fileName + u'.'))
        return false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

void removeStaleTemporaries(const QString& path, qint64 olderThanSeconds)
{
    const QFileInfo target(resolved(path));
    const QDir folder = target.dir();
    const QString fileName = target.fileName();
    // Read with readdir, not QDir's name filter, which compiles a regular
    // expression at every start for a folder of a few files.
    DIR* entries = ::opendir(native(folder.path()).constData());
    if (!entries)
        return;
    QStringList candidates;
    while (const dirent* entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isTemporaryName(name, fileName))
            candidates.append(name);
    }
    ::closedir(entries);
    const std::time_t now = std::time(nullptr);
    for (const QString& name : candidates) {
        const QByteArray candidate = native(folder.filePath(name));
        struct stat st;
        // lstat() judges a link itself, not its target. The age spares a temporary that another
        // process is still writing: with a limit of 60 seconds, one of 60 stays and one of 61
        // goes.
        if (::lstat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > olderThanSeconds)
            ::unlink(candidate.constData());
    }
}
} // namespace SettingsFile
