// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskjob.h"
#include "mainwindow/autostartentry.h"

#include <QObject>
#include <QString>

class QAction;

// Binds a checkable menu entry to the autostart entry (AutostartEntry): the
// entry shows whether the session starts Vantrel at login each time refresh()
// has looked at the file (the menu calls it as it opens, so a file made or
// removed by hand shows as it is), and choosing it writes or removes the file.
// Every read and change runs off the interface thread; while one is under way
// the menu entry is disabled, and it shows the file's state once it is done. A
// file the program did not make leaves the menu entry disabled, showing what
// that file does.
class AutostartSwitch : public QObject
{
    Q_OBJECT

public:
    AutostartSwitch(QAction* action, QString file, QObject* parent = nullptr);

    void refresh();
    const QString& file() const { return m_file; }
    bool isBusy() const { return m_pending.isPending(); }

Q_SIGNALS:
    // The menu entry shows the file's state, after a read or a change.
    void shown();

private:
    void switchTo(bool on);
    void show(const AutostartEntry::State& state);

    QAction* m_action;
    QString m_file;
    Background::Ticket m_pending;
};
