// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remotecommands.h"

#include "desktop/openfolder.h"
#include "mainwindow/activationtoken.h"
#include "mainwindow/mainwindow.h"
#include "settings/presetid.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{
// Gives only Ok or Failed, which a later launch turns into exit status 0 or 1. A refusal is sent
// as an empty Answer instead.
SingleInstance::Answer answer(bool ok, QStringList messages = {})
{
    return {ok ? SingleInstance::Answer::Status::Ok : SingleInstance::Answer::Status::Failed, std::move(messages)};
}
} // namespace

RemoteCommands::RemoteCommands(MainWindow& window)
    : m_window(window)
{
}

QString RemoteCommands::busyMessage()
{
    return tr("Vantrel has a dialog or a menu open; nothing was done. Close it and try again.");
}

// The request serves twice: as the context that gives the work up when it is destroyed, and as the
// place the answer goes.
void RemoteCommands::run(SingleInstance::Request* request)
{
    const Command command = Command::fromRequest(request->line());
    if (command.kind == Command::Kind::Error)
        return request->answer({}); // refused: not a request of ours
    // The connection deletes the request when its asker leaves, so the pointer is guarded: an
    // answer that comes after that is dropped.
    run(command, request, [request = QPointer(request)](const SingleInstance::Answer& answer) {
        if (request)
            request->answer(answer);
    });
}

void RemoteCommands::run(const Command& command, QObject* context, Done done)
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
        return done(answer(true));
    case Command::Kind::Tray: // a program that runs is where a start in the tray would have put it
        return done(answer(true));
    case Command::Kind::Open:
        if (busy)
            return done(answer(false, {busyMessage()}));
        return m_window.openPresetFromOutside(
            command.menu, command.button, context,
            [done = std::move(done),
             preset = Preset::suffix(command.menu, command.button)](FolderOpen::Outcome outcome) {
                switch (outcome) {
                case FolderOpen::Outcome::Opened:
                    return done(answer(true));
                case FolderOpen::Outcome::NoFolder:
                    // The window says what it always says; here the asker can be told more.
                    return done(answer(false, {tr("preset %1 has no folder").arg(preset)}));
                case FolderOpen::Outcome::Failed:
                    break;
                }
                done(answer(false, {FolderOpen::errorText()}));
            },
            command.failureInBox);
    case Command::Kind::Menu:
        if (busy)
            return done(answer(false, {busyMessage()}));
        // Later: the menu runs its own loop until it closes, and the asker is
        // answered now.
        QTimer::singleShot(0, &m_window, [window = &m_window, token = command.activationToken] {
            window->popUpTrayMenuAtPointer(token);
        });
        return done(answer(true));
    case Command::Kind::Find:
        if (busy)
            return done(answer(false, {busyMessage()}));
        m_window.showQuickOpen(command.activationToken, command.terms);
        return done(answer(true));
    case Command::Kind::ImportBookmarks:
        if (busy)
            return done(answer(false, {busyMessage()}));
        // Done only when every preset it filled was saved: the import says so in ok.
        return m_window.importBookmarks(command.menu, context,
                                        [done = std::move(done)](const BookmarkImport::Result& result) {
                                            done(answer(result.ok, result.messages));
                                        });
    case Command::Kind::Help:
    case Command::Kind::Version:
    case Command::Kind::Error:
        break;
    }
    done({});
}
