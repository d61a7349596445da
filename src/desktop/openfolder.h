// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/disklook.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class Desktop;
class QWidget;

// The open request of a folder preset, made from a window or a menu. The path
// goes to the shell's folder open unchanged (no trimming), so that only a folder
// is ever opened; a failure (not a folder) shows "Error executing command." and
// nothing else happens.
//
// Whether the path is a folder is asked of its disk, which may take its time (a
// disk spinning up, a network share mounting on first use): the folder opens
// when the disk answers, however long that takes, and meanwhile everything goes
// on as usual. After a short moment the owner shows a busy cursor. One open is
// pending at a time: a later one gives up the one before, as cancel() does (the
// Escape key), so a click on a dead mount costs nothing but that click.
class FolderOpen : public QObject
{
    Q_OBJECT

public:
    // How long an open may be pending before its owner shows a busy cursor.
    static constexpr int BusyCursorDelayMs = 250;

    explicit FolderOpen(Desktop& desktop, QObject* parent = nullptr);

    void open(QWidget* owner, const QString& path);
    void cancel();
    bool isPending() const { return m_ticket.isPending(); }

Q_SIGNALS:
    // The pending open has ended: opened, failed or given up.
    void settled();

private:
    void finish();

    Desktop& m_desktop;
    DiskLook::Ticket m_ticket;
    QPointer<QWidget> m_owner;
    QTimer m_busyCursor;
    bool m_cursorShown = false;
};
