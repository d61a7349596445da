// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include "app/commandline.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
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
const QByteArray SayPrefix = QByteArrayLiteral("say ");
// The answer to one request is a few short lines; more is not ours.
constexpr qsizetype MaxAnswer = 16 * 1024;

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

QByteArray encodeAnswer(const SingleInstance::Answer& answer)
{
    QByteArray bytes;
    for (const QString& message : answer.messages) {
        QByteArray line = message.toUtf8();
        line.replace('\n', ' ').replace('\r', ' ');
        bytes += SayPrefix + line + '\n';
    }
    return bytes + statusWord(answer.status) + '\n';
}

// False unless the bytes are a whole answer.
bool decodeAnswer(const QByteArray& bytes, SingleInstance::Answer& answer)
{
    if (!bytes.endsWith('\n'))
        return false;
    answer = {};
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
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

// The askers that may wait for their turn in the socket's backlog.
constexpr int ListenBacklog = 16;
// How long the listener rests when the program is out of descriptors.
constexpr int RetryAcceptMs = 200;
// The connections taken in one turn of the event loop.
constexpr int AcceptsPerTurn = 32;

// A folder that belongs to this user alone: made with mode 0700, or taken if it
// is already a real folder (not a link) of this user that nobody else can enter.
// Empty when it is anyone else's, open to others (someone may have put a lock of
// theirs in it), or cannot be made.
QString ownPrivateFolder(const QString& path)
{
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

// One later launch on the socket: reads its request line, has it handled and
// writes the answer. An asker that has not sent a whole line by the deadline,
// sends more than a line, or closes early is dropped. The peer may be gone by the
// time the answer is written, so the answer never raises SIGPIPE.
class Connection : public QObject
{
public:
    using Handler = std::function<QByteArray(const QByteArray& request)>;

    Connection(int fd, Handler handler, QObject* parent)
        : QObject(parent)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
        , m_handler(std::move(handler))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readRequest(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { drop(); });
        m_deadline.start(SingleInstance::RequestDeadlineMs);
        // A launch of ours sends its line as soon as it is connected, so it is
        // usually there already and served at once.
        readRequest();
    }

    // Served or dropped; it goes at the next turn of the event loop.
    bool isDone() const { return m_done; }
    void drop()
    {
        m_done = true;
        m_notifier.setEnabled(false);
        m_deadline.stop();
        deleteLater();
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
                if (m_request.contains('\n') || m_request.size() > SingleInstance::MaxRequest)
                    break;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // the rest of the line is still on its way
            break;      // the peer closed its end, or the connection failed
        }
        finish();
    }

    void finish()
    {
        const qsizetype end = m_request.indexOf('\n');
        if (end >= 0 && end <= SingleInstance::MaxRequest) {
            const QByteArray answer = m_handler(m_request.first(end));
            (void)::send(m_fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        }
        drop();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
    Handler m_handler;
    QByteArray m_request;
    bool m_done = false;
};

// One attempt of a later launch: connect, send the request line and read the
// answer. False when no whole answer came.
bool askOnce(const QString& path, const QByteArray& request, const QDeadlineTimer& deadline,
             SingleInstance::Answer& answer)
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
    const QByteArray line = request + '\n';
    if (::send(socket.fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size())
        return false;
    QByteArray reply;
    while (reply.size() <= MaxAnswer) {
        char chunk[512];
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
    return decodeAnswer(reply, answer);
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
    m_listener = nullptr;
    ::close(m_listenFd);
    // Ours while we hold the lock; the lock goes with this object.
    ::unlink(QFile::encodeName(socketPath()).constData());
}

QString SingleInstance::defaultFolder()
{
    // Qt has a fallback of its own when the variable is not set, with a warning
    // at every start; ours follows.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        if (const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            !runtime.isEmpty())
            return runtime;
    }
    if (const QString temporary = privateTempFolder(); !temporary.isEmpty())
        return temporary;
    // Someone else made our name under the temporary folder first. The user's
    // configuration folder is theirs alone.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty() || !QDir().mkpath(config + QStringLiteral("/Vantrel")))
        return {};
    return ownPrivateFolder(config + QStringLiteral("/Vantrel/instance"));
}

QString SingleInstance::privateTempFolder()
{
    return ownPrivateFolder(QDir::tempPath() + QStringLiteral("/vantrel-") + QString::number(::getuid()));
}

QString SingleInstance::lockPath() const { return m_folder + QStringLiteral("/vantrel.lock"); }

QString SingleInstance::socketPath() const { return m_folder + QStringLiteral("/vantrel.socket"); }

SingleInstance::Outcome SingleInstance::start(const QByteArray& request, int answerTimeoutMs)
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return Outcome::Unguarded;
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Unguarded;
    return tellFirst(request, answerTimeoutMs);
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
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, ListenBacklog) != 0) {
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
    // A bounded turn, so that a stream of connections cannot keep the event loop
    // from the rest of the program; the listener fires again for the rest.
    for (int turn = 0; turn < AcceptsPerTurn; ++turn) {
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client >= 0) {
            serve(client);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors for now: the listener would fire again at once
            // and forever, so it rests a while.
            m_listener->setEnabled(false);
            QTimer::singleShot(RetryAcceptMs, this, [this] {
                if (m_listener)
                    m_listener->setEnabled(true);
            });
        }
        return; // nothing more waiting
    }
}

void SingleInstance::serve(int clientFd)
{
    auto* connection = new Connection(
        clientFd, [this](const QByteArray& request) { return encodeAnswer(handle(request)); }, this);
    if (connection->isDone())
        return; // its request was there already and has been answered
    // Only a few askers wait for the rest of their line at once; the one that has
    // waited longest makes room for the newcomer.
    m_waiting.removeIf([](const QPointer<QObject>& c) { return !c || static_cast<Connection*>(c.data())->isDone(); });
    m_waiting.append(connection);
    if (m_waiting.size() > MaxConnections)
        static_cast<Connection*>(m_waiting.takeFirst().data())->drop();
}

int SingleInstance::connectionCount() const
{
    return int(std::count_if(m_waiting.cbegin(), m_waiting.cend(), [](const QPointer<QObject>& c) {
        return c && !static_cast<Connection*>(c.data())->isDone();
    }));
}

SingleInstance::Answer SingleInstance::handle(const QByteArray& request)
{
    if (m_handler)
        return m_handler(request);
    Answer answer;
    if (Command::fromRequest(request).kind == Command::Kind::Show) {
        answer.status = Answer::Status::Ok;
        Q_EMIT activationRequested();
    }
    return answer;
}

SingleInstance::Outcome SingleInstance::tellFirst(const QByteArray& request, int answerTimeoutMs)
{
    // The first program may hold the lock but not listen yet: keep trying until
    // the deadline.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!deadline.hasExpired()) {
        if (askOnce(socketPath(), request, deadline, m_answer))
            return Outcome::ToldFirst;
        QThread::msleep(ulong(qBound(qint64(0), deadline.remainingTime(), qint64(50))));
    }
    return Outcome::FirstSilent;
}
