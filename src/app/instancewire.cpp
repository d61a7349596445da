// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instancewire.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace InstanceWire
{
QByteArray statusWord(SingleInstance::Answer::Status status)
{
    switch (status) {
    case SingleInstance::Answer::Status::Ok:
        return QByteArrayLiteral("ok");
    case SingleInstance::Answer::Status::Failed:
        return QByteArrayLiteral("failed");
    case SingleInstance::Answer::Status::Refused:
        break;
    }
    return QByteArrayLiteral("refused");
}

// Each message becomes one SayPrefix line and the status word comes last: Failed with "a\nb" gives
// SayPrefix, "a b", then the line "failed".
QByteArray encodeAnswer(const SingleInstance::Answer& answer)
{
    QByteArray bytes;
    for (const QString& message : answer.messages) {
        QByteArray line = message.toUtf8();
        // A line break left inside a message would start a line without the prefix, which
        // decodeAnswer rejects.
        line.replace('\n', ' ').replace('\r', ' ');
        bytes += SayPrefix + line + '\n';
    }
    return bytes + statusWord(answer.status) + '\n';
}

bool decodeAnswer(const QByteArray& bytes, SingleInstance::Answer& answer)
{
    // A reply cut off mid-line is turned down here, before the caller's answer is touched; a later
    // failure leaves it reset, perhaps with some messages.
    if (!bytes.endsWith('\n'))
        return false;
    answer = {};
    QList<QByteArray> lines = bytes.chopped(1).split('\n');
    // Pending lines count only ahead of the answer; the last line is kept, since it must be the
    // status word.
    while (lines.size() > 1 && lines.first() == PendingLine.chopped(1))
        lines.removeFirst();
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(SayPrefix))
            return false;
        answer.messages << QString::fromUtf8(lines[i].mid(SayPrefix.size()));
    }
    for (const auto status : {SingleInstance::Answer::Status::Ok, SingleInstance::Answer::Status::Failed,
                              SingleInstance::Answer::Status::Refused}) {
        if (lines.last() == statusWord(status)) {
            answer.status = status;
            return true;
        }
    }
    return false;
}

bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The size must stay below that of sun_path, so that the zeroed array still ends the name with
    // a NUL.
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry = {fd, events, 0};
        // The time left is taken anew after a signal, so interruptions do not lengthen the wait. A
        // hangup or socket error also counts as ready; the caller's next recv or send finds it
        // out.
        const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// Reads errno, so it must be asked before another call can change it.
bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

UniqueFd connectTo(const QString& path)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return {};
    // The descriptor stays non-blocking for its later use, which is why sendLine polls when the
    // socket is full.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.isValid() && ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    return {};
}

bool sendLine(int fd, const QByteArray& line, int silenceMs)
{
    qsizetype sent = 0;
    while (sent < line.size()) {
        // The limit applies to each wait for room, not to the whole line. With MSG_NOSIGNAL a
        // closed peer gives false instead of SIGPIPE.
        const ssize_t now = ::send(fd, line.constData() + sent, size_t(line.size() - sent), MSG_NOSIGNAL);
        if (now > 0)
            sent += now;
        else if (now < 0 && errno == EINTR)
            continue;
        else if (now < 0 && wouldBlock() && waitFor(fd, POLLOUT, QDeadlineTimer(silenceMs)))
            continue;
        else
            return false;
    }
    return true;
}
} // namespace InstanceWire
