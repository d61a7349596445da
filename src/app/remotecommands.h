// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commandline.h"
#include "app/singleinstance.h"

#include <QCoreApplication>

#include <functional>

class MainWindow;
class QObject;

// Carries out what a launch asked for, on the running program: its own command
// line at start, and the requests of later launches over the one-per-user socket.
// While a modal dialog or a menu of the program is open, nothing but "show" is
// done: the request is refused with a message and the dialog stays as it was.
class RemoteCommands
{
    Q_DECLARE_TR_FUNCTIONS(RemoteCommands)

public:
    using Done = std::function<void(const SingleInstance::Answer& answer)>;

    explicit RemoteCommands(MainWindow& window);

    // Carries out command and hands done the answer: within the call for what is
    // done at once (showing the window), later for what waits for a disk (opening
    // a folder, importing bookmarks). Destroying context first gives that work up,
    // and done never runs.
    void run(const Command& command, QObject* context, Done done);
    // The same for a later launch's request, which is the context of its work.
    void run(SingleInstance::Request* request);

    // The message of a request refused while a dialog is open.
    static QString busyMessage();

private:
    MainWindow& m_window;
};
