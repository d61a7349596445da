// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remotecommands.h"

#include "mainwindow/activationtoken.h"
#include "mainwindow/frmfolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace
{
SingleInstance::Answer answer(bool ok, QStringList messages = {})
{
    return {ok ? SingleInstance::Answer::Status::Ok : SingleInstance::Answer::Status::Failed, std::move(messages)};
}
} // namespace

RemoteCommands::RemoteCommands(FrmFolder& window)
    : m_window(window)
{
}

QString RemoteCommands::busyMessage()
{
    return QStringLiteral("Vantrel has a dialog or a menu open; nothing was done. Close it and try again.");
}

SingleInstance::Answer RemoteCommands::runRequest(const QByteArray& request)
{
    const Command command = Command::fromRequest(request);
    if (command.kind == Command::Kind::Error)
        return {}; // refused: not a request of ours
    return run(command);
}

SingleInstance::Answer RemoteCommands::run(const Command& command)
{
    QWidget* modal = QApplication::activeModalWidget();
    const bool busy = modal || QApplication::activePopupWidget();
    switch (command.kind) {
    case Command::Kind::Start:
    case Command::Kind::Show:
        if (modal) { // the dialog is what the user has to deal with first
            const ScopedActivationToken token(command.activationToken);
            modal->raise();
            modal->activateWindow();
        } else {
            m_window.bringForward(command.activationToken);
        }
        return answer(true);
    case Command::Kind::Open:
        if (busy)
            return answer(false, {busyMessage()});
        // Interim until requests are answered when their work is done.
        m_window.openPresetFromOutside(command.menu, command.button, &m_window, [](bool) {});
        return answer(true);
    case Command::Kind::Menu:
        if (busy)
            return answer(false, {busyMessage()});
        // Later: the menu runs its own loop until it closes, and the asker is
        // answered now.
        QTimer::singleShot(0, &m_window, [window = &m_window] { window->popUpTrayMenuAtPointer(); });
        return answer(true);
    case Command::Kind::ImportBookmarks: {
        if (busy)
            return answer(false, {busyMessage()});
        m_window.importBookmarks(command.menu, &m_window, [](const BookmarkImport::Result&) {});
        return answer(true);
    }
    case Command::Kind::Help:
    case Command::Kind::Version:
    case Command::Kind::Error:
        break;
    }
    return {};
}
