// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskaccess.h"
#include "filesystem/diskjob.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTest>
#include <condition_variable>
#include <memory>
#include <mutex>

// A disk on which every job on a path that starts with prefix waits until it is
// released, as a mount whose file system has stopped answering does; then it,
// and every other path at once, answers as the disk beneath it does.
class StalledDisk final : public DiskAccess
{
public:
    explicit StalledDisk(QByteArray prefix,
                         std::shared_ptr<const DiskAccess> beneath = std::make_shared<const SystemDisk>())
        : m_prefix(std::move(prefix))
        , m_beneath(std::move(beneath))
    {
    }

    bool isFolder(const QByteArray& path) const override
    {
        hold(path);
        return m_beneath->isFolder(path);
    }
    std::optional<QList<QByteArray>> subfolderNames(const QByteArray& path) const override
    {
        hold(path);
        return m_beneath->subfolderNames(path);
    }
    Volume volume(const QByteArray& root) const override
    {
        hold(root);
        return m_beneath->volume(root);
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

    // How many jobs have been held up so far.
    int held() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    void hold(const QByteArray& path) const
    {
        if (!path.startsWith(m_prefix))
            return;
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_wake.wait(lock, [this] { return m_released; });
    }

    const QByteArray m_prefix;
    const std::shared_ptr<const DiskAccess> m_beneath;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
    bool m_released = false;
    mutable int m_waiting = 0;
};

// A test's hold on a stalled disk, to hand to the widget or the fake desktop
// under test. The jobs keep the disk for as long as they wait, so it is
// released when the Stall goes: no job waits past the test that stalled it.
class Stall
{
public:
    explicit Stall(QByteArray prefix)
        : m_disk(std::make_shared<StalledDisk>(std::move(prefix)))
    {
    }
    ~Stall() { m_disk->release(); }
    Stall(const Stall&) = delete;
    Stall& operator=(const Stall&) = delete;

    std::shared_ptr<const DiskAccess> disk() const { return m_disk; }
    void release() { m_disk->release(); }
    int held() const { return m_disk->held(); }

private:
    std::shared_ptr<StalledDisk> m_disk;
};

// Waits until every job has ended and its answer has been handed out: a job
// posts its answer before it stops counting as running, so once none runs, the
// posted answers are all there is left to deliver.
inline bool jobsAnswered()
{
    if (!QTest::qWaitFor([] { return DiskJob::running() == 0; }, 5000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}
