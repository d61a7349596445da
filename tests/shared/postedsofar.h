// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

// Runs the event loop until a call posted now has run, and so every event and
// call posted before it: what a step left for a later turn has then been done.
// A modal loop that such a call starts runs inside the wait, so it has ended too.
inline bool postedSoFarHaveRun()
{
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return ran; });
}
