// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

// A disk job may take as long as the disk does not answer: a stat on a
// dead network or FUSE mount waits until the mount comes back. So a job never
// runs on the interface thread and nobody waits for it there. It runs on a thread
// of its own, and its answer comes back to the interface thread as a queued call,
// in a later turn of the event loop, where the code that needed it goes on.
//
// One job per question: whoever asks what is already being asked (the same
// key) joins the job that is pending instead of starting another thread, so a
// dead mount holds at most one thread per distinct path, however often it is
// asked, and a healthy path is never held up by a stuck one. A job that has
// answered is forgotten; the next ask runs it again.
//
// Everything here is called on the interface thread, the one that runs the
// application's event loop; only the job itself runs elsewhere.
namespace DiskJob
{
namespace Detail
{
struct Waiter
{
    virtual ~Waiter() = default;
    // The answer, or null when the job could not be run.
    virtual void deliver(const void* answer) = 0;
    bool wanted = true;    // false once given up
    bool answered = false; // true once its answer has been delivered
};

template <typename T> struct WaiterOf final : Waiter
{
    WaiterOf(std::function<void(const T&)> callback, T failedAnswer)
        : done(std::move(callback))
        , failed(std::move(failedAnswer))
    {
    }
    void deliver(const void* answer) override { done(answer ? *static_cast<const T*>(answer) : failed); }
    std::function<void(const T&)> done;
    T failed;
};

// The job's answer, type-erased; null when it has none.
using Job = std::function<std::shared_ptr<const void>()>;
// Joins the job pending under key, or starts job on a thread of its own.
void start(const QByteArray& key, std::shared_ptr<Waiter> waiter, Job job);
// Runs call on the interface thread in a later turn of the event loop.
void post(std::function<void()> call);
} // namespace Detail

// A caller's interest in a pending job. Its answer reaches the callback only
// while the ticket is held: dropping it, or cancel(), gives the job up (the
// thread goes on until the disk answers, but what it finds is dropped).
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

// Holds a ticket for as long as an object lives: the job is given up when
// whoever it is for goes (a later launch that closed its connection).
class TicketHolder : public QObject
{
public:
    using QObject::QObject;
    Ticket ticket;
};

// Runs job on a thread of its own, unless a job with the same key is pending,
// and calls done with its answer on the interface thread, never within this call.
// A job that cannot be started (the system has no thread to give) answers
// failed. The job must touch nothing but plain data, the system's calls and
// what it holds itself (a shared DiskAccess), since it may outlive the asker.
template <typename T>
[[nodiscard]] Ticket ask(const QByteArray& key, std::function<T()> job, std::function<void(const T&)> done, T failed)
{
    auto waiter = std::make_shared<Detail::WaiterOf<T>>(std::move(done), std::move(failed));
    // The answer's type is part of the question: two kinds of job on one path
    // are two jobs.
    Detail::start(QByteArray(typeid(T).name()) + '\0' + key, waiter,
                  [job = std::move(job)]() -> std::shared_ptr<const void> { return std::make_shared<const T>(job()); });
    return Ticket(std::move(waiter));
}

// Calls done with value on the interface thread, in a later turn of the event
// loop, while the ticket is held: for an answer that needs no disk job
// but is to arrive the way every answer does.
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

// The jobs whose threads are still running, stuck ones among them. A job
// posts its answer before it stops counting here.
int running();
} // namespace DiskJob
