// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/singleinstance.h"
#include "system/uniquefd.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

struct sockaddr_un;

// What the program and a later launch say to each other on the one-per-user
// socket, and the plain socket calls both sides make. The launch sends one
// request line; the program answers with "pending" lines while it works, then
// "say <text>" lines for the launch's standard error, then "ok", "failed" or
// "refused", and closes the connection.
namespace InstanceWire
{
inline const QByteArray SayPrefix = QByteArrayLiteral("say ");
inline const QByteArray PendingLine = QByteArrayLiteral("pending\n");

QByteArray statusWord(SingleInstance::Answer::Status status);
// The answer's lines, each message on one line of its own.
QByteArray encodeAnswer(const SingleInstance::Answer& answer);
// False unless the bytes are a whole answer. The "pending" lines before it only
// said that the program was at it.
bool decodeAnswer(const QByteArray& bytes, SingleInstance::Answer& answer);

// False when the path does not fit into a socket address.
bool socketAddress(const QString& path, sockaddr_un& address);
// Waits until the descriptor has the given events or the deadline passed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline);
bool wouldBlock();

// Connects to the program's socket: none while nobody listens there yet, or its
// backlog is full.
UniqueFd connectTo(const QString& path);
// False when the line could not be sent whole: the program closed the connection,
// or took nothing of it for silenceMs.
bool sendLine(int fd, const QByteArray& line, int silenceMs);
} // namespace InstanceWire
