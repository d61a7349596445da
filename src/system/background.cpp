// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/background.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace Background
{
namespace
{
// Where the threads post their results. A thread stuck on a dead mount may end
// after the application has gone: once the receiver is gone the result is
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

void Detail::post(std::function<void()> call)
{
    Mailbox::ensure();
    Mailbox::post(std::move(call));
}

// Hands a result to the waiters of key, and forgets the work: the next ask runs
// it again. A waiter may ask anew or give up others from its callback.
void Jobs::answer(const QByteArray& key, const std::shared_ptr<const void>& result)
{
    const Waiters waiters = m_pending.take(key);
    for (const std::shared_ptr<Detail::Waiter>& waiter : waiters) {
        if (!waiter->wanted)
            continue;
        waiter->answered = true;
        waiter->deliver(result.get());
    }
}

void Jobs::start(const QByteArray& key, std::shared_ptr<Detail::Waiter> waiter, Detail::Work work)
{
    Mailbox::ensure();
    if (const auto found = m_pending.find(key); found != m_pending.end()) {
        // Joins the work under way. Those who gave up are let go first, so that
        // clicks on a dead mount do not pile up.
        std::erase_if(*found, [](const std::shared_ptr<Detail::Waiter>& w) { return !w->wanted; });
        found->push_back(std::move(waiter));
        return;
    }
    m_pending.insert(key, {std::move(waiter)});
    m_running.fetch_add(1);
    try {
        std::thread([this, key, work = std::move(work)] {
            std::shared_ptr<const void> result;
            try {
                result = work();
            } catch (const std::exception&) { // out of memory: no result but "failed"
            }
            // Posted before the count drops: once running() is 0, every result is
            // in the interface thread's queue.
            Mailbox::post([this, key, result = std::move(result)] { answer(key, result); });
            m_running.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the work fails, in a later turn like any result.
        Mailbox::post([this, key] { answer(key, nullptr); });
        m_running.fetch_sub(1);
    }
}
} // namespace Background
