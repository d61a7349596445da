// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/background.h"

#include <QByteArray>

#include <functional>

// A disk job may take as long as the disk does not answer: a stat on a
// dead network or FUSE mount waits until the mount comes back. So a job runs
// off the interface thread (Background, whose one rule of ownership it keeps:
// the job's answer reaches only whoever holds its ticket), and its answer comes
// back to the interface thread in a later turn of the event loop.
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
// The disk jobs of the program, apart from any other work off the interface
// thread: their threads are theirs alone to count.
Background::Jobs& jobs();

// Runs job on a thread of its own, unless a job with the same key is pending,
// and calls done with its answer on the interface thread, never within this call.
// A job that cannot be started (the system has no thread to give) answers
// failed. The job must touch nothing but plain data, the system's calls and
// what it holds itself (a shared DiskAccess), since it may outlive the asker.
template <typename T>
[[nodiscard]] Background::Ticket ask(const QByteArray& key, std::function<T()> job, std::function<void(const T&)> done,
                                     T failed)
{
    return jobs().ask<T>(key, std::move(job), std::move(done), std::move(failed));
}

// The jobs whose threads are still running, stuck ones among them. A job
// posts its answer before it stops counting here.
inline int running() { return jobs().running(); }
} // namespace DiskJob
