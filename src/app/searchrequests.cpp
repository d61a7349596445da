// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/searchrequests.h"

#include "app/remotecommands.h"
#include "desktop/desktop.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace SearchRequests
{
namespace
{
RemoteCommands::Done tellOnFailure(MainWindow& window, Desktop& desktop)
{
    return [window = QPointer<MainWindow>(&window), &desktop](const SingleInstance::Answer& answer) {
        if (!window || answer.status == SingleInstance::Answer::Status::Ok || answer.messages.isEmpty())
            return;
        const bool refused = answer.messages == QStringList{RemoteCommands::busyMessage()};
        if (!refused && window->isVisible() && !window->isMinimized())
            return; // the window has shown the open's failure itself
        // From the event loop: the box waits for the person, and the answer's
        // giver must not.
        QTimer::singleShot(0, window, [window, &desktop, text = answer.messages.join(u'\n')] {
            QWidget* modal = QApplication::activeModalWidget();
            desktop.messageBox(modal ? modal : window.data(), text);
        });
    };
}
} // namespace

SearchDoor door(RemoteCommands& commands, MainWindow& window, Desktop& desktop)
{
    return {
        [&commands, &window, &desktop](int menu, int button) {
            Command command;
            command.kind = Command::Kind::Open;
            command.menu = menu;
            command.button = button;
            commands.run(command, &window, tellOnFailure(window, desktop));
        },
        [&commands, &window, &desktop](const QString& terms) {
            Command command;
            command.kind = Command::Kind::Find;
            command.terms = terms;
            commands.run(command, &window, tellOnFailure(window, desktop));
        },
    };
}
} // namespace SearchRequests
