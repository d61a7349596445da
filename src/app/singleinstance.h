// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/uniquefd.h"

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
// and reads until the program closes the connection: any number of "pending"
// lines while the program works on the request, then any number of "say <text>"
// lines for its standard error, then "ok", "failed" or "refused".
//
// The program never waits for the work. The handler gets the request and answers
// it through the Request when the work is done, which may be much later: opening
// a folder waits for its disk, and a disk spinning up takes seconds, a dead
// network mount forever. Meanwhile the connection stays open and the program
// writes "pending" every PendingIntervalMs, so the launch knows the program is
// alive and at it. The answer is written whole however long it is, continued as
// the asker reads it.
//
// A request is the launch's for as long as the launch is there: when its asker
// closes its end before the answer came (Ctrl+C of a launch waiting for a dead
// mount), the Request is destroyed, and the work given up with it. So a line
// followed by the asker's end is not carried out at all: that launch gave up
// before the program got to it (it was stopped, or busy elsewhere).
//
// A later launch tries to reach the program for answerTimeoutMs (the first may
// hold the lock and not listen yet), then sends its request once, and never
// again, whatever comes of it. It waits for the answer for as long as the
// program says it is working, and gives up only after answerTimeoutMs in which
// the program said nothing at all (it is stopped or hangs); the program then
// drops the request when it gets to it. After StillWorkingNoticeMs of work it
// tells its caller once, so that a person at a terminal knows why it waits and
// that Ctrl+C gives up. So "vantrel --open 1a" for a folder whose disk takes 3 s
// to spin up says after a second that it still waits and ends with 0 when the
// folder opens; on a dead mount it waits until Ctrl+C, which gives the open up.
// Neither is called an error after a fixed time.
//
// Only a few askers that have not sent their line yet are kept waiting, each for
// RequestDeadlineMs, the oldest making room for a newcomer, so askers that connect
// and say nothing can neither use up the program's descriptors nor keep it, or a
// real launch, waiting. The deadline ends with the request line: the work that
// follows takes as long as it takes.
//
// The launches waiting for their answer are bounded too (maxWaiting(), half the
// descriptors the program may open, at most MaxWaitingCap), whatever arrives: when
// they are all taken, a newcomer takes the place of the newest launch of the
// largest group of identical requests, which is refused with a line that says so;
// a newcomer whose request is itself the most waited for is refused instead. So
// a request that nobody else waits for (a healthy "open 1b" among a thousand
// "open 1a" of a dead disk) is always taken, and the refused launches asked for
// what the program is already doing for others.
//
// The guard holds for one settings folder too: a second lock beside the settings
// file (taken without waiting, released by the kernel when its program ends) names
// the socket of the program that holds it. A launch with another runtime folder
// but the same settings hands its request to that program, or says that another
// Vantrel uses these settings.
//
// The program's side is in singleinstance.cpp and instanceconnection.cpp, the
// launch's side in instancelaunch.cpp, the words both say in instancewire.h.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        First,         // this is the one program; activationRequested() reports later launches
        ToldFirst,     // another program runs and answered the request
        FirstSilent,   // another program holds the lock but could not be reached, or said nothing
        Unguarded,     // the lock cannot be made at all (the folder is not usable)
        NoAnswer,      // the other program took the request and ended the connection without an answer
        SettingsInUse, // another program, not to be reached, uses the same settings folder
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

    // One request line of a later launch, for as long as its asker waits for the
    // answer. It is the context of the work the request starts: it is destroyed
    // when the asker goes before the answer came, which gives that work up.
    class Request : public QObject
    {
    public:
        // reply writes the answer to the asker; the connection makes the request.
        Request(QByteArray line, std::function<void(const Answer&)> reply, QObject* parent);

        // The request line, without its line end.
        const QByteArray& line() const { return m_line; }
        // Sends the answer and ends the connection; only the first answer counts.
        void answer(const Answer& answer);
        bool isAnswered() const { return m_answered; }

    private:
        QByteArray m_line;
        std::function<void(const Answer&)> m_reply;
        bool m_answered = false;
    };

    // Carries out a request and answers it, at once or later. It runs on the
    // event loop and must not wait for anything: work that takes its time
    // answers from where it ends. Without one, "show" (with or without a token)
    // emits activationRequested() and anything else is refused.
    using Handler = std::function<void(Request* request)>;

    // At most this many askers wait for the rest of their request at once.
    static constexpr int MaxConnections = 4;
    // The most launches waiting for their answer, however many descriptors there are.
    static constexpr int MaxWaitingCap = 4096;
    // An asker that has not sent its whole request line by then is dropped.
    static constexpr int RequestDeadlineMs = 1000;
    // The longest request line taken.
    static constexpr qsizetype MaxRequest = 256;
    // How often the program says "pending" while it works on a request.
    static constexpr int PendingIntervalMs = 1000;
    // How long the work may take before the launch tells its caller it waits.
    static constexpr int StillWorkingNoticeMs = 1000;

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    // A request still being worked on is answered "failed": the program ends.
    ~SingleInstance() override;

    // The user's runtime folder ($XDG_RUNTIME_DIR). Without one, a folder of the
    // user's own (mode 0700) under the temporary folder; should someone else hold
    // that name, a folder under the user's configuration folder.
    static QString defaultFolder();
    // The folder under the temporary folder the guard falls back to: made with
    // mode 0700 and used only if it is a real folder of this user that nobody
    // else can enter. Empty when it is not usable.
    static QString privateTempFolder();

    // The folder of the settings file: a second program on the same settings,
    // whatever its runtime folder, is a later launch too. None: not guarded.
    void setSettingsFolder(const QString& folder) { m_settingsFolder = folder; }
    QString settingsLockPath() const;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // How many askers are waiting for the rest of their request now.
    int connectionCount() const;
    // How many launches have sent their request and wait for its answer.
    int waitingCount() const;
    // The most launches that wait for their answer at once (see above).
    int maxWaiting() const;
    // Raises the soft limit of descriptors to the hard one, so that launches that
    // wait are bounded by maxWaiting() and not by a limit that other programs need.
    static void raiseDescriptorLimit();

    QString lockPath() const;
    QString socketPath() const;

    // Takes the lock, or hands request to the program that holds it; with
    // ToldFirst, answer() tells what the program made of it. Needs no
    // application object: a First listens at once, and later launches wait in
    // the socket's backlog until takeLaterLaunches() is called on the event loop
    // (it is, here, when an application object exists already).
    Outcome start(const QByteArray& request = QByteArrayLiteral("show"), int answerTimeoutMs = 5000);
    Outcome start(int answerTimeoutMs) { return start(QByteArrayLiteral("show"), answerTimeoutMs); }
    const Answer& answer() const { return m_answer; }
    // From now on later launches are served, on the event loop.
    void takeLaterLaunches();
    // Called once, on a later launch, when the program has been working on its
    // request for StillWorkingNoticeMs.
    void setStillWorkingNotice(std::function<void()> notice) { m_stillWorking = std::move(notice); }

    // The message of a request the program ended before it was done.
    static QString endedMessage();
    // The message of a launch refused because too many wait for the same request.
    static QString crowdedMessage(int waiting);

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    bool takeSettingsLock();
    // The socket the program holding the settings lock named; empty before it has.
    QString namedSocket() const;
    void acceptPending();
    void serve(UniqueFd client);
    // Why a request line may not wait for its answer now; empty when it may.
    QString admit(const QByteArray& line);
    void handle(Request* request);
    Outcome tellFirst(const QString& socket, const QByteArray& request, int answerTimeoutMs);

    QString m_folder;
    QString m_settingsFolder;
    QLockFile m_lock;
    UniqueFd m_settingsLock;
    UniqueFd m_listenFd;
    QSocketNotifier* m_listener = nullptr;
    QList<QPointer<QObject>> m_connections; // oldest first
    Handler m_handler;
    Answer m_answer;
    std::function<void()> m_stillWorking;
};
