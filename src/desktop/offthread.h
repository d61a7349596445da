// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Work that may block for as long as a disk does not answer (a stat on a dead
// network or FUSE mount waits until the mount comes back) runs on threads of its
// own. The caller waits at most answerTime() for all of it, and meanwhile its
// thread goes on handling everything but user input: windows repaint, timers
// and sockets are served, a termination signal ends the program. A job that has
// not answered in time is left to end on its own, and its answer is dropped.
namespace OffThread
{
std::chrono::milliseconds answerTime();
void setAnswerTime(std::chrono::milliseconds time);

// Threads still held up by a disk that stopped answering each keep a stack; past
// this many, new work is not started and counts as not answering at once.
inline constexpr int MaxStuck = 64;

namespace Detail
{
// Starts every job on a detached thread of its own and returns once all have
// ended or answerTime() has passed. A job that could not be started (MaxStuck
// threads are still running, or the system has no thread to give) never runs.
void runAndWait(std::vector<std::function<void()>> jobs);
} // namespace Detail

// The answer of each job, in order; empty for a job that did not answer in time.
template <typename T> std::vector<std::optional<T>> runAll(std::vector<std::function<T()>> jobs)
{
    // Shared with the threads, so that an answer that comes late lands in memory
    // that is still there.
    struct Answers
    {
        std::mutex mutex;
        std::vector<std::optional<T>> values;
    };
    auto answers = std::make_shared<Answers>();
    answers->values.resize(jobs.size());
    std::vector<std::function<void()>> wrapped;
    wrapped.reserve(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        wrapped.push_back([answers, i, job = std::move(jobs[i])] {
            T value = job();
            const std::lock_guard lock(answers->mutex);
            answers->values[i] = std::move(value);
        });
    }
    Detail::runAndWait(std::move(wrapped));
    const std::lock_guard lock(answers->mutex);
    return answers->values;
}

template <typename T> std::optional<T> run(std::function<T()> job)
{
    std::vector<std::function<T()>> jobs;
    jobs.push_back(std::move(job));
    return runAll(std::move(jobs)).front();
}
} // namespace OffThread
