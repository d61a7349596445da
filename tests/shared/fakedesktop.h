// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktop.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// Records every request and answers shell opens from a script, so no test opens
// a real file manager or waits on a real message box.
class FakeDesktop : public Desktop
{
public:
    struct Open
    {
        QPointer<QWidget> owner;
        QString verb;
        QString target;
    };
    struct Message
    {
        QPointer<QWidget> owner;
        QString text;
    };

    int shellOpen(QWidget* owner, const QString& verb, const QString& target) override;
    // Recorded at once, answered nextResult in a later turn, as a disk would.
    DiskLook::Ticket shellOpenFolder(QWidget* owner, const QString& path, std::function<void(int)> done) override;
    void messageBox(QWidget* owner, const QString& text) override;

    // Waits until every folder open made so far has been answered (or is given
    // up) and what its answer asked for has been done; false if one never was.
    bool settle();

    int nextResult = ShellResult::Started; // what every shellOpen and shellOpenFolder answers
    qsizetype asked = 0;                   // the folder opens asked for so far
    qsizetype answered = 0;                // and answered
    QList<Open> opens;
    QList<Message> messages;
};
