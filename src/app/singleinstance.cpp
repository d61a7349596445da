// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the one-per-user guard: the locks, the socket it listens
// on, and the bounds on the launches it serves.
#include "app/singleinstance.h"

#include "app/commandline.h"
#include "app/instanceconnection.h"
#include "app/instancewire.h"
#include "app/logging.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

using namespace InstanceWire;

namespace
{
// The askers that may wait for their turn in the socket's backlog.
constexpr int ListenBacklog = 16;
// How long the listener rests when the program is out of descriptors.
constexpr int RetryAcceptMs = 200;
// The connections taken in one turn of the event loop.
constexpr int AcceptsPerTurn = 32;
// The soft limit of descriptors is raised no further: the programs started from
// here inherit it, and some of them still cannot use a descriptor above 1023.
constexpr rlim_t RaisedDescriptorLimit = 8192;
// How often a launch looks whether the program on its settings has named its socket.
constexpr int RetryNamedMs = 50;
// The fewest launches that may wait, however tight the descriptors are.
constexpr int MinWaiting = 16;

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

// In a Flatpak every run has a runtime folder of its own; the one of the
// application's id is shared by all its runs.
QString flatpakRuntimeFolder(const QString& runtime)
{
    const QString id = qEnvironmentVariable("FLATPAK_ID");
    if (id.isEmpty() || id.contains(u'/') || id.startsWith(u'.'))
        return {};
    const QString app = runtime + QStringLiteral("/app");
    if (!QDir().mkpath(app))
        return {};
    return ownPrivateFolder(app + u'/' + id);
}

InstanceConnection* connectionOf(const QPointer<QObject>& c) { return static_cast<InstanceConnection*>(c.data()); }

// Requests that are the same whatever token they carry.
QByteArray requestGroup(const QByteArray& line)
{
    Command command = Command::fromRequest(line);
    command.activationToken.clear();
    return command.kind == Command::Kind::Error ? line : command.request();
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
            connectionOf(connection)->answerNow({Answer::Status::Failed, {endedMessage()}});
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
            !runtime.isEmpty()) {
            if (const QString flatpak = flatpakRuntimeFolder(runtime); !flatpak.isEmpty())
                return flatpak;
            return runtime;
        }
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

QString SingleInstance::settingsLockPath() const
{
    return m_settingsFolder.isEmpty() ? QString() : m_settingsFolder + QStringLiteral("/vantrel.instance");
}

SingleInstance::Outcome SingleInstance::start(const QByteArray& request, int answerTimeoutMs)
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return Outcome::Unguarded;
    if (m_lock.tryLock(0)) {
        if (!takeSettingsLock()) {
            // Another program with another runtime folder uses the same settings.
            // It names its socket once it holds the lock: it may have just taken it.
            m_lock.unlock();
            const QDeadlineTimer named(answerTimeoutMs);
            QString other;
            while ((other = namedSocket()).isEmpty() && !named.hasExpired())
                QThread::msleep(RetryNamedMs);
            if (other.isEmpty())
                return Outcome::SettingsInUse;
            const Outcome told = tellFirst(other, request, int(std::max<qint64>(named.remainingTime(), 1)));
            return told == Outcome::FirstSilent ? Outcome::SettingsInUse : told;
        }
        listen();
        if (QCoreApplication::instance())
            takeLaterLaunches();
        return Outcome::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Outcome::Unguarded;
    return tellFirst(socketPath(), request, answerTimeoutMs);
}

QString SingleInstance::namedSocket() const
{
    QFile named(settingsLockPath());
    return named.open(QIODevice::ReadOnly) ? QFile::decodeName(named.read(1024)).trimmed() : QString();
}

bool SingleInstance::takeSettingsLock()
{
    if (m_settingsFolder.isEmpty() || !QDir().mkpath(m_settingsFolder))
        return true; // nothing to guard, or nowhere to guard it: the runtime lock holds alone
    const QByteArray path = QFile::encodeName(settingsLockPath());
    UniqueFd fd(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.isValid()) {
        qCDebug(lcApp, "the settings are not guarded: %s: %s", path.constData(), std::strerror(errno));
        return true;
    }
    // The kernel lets it go when the program ends, however it ends.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    const QByteArray socket = QFile::encodeName(socketPath()) + '\n';
    if (::ftruncate(fd.get(), 0) != 0 || ::write(fd.get(), socket.constData(), size_t(socket.size())) != socket.size())
        qCDebug(lcApp, "cannot name the socket in %s: %s", path.constData(), std::strerror(errno));
    m_settingsLock = std::move(fd);
    return true;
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
    qCDebug(lcApp, "later launches find this one at %s", address.sun_path);
}

void SingleInstance::takeLaterLaunches()
{
    if (!m_listenFd.isValid() || m_listener)
        return;
    m_listener = new QSocketNotifier(m_listenFd.get(), QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
}

void SingleInstance::raiseDescriptorLimit()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = std::min(limit.rlim_max, RaisedDescriptorLimit);
    if (limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = wanted;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        qCDebug(lcApp, "cannot raise the limit of descriptors: %s", std::strerror(errno));
}

int SingleInstance::maxWaiting() const
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return MaxWaitingCap;
    return int(std::clamp(limit.rlim_cur / 2, rlim_t(MinWaiting), rlim_t(MaxWaitingCap)));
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
    m_connections.removeIf([](const QPointer<QObject>& c) { return !c; });
    auto* connection = new InstanceConnection(
        std::move(client), [this](Request* request) { handle(request); },
        [this](const QByteArray& line) { return admit(line); }, this);
    if (!connection->isReceiving() && !connection->isWaiting())
        return; // its request was there already and has been answered, or it was dropped
    m_connections.append(connection);
    // Only a few askers wait for the rest of their line at once; the one that has
    // waited longest makes room for the newcomer.
    const auto receiving = [](const QPointer<QObject>& c) { return c && connectionOf(c)->isReceiving(); };
    if (std::count_if(m_connections.cbegin(), m_connections.cend(), receiving) > MaxConnections)
        connectionOf(*std::find_if(m_connections.cbegin(), m_connections.cend(), receiving))->end();
}

QString SingleInstance::admit(const QByteArray& line)
{
    m_connections.removeIf([](const QPointer<QObject>& c) { return !c; });
    const int limit = maxWaiting();
    if (waitingCount() < limit)
        return {};
    // Every place is taken: by launches that wait for what others wait for too.
    QHash<QByteArray, int> groups;
    for (const QPointer<QObject>& c : std::as_const(m_connections)) {
        if (connectionOf(c)->isWorking())
            ++groups[requestGroup(connectionOf(c)->line())];
    }
    const QByteArray own = requestGroup(line);
    QByteArray largest;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        if (largest.isEmpty() || group.value() > groups.value(largest))
            largest = group.key();
    }
    const int ownCount = groups.value(own);
    if (largest.isEmpty() || ownCount >= groups.value(largest))
        return crowdedMessage(ownCount);
    // The newest of the largest group makes room: the others of it still wait.
    for (auto c = m_connections.crbegin(); c != m_connections.crend(); ++c) {
        InstanceConnection* connection = connectionOf(*c);
        if (connection->isWorking() && requestGroup(connection->line()) == largest) {
            qCDebug(lcApp) << "too many launches wait: one of" << largest << "makes room for" << line;
            connection->answerNow({Answer::Status::Failed, {crowdedMessage(groups.value(largest) - 1)}});
            break;
        }
    }
    return {};
}

int SingleInstance::connectionCount() const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(),
                             [](const QPointer<QObject>& c) { return c && connectionOf(c)->isReceiving(); }));
}

int SingleInstance::waitingCount() const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(),
                             [](const QPointer<QObject>& c) { return c && connectionOf(c)->isWaiting(); }));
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

QString SingleInstance::crowdedMessage(int waiting)
{
    return tr("too many launches already wait for the same request (%1); this one gives up").arg(waiting);
}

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
