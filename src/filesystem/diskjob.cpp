// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/diskjob.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace DiskJob
{
namespace
{
std::atomic<int> g_running{0};

// The waiters of each pending job; touched on the interface thread only.
QHash<QByteArray, std::vector<std::shared_ptr<Detail::Waiter>>>& pending()
{
    static QHash<QByteArray, std::vector<std::shared_ptr<Detail::Waiter>>> jobs;
    return jobs;
}

// Hands an answer to the waiters of key, and forgets the job: the next ask
// runs it again. A waiter may ask anew or give up others from its callback.
void answer(const QByteArray& key, const std::shared_ptr<const void>& value)
{
    const std::vector<std::shared_ptr<Detail::Waiter>> waiters = pending().take(key);
    for (const std::shared_ptr<Detail::Waiter>& waiter : waiters) {
        if (!waiter->wanted)
            continue;
        waiter->answered = true;
        waiter->deliver(value.get());
    }
}

// Where the threads post their answers. A thread stuck on a dead mount may end
// after the application has gone: once the receiver is gone the answer is
// dropped, which the lock makes safe to tell from another thread.
class Mailbox : public QObject
{
public:
    static void post(std::function<void()> call)
    {
        const std::lock_guard lock(s_mutex);
        if (s_receiver)
            QMetaObject::invokeMethod(s_receiver, std::move(call), Qt::QueuedConnection);
    }

    // Made on first use, a child of the application so that it goes with it.
    static void ensure()
    {
        const std::lock_guard lock(s_mutex);
        if (s_receiver)
            return;
        Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
        s_receiver = new Mailbox(QCoreApplication::instance());
    }

    ~Mailbox() override
    {
        const std::lock_guard lock(s_mutex);
        s_receiver = nullptr;
    }

private:
    using QObject::QObject;

    static inline std::mutex s_mutex;
    static inline Mailbox* s_receiver = nullptr;
};
} // namespace

namespace Detail
{
void start(const QByteArray& key, std::shared_ptr<Waiter> waiter, Job job)
{
    Mailbox::ensure();
    auto& jobs = pending();
    if (const auto found = jobs.find(key); found != jobs.end()) {
        // Joins the job under way. Those who gave up are let go first, so that
        // clicks on a dead mount do not pile up.
        std::erase_if(*found, [](const std::shared_ptr<Waiter>& w) { return !w->wanted; });
        found->push_back(std::move(waiter));
        return;
    }
    jobs.insert(key, {std::move(waiter)});
    g_running.fetch_add(1);
    try {
        std::thread([key, job = std::move(job)] {
            std::shared_ptr<const void> value;
            try {
                value = job();
            } catch (const std::exception&) { // out of memory: no answer but "failed"
            }
            // Posted before the count drops: once running() is 0, every answer is
            // in the interface thread's queue.
            Mailbox::post([key, value = std::move(value)] { answer(key, value); });
            g_running.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the job fails, in a later turn like any answer.
        Mailbox::post([key] { answer(key, nullptr); });
        g_running.fetch_sub(1);
    }
}
void post(std::function<void()> call)
{
    Mailbox::ensure();
    Mailbox::post(std::move(call));
}
} // namespace Detail

int running() { return g_running.load(); }
} // namespace DiskJob
