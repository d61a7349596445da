// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>

#include <atomic>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// Work that waits on something outside the program (a stat on a dead network
// or FUSE mount, a session bus that is slow to answer at login) never runs on
// the interface thread, and nobody waits for it there. It runs on a thread of
// its own, and its result comes back to the interface thread as a queued call,
// in a later turn of the event loop, where the code that needed it goes on.
//
// One rule of ownership: pending work is owned by a Ticket. Its result reaches
// the callback only while the ticket is held; dropping the ticket, or cancel(),
// gives the work up (the thread goes on until it ends, but its result is
// dropped). Whoever the result is for holds the ticket, as a member or in a
// request that goes with it, so no result is ever delivered to an owner that
// has gone.
//
// One thread per question: work is asked for under a key of a set of Jobs, and
// whoever asks what is already being asked joins the work pending instead of
// starting another thread. So the threads of a set are bounded by the distinct
// keys pending, however often each is asked, and one question that never ends
// holds up no other. Work that has answered is forgotten; the next ask runs it
// again.
//
// Everything here is called on the interface thread, the one that runs the
// application's event loop; only the work itself runs elsewhere.
namespace Background
{
namespace Detail
{
struct Waiter
{
    virtual ~Waiter() = default;
    // The result, or null when the work could not be run.
    virtual void deliver(const void* result) = 0;
    bool wanted = true;    // false once given up
    bool answered = false; // true once its result has been delivered
};

template <typename T> struct WaiterOf final : Waiter
{
    WaiterOf(std::function<void(const T&)> callback, T failedResult)
        : done(std::move(callback))
        , failed(std::move(failedResult))
    {
    }
    void deliver(const void* result) override { done(result ? *static_cast<const T*>(result) : failed); }
    std::function<void(const T&)> done;
    T failed;
};

// The work's result, type-erased; null when it has none.
using Work = std::function<std::shared_ptr<const void>()>;
// Runs call on the interface thread in a later turn of the event loop.
void post(std::function<void()> call);
} // namespace Detail

// A caller's interest in pending work: see the rule above.
class Ticket
{
public:
    Ticket() = default;
    explicit Ticket(std::shared_ptr<Detail::Waiter> waiter)
        : m_waiter(std::move(waiter))
    {
    }
    Ticket(Ticket&& other) noexcept = default;
    Ticket& operator=(Ticket&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_waiter = std::move(other.m_waiter);
        }
        return *this;
    }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { cancel(); }

    void cancel()
    {
        if (m_waiter)
            m_waiter->wanted = false;
        m_waiter.reset();
    }
    // Asked and not answered yet.
    bool isPending() const { return m_waiter && !m_waiter->answered; }

private:
    std::shared_ptr<Detail::Waiter> m_waiter;
};

// A set of work whose askers of one key join. Made once with new and never
// destroyed (`static Jobs* const jobs = new Jobs;`): its threads may outlive
// main(), waiting on a disk that does not answer, and the process ends without
// them.
class Jobs
{
public:
    Jobs() = default;
    ~Jobs() = delete;
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Runs work on a thread of its own, unless work with the same key is
    // pending, and calls done with its result on the interface thread, never
    // within this call. Work that cannot be started (the system has no thread
    // to give) answers failed. The work must touch nothing but plain data, the
    // system's calls and what it holds itself, since it may outlive the asker.
    template <typename T>
    [[nodiscard]] Ticket ask(const QByteArray& key, std::function<T()> work, std::function<void(const T&)> done,
                             T failed)
    {
        auto waiter = std::make_shared<Detail::WaiterOf<T>>(std::move(done), std::move(failed));
        // The result's type is part of the question: two kinds of work under
        // one key are two pieces of work.
        start(QByteArray(typeid(T).name()) + '\0' + key, waiter,
              [work = std::move(work)]() -> std::shared_ptr<const void> { return std::make_shared<const T>(work()); });
        return Ticket(std::move(waiter));
    }

    // The threads of this set still running, stuck ones among them. Work posts
    // its result before it stops counting here.
    int running() const { return m_running.load(); }

private:
    using Waiters = std::vector<std::shared_ptr<Detail::Waiter>>;

    void start(const QByteArray& key, std::shared_ptr<Detail::Waiter> waiter, Detail::Work work);
    void answer(const QByteArray& key, const std::shared_ptr<const void>& result);

    QHash<QByteArray, Waiters> m_pending; // touched on the interface thread only
    std::atomic<int> m_running{0};
};

// Calls done with value on the interface thread, in a later turn of the event
// loop, while the ticket is held: for a result that needs no thread but is to
// arrive the way every result does.
template <typename T> [[nodiscard]] Ticket answerLater(T value, std::function<void(const T&)> done)
{
    auto waiter = std::make_shared<Detail::WaiterOf<T>>(std::move(done), value);
    Detail::post([waiter, value = std::move(value)] {
        if (waiter->wanted) {
            waiter->answered = true;
            waiter->deliver(&value);
        }
    });
    return Ticket(std::move(waiter));
}
} // namespace Background
