// SPDX-License-Identifier: GPL-3.0-or-later
// The launch's side of the one-per-user guard: reaching the running program and
// waiting for its answer. No event loop and no application object are needed.
#include "app/instancewire.h"
#include "app/singleinstance.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

using namespace InstanceWire;

namespace
{
// How long a later launch rests between two tries to reach the program.
constexpr int RetryConnectMs = 50;
} // namespace

SingleInstance::Outcome SingleInstance::tellFirst(const QString& socketPath, const QByteArray& request,
                                                  int answerTimeoutMs)
{
    // The first program may hold the lock but not listen yet: keep trying to
    // reach it until the deadline.
    const QDeadlineTimer reach(answerTimeoutMs);
    UniqueFd socket;
    while (!(socket = connectTo(socketPath)).isValid()) {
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
