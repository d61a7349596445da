// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QSocketNotifier;

// One program per user. The first launch takes a lock file in the user's private
// runtime folder and listens on a local socket beside it (only the user can reach
// it); a later launch finds the lock taken and asks the first one, through that
// socket, to come forward. A lock left behind by a crashed program is taken over.
// The socket is a plain AF_UNIX stream socket watched on the event loop, so the
// program needs nothing beyond Qt Core for it.
//
// On the socket a later launch sends one request line ("show", "open 2c", ...)
// and reads the answer: any number of "say <text>" lines for its standard error,
// then "ok", "failed" or "refused". A request already sent is answered as soon
// as its connection is taken; only a few askers that have not sent theirs yet are
// kept waiting, each for a short time, the oldest making room for a newcomer, so
// askers that connect and say nothing can neither use up the program's
// descriptors nor keep it, or a real launch, waiting.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        First,       // this is the one program; activationRequested() reports later launches
        ToldFirst,   // another program runs and was asked to come forward
        FirstSilent, // another program holds the lock but did not answer
        Unguarded,   // the lock cannot be made at all (the folder is not usable)
    };

    struct Answer
    {
        enum class Status
        {
            Ok,
            Failed,
            Refused, // the program does not take this request now, or at all
        };
        Status status = Status::Refused;
        QStringList messages; // lines for the asker's standard error
    };
    // Turns a request line (without its line end) into the answer. It runs on the
    // event loop and must not wait for the user: whatever needs a window later is
    // queued. Without one, "show" (with or without a token) emits
    // activationRequested() and anything else is refused.
    using Handler = std::function<Answer(const QByteArray& request)>;

    // At most this many askers wait for the rest of their request at once.
    static constexpr int MaxConnections = 4;
    // An asker that has not sent its whole request line by then is dropped.
    static constexpr int RequestDeadlineMs = 1000;
    // The longest request line taken.
    static constexpr qsizetype MaxRequest = 256;

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder ($XDG_RUNTIME_DIR). Without one, a folder of the
    // user's own (mode 0700) under the temporary folder; should someone else hold
    // that name, a folder under the user's configuration folder.
    static QString defaultFolder();
    // The folder under the temporary folder the guard falls back to: made with
    // mode 0700 and used only if it is a real folder of this user that nobody
    // else can enter. Empty when it is not usable.
    static QString privateTempFolder();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // How many askers are waiting for the rest of their request now.
    int connectionCount() const;

    QString lockPath() const;
    QString socketPath() const;

    // Takes the lock, or hands request to the program that holds it; with
    // ToldFirst, answer() tells what the program made of it.
    Outcome start(const QByteArray& request = QByteArrayLiteral("show"), int answerTimeoutMs = 5000);
    Outcome start(int answerTimeoutMs) { return start(QByteArrayLiteral("show"), answerTimeoutMs); }
    const Answer& answer() const { return m_answer; }

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    void acceptPending();
    void serve(int clientFd);
    Answer handle(const QByteArray& request);
    Outcome tellFirst(const QByteArray& request, int answerTimeoutMs);

    QString m_folder;
    QLockFile m_lock;
    int m_listenFd = -1;
    QSocketNotifier* m_listener = nullptr;
    QList<QPointer<QObject>> m_waiting; // oldest first
    Handler m_handler;
    Answer m_answer;
};
