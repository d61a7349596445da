// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instanceconnection.h"

#include "app/instancewire.h"
#include "app/logging.h"

#include <cerrno>
#include <sys/socket.h>
#include <utility>

using InstanceWire::wouldBlock;

InstanceConnection::InstanceConnection(UniqueFd fd, Handler handler, Admit admit, QObject* parent)
    : QObject(parent)
    , m_fd(std::move(fd))
    , m_reader(m_fd.get(), QSocketNotifier::Read)
    , m_writer(m_fd.get(), QSocketNotifier::Write)
    , m_handler(std::move(handler))
    , m_admit(std::move(admit))
{
    m_writer.setEnabled(false);
    connect(&m_reader, &QSocketNotifier::activated, this, [this] { readable(); });
    connect(&m_writer, &QSocketNotifier::activated, this, [this] { flush(); });
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { end(); });
    m_deadline.start(SingleInstance::RequestDeadlineMs);
    m_heartbeat.setInterval(SingleInstance::PendingIntervalMs);
    connect(&m_heartbeat, &QTimer::timeout, this, [this] { sayPending(); });
    // A launch of ours sends its line as soon as it is connected, so it is
    // usually there already and taken at once.
    readRequest();
}

InstanceConnection::~InstanceConnection()
{
    delete m_request; // gives up whatever it still waits for
    m_reader.setEnabled(false);
    m_writer.setEnabled(false);
}

void InstanceConnection::end()
{
    m_state = State::Done;
    m_reader.setEnabled(false);
    m_writer.setEnabled(false);
    m_deadline.stop();
    m_heartbeat.stop();
    ::shutdown(m_fd.get(), SHUT_RDWR);
    deleteLater();
}

void InstanceConnection::answerNow(const SingleInstance::Answer& answer)
{
    if (!isWorking())
        return;
    if (m_request && !m_request->isAnswered())
        return m_request->answer(answer);
    write(InstanceWire::encodeAnswer(answer));
}

void InstanceConnection::readable()
{
    if (m_state == State::Receiving)
        readRequest();
    else if (m_state == State::Working && !askerWaits())
        giveUp();
}

void InstanceConnection::readRequest()
{
    char chunk[128];
    for (;;) {
        const ssize_t got = ::recv(m_fd.get(), chunk, sizeof chunk, 0);
        if (got > 0) {
            m_line.append(chunk, got);
            if (m_line.contains('\n') || m_line.size() > SingleInstance::MaxRequest)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && wouldBlock())
            return; // the rest of the line is still on its way
        break;      // the peer closed its end, or the connection failed
    }
    // One line and nothing after it, from an asker that still waits for the
    // answer: a launch that closed its end gave up before the program got to
    // its request (the program was stopped, or busy), and wants nothing done.
    const qsizetype lineEnd = m_line.indexOf('\n');
    if (lineEnd < 0 || lineEnd > SingleInstance::MaxRequest || lineEnd + 1 != m_line.size() || !askerWaits())
        return end();
    startWork(m_line.first(lineEnd));
}

// Whether the asker is still there and says nothing, as a launch waiting for its
// answer does; its end of the connection or a byte more means it is not.
bool InstanceConnection::askerWaits()
{
    for (;;) {
        char byte;
        const ssize_t got = ::recv(m_fd.get(), &byte, 1, MSG_PEEK);
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && wouldBlock();
    }
}

void InstanceConnection::startWork(const QByteArray& line)
{
    qCDebug(lcApp) << "a later launch asks:" << line;
    m_deadline.stop();
    m_requestLine = line;
    // Asked before this one counts among the waiting.
    const QString refusal = m_admit ? m_admit(line) : QString();
    m_state = State::Working;
    if (!refusal.isEmpty()) {
        qCDebug(lcApp) << "too many launches wait: refused" << line;
        return write(InstanceWire::encodeAnswer({SingleInstance::Answer::Status::Failed, {refusal}}));
    }
    m_request = new SingleInstance::Request(
        line, [this](const SingleInstance::Answer& answer) { write(InstanceWire::encodeAnswer(answer)); }, this);
    m_handler(m_request);
    if (m_state != State::Working)
        return; // answered at once
    sayPending();
    if (m_state == State::Working)
        m_heartbeat.start();
}

// The asker has gone before the answer came: the work is given up with the request.
void InstanceConnection::giveUp()
{
    if (m_request)
        qCDebug(lcApp) << "the launch that asked" << m_request->line() << "went before the answer: given up";
    delete m_request;
    end();
}

void InstanceConnection::sayPending()
{
    // An asker that does not read yet has heard it already.
    if (m_written == m_out.size())
        queue(InstanceWire::PendingLine);
}

void InstanceConnection::write(const QByteArray& answer)
{
    if (m_state != State::Working)
        return;
    m_state = State::Answering;
    m_heartbeat.stop();
    m_reader.setEnabled(false);
    queue(answer);
}

void InstanceConnection::queue(const QByteArray& bytes)
{
    m_out = m_out.sliced(m_written) + bytes;
    m_written = 0;
    flush();
}

// Writes what the socket takes now; the write notifier goes on with the rest.
void InstanceConnection::flush()
{
    while (m_written < m_out.size()) {
        const ssize_t sent = ::send(m_fd.get(), m_out.constData() + m_written, size_t(m_out.size() - m_written),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_written += sent;
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && wouldBlock()) {
            m_writer.setEnabled(true);
            return;
        } else {
            // The asker has gone; nothing more can reach it.
            if (m_state == State::Working)
                return giveUp();
            return end();
        }
    }
    m_writer.setEnabled(false);
    if (m_state == State::Answering)
        end(); // the whole answer is out: closing tells the asker it has it all
}
