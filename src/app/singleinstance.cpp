// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray Acknowledged = QByteArrayLiteral("ok\n");
// Our request is one short line; anything longer without a line end is not ours.
constexpr qsizetype MaxRequest = 64;

// A folder under the temporary folder that belongs to this user alone. It is
// created with mode 0700; an existing one is used only if it is a real folder
// of this user that nobody else can enter.
QString privateTempFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/vantrel-") + QString::number(::getuid());
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return {};
    return path;
}

// False when the path does not fit into a socket address.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray native = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || native.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Closes the descriptor it holds when it goes.
struct OwnedFd
{
    int fd = -1;
    explicit OwnedFd(int descriptor)
        : fd(descriptor)
    {
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Waits until the descriptor has the given events or the deadline passed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry = {fd, events, 0};
        const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// One later launch on the socket: reads its request line and answers "ok" to a
// show request. The peer may be gone by the time the answer is written, so the
// answer never raises SIGPIPE.
class Connection : public QObject
{
public:
    Connection(int fd, std::function<void()> onShow, QObject* parent)
        : QObject(parent)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
        , m_onShow(std::move(onShow))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readRequest(); });
    }
    ~Connection() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

private:
    void readRequest()
    {
        char chunk[128];
        for (;;) {
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got > 0) {
                m_request.append(chunk, got);
                if (m_request.contains('\n') || m_request.size() > MaxRequest)
                    break;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // the rest of the line is still on its way
            break; // the peer closed its end, or the connection failed
        }
        finish();
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        const qsizetype end = m_request.indexOf('\n');
        if (end >= 0 && m_request.first(end + 1) == ShowRequest) {
            (void)::send(m_fd, Acknowledged.constData(), size_t(Acknowledged.size()), MSG_NOSIGNAL);
            m_onShow();
        }
        deleteLater();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    std::function<void()> m_onShow;
    QByteArray m_request;
};

// One attempt of a later launch: connect, ask, and read the answer line.
bool askOnce(const QString& path, const QDeadlineTimer& deadline)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    const OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd < 0)
        return false;
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A full backlog or no listener yet: the caller tries again.
        if (errno != EINPROGRESS || !waitFor(socket.fd, POLLOUT, deadline))
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    if (::send(socket.fd, ShowRequest.constData(), size_t(ShowRequest.size()), MSG_NOSIGNAL) != ShowRequest.size())
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxRequest) {
        char chunk[16];
        const ssize_t got = ::recv(socket.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            reply.append(chunk, got);
        } else if (got == 0) {
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(socket.fd, POLLIN, deadline))
                break;
        } else if (errno != EINTR) {
            break;
        }
    }
    return reply == Acknowledged;
}
} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_lock(lockPath())
{
    // The lock is held for the life of the program, so its age says nothing:
    // only a lock whose program is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_listenFd < 0)
        return;
    delete m_listener;
    ::close(m_listenFd);
    // Ours while we hold the lock; the lock goes with this object.
    ::unlink(QFile::encodeName(socketPath()).constData());
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? privateTempFolder() : runtime;
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/vantrel.lock");
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/vantrel.socket");
}

SingleInstance::Outcome SingleInstance::start(int answerTimeoutMs)
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return Outcome::Unguarded;
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Unguarded;
    return tellFirst(answerTimeoutMs);
}

void SingleInstance::listen()
{
    // The lock still keeps a second program from starting when this fails; a
    // second launch just cannot bring this one forward.
    const auto fail = [this](const char* what) {
        qWarning("Vantrel: a second launch will not find this one: %s %s: %s", what, qUtf8Printable(socketPath()),
                 std::strerror(errno));
    };
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) {
        errno = ENAMETOOLONG;
        return fail("cannot use");
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail("cannot create");
    // We hold the lock, so a socket file still there belongs to a program that died.
    ::unlink(address.sun_path);
    // Nobody can connect before listen(), so the file is made private first.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 16) != 0) {
        fail("cannot listen on");
        ::close(fd);
        ::unlink(address.sun_path);
        return;
    }
    m_listenFd = fd;
    m_listener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::acceptPending()
{
    for (;;) {
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) {
            serve(client);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        return; // nothing more waiting, or out of descriptors for now
    }
}

void SingleInstance::serve(int clientFd)
{
    new Connection(clientFd, [this] { Q_EMIT activationRequested(); }, this);
}

SingleInstance::Outcome SingleInstance::tellFirst(int answerTimeoutMs)
{
    // The first program may hold the lock but not listen yet: keep trying until
    // the deadline.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!deadline.hasExpired()) {
        if (askOnce(socketPath(), deadline))
            return Outcome::ToldFirst;
        QThread::msleep(ulong(qBound(qint64(0), deadline.remainingTime(), qint64(50))));
    }
    return Outcome::FirstSilent;
}
