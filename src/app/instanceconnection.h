// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/singleinstance.h"
#include "system/uniquefd.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

// One later launch on the program's socket: reads its request line, has it handled
// and writes the answer when it comes. An asker that has not sent a whole line by
// the deadline, sends more than a line, or closes its end before the answer came
// is dropped. The peer may be gone by the time anything is written, so no write
// raises SIGPIPE. Nothing here waits: reading and writing go on from the event
// loop, and the connection goes at a later turn of it, never while one of its
// calls is running.
class InstanceConnection : public QObject
{
public:
    using Handler = std::function<void(SingleInstance::Request*)>;
    // Why a request line may not wait for its answer now; empty when it may.
    using Admit = std::function<QString(const QByteArray& line)>;

    InstanceConnection(UniqueFd fd, Handler handler, Admit admit, QObject* parent);
    // The notifiers go before the descriptor they watch (m_fd is the first member).
    ~InstanceConnection() override;

    // Still waiting for the rest of its request line.
    bool isReceiving() const { return m_state == State::Receiving; }
    // The request has been taken and its answer has not come yet.
    bool isWorking() const { return m_state == State::Working; }
    // Holds its descriptor for a launch that has sent its request: the work or
    // the answer is under way.
    bool isWaiting() const { return m_state == State::Working || m_state == State::Answering; }
    // The request line, once it came whole.
    const QByteArray& line() const { return m_requestLine; }

    // Done with: nothing more is read or written, and the asker sees the end of
    // the connection now. The object goes at a later turn of the event loop,
    // which may be long in coming: a message box runs a loop of its own, in which
    // the loop that asked for the deletion does not take turns.
    void end();
    // Answers the request now, whatever its work is at: the work is given up.
    void answerNow(const SingleInstance::Answer& answer);

private:
    enum class State
    {
        Receiving, // the request line is on its way
        Working,   // the request is being carried out
        Answering, // the answer is being written
        Done,
    };

    void readable();
    void readRequest();
    bool askerWaits();
    void startWork(const QByteArray& line);
    void giveUp();
    void sayPending();
    void write(const QByteArray& answer);
    void queue(const QByteArray& bytes);
    void flush();

    UniqueFd m_fd;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    QTimer m_deadline;
    QTimer m_heartbeat;
    Handler m_handler;
    Admit m_admit;
    State m_state = State::Receiving;
    QByteArray m_line;
    QByteArray m_requestLine;
    QPointer<SingleInstance::Request> m_request;
    QByteArray m_out;
    qsizetype m_written = 0;
};
