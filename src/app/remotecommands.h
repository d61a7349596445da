// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandline.h"
#include "app/singleinstance.h"

class FrmFolder;

// Carries out what a launch asked for, on the running program: its own command
// line at start, and the requests of later launches over the one-per-user socket.
// While a modal dialog or a menu of the program is open, nothing but "show" is
// done: the request is refused with a message and the dialog stays as it was.
class RemoteCommands
{
public:
    explicit RemoteCommands(FrmFolder& window);

    SingleInstance::Answer run(const Command& command);
    SingleInstance::Answer runRequest(const QByteArray& request);

    // The message of a request refused while a dialog is open.
    static QString busyMessage();

private:
    FrmFolder& m_window;
};
