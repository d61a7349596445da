// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/pathprobe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTest>
#include <condition_variable>
#include <memory>
#include <mutex>

// Makes every look at a path that starts with prefix wait until the Stall is
// released or goes, as a mount whose file system has stopped answering does.
class Stall
{
public:
    explicit Stall(QByteArray prefix)
        : m_state(std::make_shared<State>())
    {
        PathProbe::setAccessHook([state = m_state, prefix = std::move(prefix)](const QByteArray& path) {
            if (!path.startsWith(prefix))
                return;
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->wake.wait(lock, [&] { return state->released; });
        });
    }
    ~Stall()
    {
        PathProbe::setAccessHook({});
        release();
    }
    Stall(const Stall&) = delete;
    Stall& operator=(const Stall&) = delete;

    void release()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->wake.notify_all();
    }

    // How many looks have been held up so far.
    int held() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->waiting;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
        int waiting = 0;
    };
    std::shared_ptr<State> m_state;
};

// Waits until every look has ended and its answer has been handed out: a look
// posts its answer before it stops counting as running, so once none runs, the
// posted answers are all there is left to deliver.
inline bool looksAnswered()
{
    if (!QTest::qWaitFor([] { return DiskLook::running() == 0; }, 5000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
