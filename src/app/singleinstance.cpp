// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/singleinstance.h"

#include "app/commandline.h"
#include "app/logging.h"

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
#include <utility>

namespace
{
const QByteArray SayPrefix = QByteArrayLiteral("say ");
const QByteArray PendingLine = QByteArrayLiteral("pending\n");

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

// False unless the bytes are a whole answer. The "pending" lines before it only
// said that the program was at it.
bool decodeAnswer(const QByteArray& bytes, SingleInstance::Answer& answer)
{
    if (!bytes.endsWith('\n'))
        return false;
    answer = {};
    QList<QByteArray> lines = bytes.chopped(1).split('\n');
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

// The askers that may wait for their turn in the socket's backlog.
constexpr int ListenBacklog = 16;
// How long the listener rests when the program is out of descriptors.
constexpr int RetryAcceptMs = 200;
// The connections taken in one turn of the event loop.
constexpr int AcceptsPerTurn = 32;
// How long a later launch rests between two tries to reach the program.
constexpr int RetryConnectMs = 50;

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

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// One later launch on the socket: reads its request line, has it handled and
// writes the answer when it comes. An asker that has not sent a whole line by the
// deadline, sends more than a line, or closes its end before the answer came is
// dropped. The peer may be gone by the time anything is written, so no write
// raises SIGPIPE. Nothing here waits: reading and writing go on from the event
// loop, and the connection goes at a later turn of it, never while one of its
// calls is running.
class Connection : public QObject
{
public:
    using Handler = std::function<void(SingleInstance::Request*)>;

    Connection(UniqueFd fd, Handler handler, QObject* parent)
        : QObject(parent)
        , m_fd(std::move(fd))
        , m_reader(m_fd.get(), QSocketNotifier::Read)
        , m_writer(m_fd.get(), QSocketNotifier::Write)
        , m_handler(std::move(handler))
    {
        m_writer.setEnabled(false);
        connect(&m_reader, &QSocketNotifier::activated, this, [this] { readable(); });
        connect(&m_writer, &QSocketNotifier::activated, this, [this] { flush(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { end(); });
        m_deadline.start(SingleInstance::RequestDeadlineMs);
        m_heartbeat.setInterval(SingleInstance::PendingIntervalMs);
        connect(&m_heartbeat, &QTimer::timeout, this, [this] { sayPending(); });
        // A launch of ours sends its line as soon as it is connected, so it is
        // usually there already and taken at once.
        readRequest();
    }
    // The notifiers go before the descriptor they watch (m_fd is the first member).
    ~Connection() override
    {
        delete m_request; // gives up whatever it still waits for
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
    }

    // Still waiting for the rest of its request line.
    bool isReceiving() const { return m_state == State::Receiving; }
    // The request has been taken and its answer has not come yet.
    bool isWorking() const { return m_state == State::Working; }

    // Done with: nothing more is read or written, and the asker sees the end of
    // the connection now. The object goes at a later turn of the event loop,
    // which may be long in coming: a message box runs a loop of its own, in which
    // the loop that asked for the deletion does not take turns.
    void end()
    {
        m_state = State::Done;
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
        m_deadline.stop();
        m_heartbeat.stop();
        ::shutdown(m_fd.get(), SHUT_RDWR);
        deleteLater();
    }

    // The program ends while the work is pending: the asker hears so, as far as
    // the socket takes it at once.
    void abandon()
    {
        if (isWorking() && m_request)
            m_request->answer({SingleInstance::Answer::Status::Failed, {SingleInstance::endedMessage()}});
    }

private:
    enum class State
    {
        Receiving, // the request line is on its way
        Working,   // the request is being carried out
        Answering, // the answer is being written
        Done,
    };

    void readable()
    {
        if (m_state == State::Receiving)
            readRequest();
        else if (m_state == State::Working && !askerWaits())
            giveUp();
    }

    void readRequest()
    {
        char chunk[128];
        for (;;) {
            const ssize_t got = ::recv(m_fd.get(), chunk, sizeof chunk, 0);
            if (got > 0) {
                m_line.append(chunk, got);
                if (m_line.contains('\n') || m_line.size() > SingleInstance::MaxRequest)
                    break;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && wouldBlock())
                return; // the rest of the line is still on its way
            break;      // the peer closed its end, or the connection failed
        }
        // One line and nothing after it, from an asker that still waits for the
        // answer: a launch that closed its end gave up before the program got to
        // its request (the program was stopped, or busy), and wants nothing done.
        const qsizetype lineEnd = m_line.indexOf('\n');
        if (lineEnd < 0 || lineEnd > SingleInstance::MaxRequest || lineEnd + 1 != m_line.size() || !askerWaits())
            return end();
        startWork(m_line.first(lineEnd));
    }

    // Whether the asker is still there and says nothing, as a launch waiting for
    // its answer does; its end of the connection or a byte more means it is not.
    bool askerWaits()
    {
        for (;;) {
            char byte;
            const ssize_t got = ::recv(m_fd.get(), &byte, 1, MSG_PEEK);
            if (got < 0 && errno == EINTR)
                continue;
            return got < 0 && wouldBlock();
        }
    }

    void startWork(const QByteArray& line)
    {
        qCDebug(lcApp) << "a later launch asks:" << line;
        m_state = State::Working;
        m_deadline.stop();
        m_request = new SingleInstance::Request(
            line, [this](const SingleInstance::Answer& answer) { write(encodeAnswer(answer)); }, this);
        m_handler(m_request);
        if (m_state != State::Working)
            return; // answered at once
        sayPending();
        if (m_state == State::Working)
            m_heartbeat.start();
    }

    // The asker has gone before the answer came: the work is given up with the
    // request.
    void giveUp()
    {
        if (m_request)
            qCDebug(lcApp) << "the launch that asked" << m_request->line() << "went before the answer: given up";
        delete m_request;
        end();
    }

    void sayPending()
    {
        // An asker that does not read yet has heard it already.
        if (m_written == m_out.size())
            queue(PendingLine);
    }

    void write(const QByteArray& answer)
    {
        if (m_state != State::Working)
            return;
        m_state = State::Answering;
        m_heartbeat.stop();
        m_reader.setEnabled(false);
        queue(answer);
    }

    void queue(const QByteArray& bytes)
    {
        m_out = m_out.sliced(m_written) + bytes;
        m_written = 0;
        flush();
    }

    // Writes what the socket takes now; the write notifier goes on with the rest.
    void flush()
    {
        while (m_written < m_out.size()) {
            const ssize_t sent = ::send(m_fd.get(), m_out.constData() + m_written, size_t(m_out.size() - m_written),
                                        MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                m_written += sent;
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else if (sent < 0 && wouldBlock()) {
                m_writer.setEnabled(true);
                return;
            } else {
                // The asker has gone; nothing more can reach it.
                if (m_state == State::Working)
                    return giveUp();
                return end();
            }
        }
        m_writer.setEnabled(false);
        if (m_state == State::Answering)
            end(); // the whole answer is out: closing tells the asker it has it all
    }

    UniqueFd m_fd;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    QTimer m_deadline;
    QTimer m_heartbeat;
    Handler m_handler;
    State m_state = State::Receiving;
    QByteArray m_line;
    QPointer<SingleInstance::Request> m_request;
    QByteArray m_out;
    qsizetype m_written = 0;
};

// Connects to the program's socket: none while nobody listens there yet, or its
// backlog is full.
UniqueFd connectTo(const QString& path)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.isValid() && ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    return {};
}

// False when the line could not be sent whole: the program closed the connection,
// or took nothing of it for silenceMs.
bool sendLine(int fd, const QByteArray& line, int silenceMs)
{
    qsizetype sent = 0;
    while (sent < line.size()) {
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
    if (!m_listenFd.isValid())
        return;
    for (const QPointer<QObject>& connection : std::as_const(m_connections)) {
        if (connection)
            static_cast<Connection*>(connection.data())->abandon();
    }
    delete m_listener;
    m_listener = nullptr;
    m_listenFd.reset();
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
        qCWarning(lcApp, "a second launch will not find this one: %s %s: %s", what, qUtf8Printable(socketPath()),
                  std::strerror(errno));
    };
    sockaddr_un address;
    if (!socketAddress(socketPath(), address)) {
        errno = ENAMETOOLONG;
        return fail("cannot use");
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.isValid())
        return fail("cannot create");
    // We hold the lock, so a socket file still there belongs to a program that died.
    ::unlink(address.sun_path);
    // Nobody can connect before listen(), so the file is made private first.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd.get(), ListenBacklog) != 0) {
        fail("cannot listen on");
        ::unlink(address.sun_path);
        return;
    }
    m_listenFd = std::move(fd);
    m_listener = new QSocketNotifier(m_listenFd.get(), QSocketNotifier::Read, this);
    qCDebug(lcApp, "later launches find this one at %s", address.sun_path);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::acceptPending()
{
    // A bounded turn, so that a stream of connections cannot keep the event loop
    // from the rest of the program; the listener fires again for the rest.
    for (int turn = 0; turn < AcceptsPerTurn; ++turn) {
        UniqueFd client(::accept4(m_listenFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (client.isValid()) {
            serve(std::move(client));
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

void SingleInstance::serve(UniqueFd client)
{
    auto* connection = new Connection(
        std::move(client), [this](Request* request) { handle(request); }, this);
    m_connections.removeIf([](const QPointer<QObject>& c) { return !c; });
    if (!connection->isReceiving() && !connection->isWorking())
        return; // its request was there already and has been answered, or it was dropped
    m_connections.append(connection);
    // Only a few askers wait for the rest of their line at once; the one that has
    // waited longest makes room for the newcomer.
    const auto receiving = [](const QPointer<QObject>& c) {
        return c && static_cast<Connection*>(c.data())->isReceiving();
    };
    if (std::count_if(m_connections.cbegin(), m_connections.cend(), receiving) > MaxConnections)
        static_cast<Connection*>(std::find_if(m_connections.cbegin(), m_connections.cend(), receiving)->data())->end();
}

int SingleInstance::connectionCount() const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(), [](const QPointer<QObject>& c) {
        return c && static_cast<Connection*>(c.data())->isReceiving();
    }));
}

void SingleInstance::handle(Request* request)
{
    if (m_handler)
        return m_handler(request);
    Answer answer;
    if (Command::fromRequest(request->line()).kind == Command::Kind::Show) {
        answer.status = Answer::Status::Ok;
        Q_EMIT activationRequested();
    }
    request->answer(answer);
}

QString SingleInstance::endedMessage() { return tr("Vantrel ended before it was done"); }

SingleInstance::Request::Request(QByteArray line, std::function<void(const Answer&)> reply, QObject* parent)
    : QObject(parent)
    , m_line(std::move(line))
    , m_reply(std::move(reply))
{
}

void SingleInstance::Request::answer(const Answer& answer)
{
    if (std::exchange(m_answered, true))
        return;
    qCDebug(lcApp) << "answered" << m_line << "with" << statusWord(answer.status).constData();
    m_reply(answer);
}

SingleInstance::Outcome SingleInstance::tellFirst(const QByteArray& request, int answerTimeoutMs)
{
    // The first program may hold the lock but not listen yet: keep trying to
    // reach it until the deadline.
    const QDeadlineTimer reach(answerTimeoutMs);
    UniqueFd socket;
    while (!(socket = connectTo(socketPath())).isValid()) {
        if (reach.hasExpired())
            return Outcome::FirstSilent;
        QThread::msleep(ulong(qBound(qint64(0), reach.remainingTime(), qint64(RetryConnectMs))));
    }
    // From here on the request is the program's: it is sent once and never again,
    // whatever comes of it, since the program may be carrying it out already.
    if (!sendLine(socket.get(), request + '\n', answerTimeoutMs))
        return Outcome::FirstSilent;

    QByteArray reply;
    QDeadlineTimer silence(answerTimeoutMs);
    const QDeadlineTimer notice(StillWorkingNoticeMs);
    bool working = false, noticed = false;
    for (;;) {
        QDeadlineTimer wait = silence;
        if (working && !noticed && notice < wait)
            wait = notice;
        if (!waitFor(socket.get(), POLLIN, wait)) {
            if (working && !noticed && notice.hasExpired() && !silence.hasExpired()) {
                noticed = true;
                if (m_stillWorking)
                    m_stillWorking();
                continue;
            }
            // The program is stopped or hangs: nothing more will come. An answer
            // that came whole counts, though the end of the connection did not.
            return decodeAnswer(reply, m_answer) ? Outcome::ToldFirst : Outcome::FirstSilent;
        }
        char chunk[4096];
        const ssize_t got = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (got > 0) {
            reply.append(chunk, got);
            silence.setRemainingTime(answerTimeoutMs);
            working = working || reply.startsWith(PendingLine);
        } else if (got == 0 || (errno != EINTR && !wouldBlock())) {
            break; // the program closed the connection: the answer is all there
        }
    }
    return decodeAnswer(reply, m_answer) ? Outcome::ToldFirst : Outcome::NoAnswer;
}
