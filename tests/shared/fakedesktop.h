// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/desktop.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// Records every request and answers shell opens from a script, so no test opens
// a real file manager or waits on a real message box.
class FakeDesktop : public Desktop
{
public:
    struct Open
    {
        QPointer<QWidget> owner; // of a folder open; a web address has none
        QString target;
    };
    struct Message
    {
        QPointer<QWidget> owner;
        QString text;
    };

    OpenResult shellOpen(const QString& target) override;
    // Recorded at once, answered nextResult in a later turn, as a disk would.
    Background::Ticket shellOpenFolder(QWidget* owner, const QString& path,
                                       std::function<void(OpenResult)> done) override;
    void messageBox(QWidget* owner, const QString& text) override;
    // Recorded in messages like messageBox; the box stays up until dismiss().
    Retext showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed) override;
    // The user closes the boxes showMessage put up.
    void dismiss();
    std::shared_ptr<const DiskAccess> disk() const override { return diskInUse; }

    // Waits until every folder open made so far has been answered (or is given
    // up) and what its answer asked for has been done; false if one never was.
    bool settle();

    OpenResult nextResult = OpenResult::Opened; // what every shellOpen and shellOpenFolder answers
    qsizetype asked = 0;                        // the folder opens asked for so far
    qsizetype answered = 0;                     // and answered
    QList<Open> opens;
    QList<Message> messages;
    QList<std::function<void()>> shown; // the dismissal of each box still up
    // What the windows look at: this machine's disks, unless a test stalls one.
    std::shared_ptr<const DiskAccess> diskInUse = std::make_shared<const SystemDisk>();
};
