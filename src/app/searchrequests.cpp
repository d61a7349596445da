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
// Only a refusal is told here: a failed open is told by the door itself.
RemoteCommands::Done tellIfRefused(MainWindow& window, Desktop& desktop)
{
    return [window = QPointer<MainWindow>(&window), &desktop](const SingleInstance::Answer& answer) {
        if (!window || answer.messages != QStringList{RemoteCommands::busyMessage()})
            return;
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
    auto* asker = new QObject(&window); // the searches' own, gone with the window
    return {
        [&commands, &window, &desktop, asker](int menu, int button) {
            Command command;
            command.kind = Command::Kind::Open;
            command.menu = menu;
            command.button = button;
            command.failureInBox = true;
            commands.run(command, asker, tellIfRefused(window, desktop));
        },
        [&commands, &window, &desktop, asker](const QString& terms) {
            Command command;
            command.kind = Command::Kind::Find;
            command.terms = terms;
            commands.run(command, asker, tellIfRefused(window, desktop));
        },
    };
}
} // namespace SearchRequests
