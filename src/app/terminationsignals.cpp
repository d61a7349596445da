// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/terminationsignals.h"

#include "app/logging.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr std::array<int, 3> Handled{SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1}; // as pipe(): [0] read by the notifier, [1] written by the handler

// What the handlers share with the event loop; lock-free, so safe in a handler.
std::atomic<bool> g_starting{false};
std::atomic<unsigned> g_received{0}; // signals written into the pipe
std::atomic<unsigned> g_taken{0};    // of those, read by the event loop
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free);
struct sigaction g_alarmBefore = {};

extern "C" void onSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Counted before it is written, so that the event loop never takes more than
    // was counted. Nothing to do when the pipe is full: a request to end is
    // already pending.
    g_received.fetch_add(1);
    if (::write(g_pipe[1], &byte, 1) != 1)
        g_received.fetch_sub(1);
    else if (g_starting.load())
        ::alarm(TerminationSignals::HeldUpGraceSeconds);
    errno = saved;
}

extern "C" void onHeldUp(int)
{
    // Still starting and the signal not taken: the event loop is held up, and
    // nothing is unsaved yet. _exit runs no handler of Qt's, which may hold the
    // locks of the call that is held up.
    if (g_starting.load() && g_taken.load() < g_received.load())
        ::_exit(0);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Handled)
        ::sigaction(number, &action, nullptr);
}

void closePipe()
{
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[1] >= 0) {
        qCWarning(lcApp, "termination signals are already being watched");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qCWarning(lcApp, "cannot watch for termination signals: %s", strerror(errno));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    g_received = 0;
    g_taken = 0;
    g_starting = true;
    struct sigaction alarm = {};
    alarm.sa_handler = onHeldUp;
    sigemptyset(&alarm.sa_mask);
    alarm.sa_flags = SA_RESTART;
    ::sigaction(SIGALRM, &alarm, &g_alarmBefore);
    setHandler(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    g_starting = false;
    ::alarm(0);
    ::sigaction(SIGALRM, &g_alarmBefore, nullptr);
    delete m_notifier;
    closePipe();
}

void TerminationSignals::startedUp() { g_starting = false; }

void TerminationSignals::drain()
{
    unsigned char buffer[16];
    for (;;) {
        const ssize_t count = ::read(g_pipe[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        g_taken.fetch_add(unsigned(count));
        for (ssize_t i = 0; i < count; ++i) {
            qCDebug(lcApp, "signal %d (%s): asked to end", int(buffer[i]), strsignal(buffer[i]));
            Q_EMIT received(buffer[i]);
        }
    }
}
