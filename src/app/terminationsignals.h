// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop: the
// handler only writes the signal number into a socket pair, and a notifier on
// the other end emits received() where any code may run. One instance at a time;
// destroying it puts the default handlers back.
//
// While the program starts, Qt may be held up in a call that never returns
// before the event loop runs (asked whether a screen reader is on, a session bus
// that takes the connection and never answers holds the first window forever),
// and the event loop would never take the signal. Until startedUp() the user has
// not been able to change anything, so nothing is unsaved: a signal the event
// loop has not taken within HeldUpGraceSeconds then ends the program at once, with
// the status 0 that a signal taken ends it with. From startedUp() on a signal
// always waits for the event loop, which saves before the program ends.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // How long a signal during start-up waits for the event loop.
    static constexpr unsigned HeldUpGraceSeconds = 1;

    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the socket pair or the handlers could not be set up; the
    // signals then keep their default action.
    bool isActive() const { return m_notifier != nullptr; }

    // The program has started: from now on something may be unsaved.
    void startedUp();

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};
