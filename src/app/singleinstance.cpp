#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QByteArray ShowRequest = QByteArrayLiteral("show\n");
const QByteArray Acknowledged = QByteArrayLiteral("ok\n");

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
    if (m_server)
        m_server->close();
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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file still there belongs to a program that died.
    QLocalServer::removeServer(socketPath());
    if (!m_server->listen(socketPath())) {
        // The lock still keeps a second program from starting; it just cannot
        // bring this one forward.
        qWarning("Vantrel: a second launch will not find this one: %s", qUtf8Printable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection())
            serve(client);
    });
}

void SingleInstance::serve(QLocalSocket* client)
{
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client] {
        if (!client->canReadLine()) {
            if (client->bytesAvailable() > 64)
                client->abort(); // not one of ours
            return;
        }
        const QByteArray request = client->readLine();
        if (request == ShowRequest) {
            client->write(Acknowledged);
            client->flush();
            Q_EMIT activationRequested();
        }
        client->disconnectFromServer();
    });
}

SingleInstance::Outcome SingleInstance::tellFirst(int answerTimeoutMs)
{
    // The first program may hold the lock but not listen yet: keep trying until
    // the deadline.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(ShowRequest);
            if (socket.waitForBytesWritten(int(deadline.remainingTime()))) {
                while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
                }
                if (socket.readLine() == Acknowledged)
                    return Outcome::ToldFirst;
            }
        }
        QThread::msleep(50);
    }
    return Outcome::FirstSilent;
}
