// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks along start-up for the benchmark's breakdown of where the time goes. A
// build configured with -DVANTREL_STARTUP_MARKS=ON prints "mark <step> <ns>" on
// standard error at each step, <ns> being the monotonic clock, which the
// benchmark reads against the moment it launched the program. Other builds
// compile the marks away.
#ifdef VANTREL_STARTUP_MARKS
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <ctime>

inline void startupMark(const char* step)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "mark %s %lld\n", step, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

// Marks the start of a window's first paint ("painted"): the moment its first
// paint event arrives, before the window draws anything. Once.
inline void markFirstPaint(QObject* window)
{
    struct FirstPaint : QObject
    {
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                startupMark("painted");
                watched->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }
    };
    window->installEventFilter(new FirstPaint(window));
}
#else
inline void startupMark(const char*) {}
inline void markFirstPaint(void*) {}
#endif
