// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/offthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
std::atomic<long long> g_answerMs{2000};

std::atomic<int> g_running{0}; // the worker threads that have not ended yet

// What the threads of one wait share: the count of jobs still running, and an
// eventfd that becomes readable when the last of them ends.
struct Batch
{
    explicit Batch(int jobs)
        : remaining(jobs)
        , fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~Batch()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void finishOne()
    {
        if (remaining.fetch_sub(1) == 1 && fd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
        }
    }

    std::atomic<int> remaining;
    int fd;
};

void wait(const Batch& batch, std::chrono::milliseconds time)
{
    if (batch.remaining.load() == 0)
        return;
    if (!QCoreApplication::instance() || batch.fd < 0) {
        // Nothing to keep serving: a plain wait.
        pollfd ready{batch.fd, POLLIN, 0};
        if (batch.fd >= 0)
            ::poll(&ready, 1, int(time.count()));
        return;
    }
    QEventLoop loop;
    QSocketNotifier done(batch.fd, QSocketNotifier::Read);
    QObject::connect(&done, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    if (batch.remaining.load() == 0) // ended while the loop was being set up
        return;
    // Input waits until the answer is in, as it does in any busy window; a quit
    // of the whole program ends this loop too.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

namespace OffThread
{
std::chrono::milliseconds answerTime() { return std::chrono::milliseconds(g_answerMs.load()); }

void setAnswerTime(std::chrono::milliseconds time) { g_answerMs.store(time.count()); }

namespace Detail
{
void runAndWait(std::vector<std::function<void()>> jobs)
{
    if (jobs.empty())
        return;
    auto batch = std::make_shared<Batch>(int(jobs.size()));
    for (auto& job : jobs) {
        if (g_running.fetch_add(1) >= OffThread::MaxStuck) {
            g_running.fetch_sub(1);
            batch->finishOne();
            continue;
        }
        try {
            std::thread([batch, job = std::move(job)] {
                job();
                g_running.fetch_sub(1);
                batch->finishOne();
            }).detach();
        } catch (const std::system_error&) { // no thread to be had: it does not answer
            g_running.fetch_sub(1);
            batch->finishOne();
        }
    }
    wait(*batch, answerTime());
}
} // namespace Detail
} // namespace OffThread
