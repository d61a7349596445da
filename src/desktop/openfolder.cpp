// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"

#include "desktop/desktop.h"

#include <QWidget>

FolderOpen::FolderOpen(Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
{
    m_busyCursor.setSingleShot(true);
    m_busyCursor.setInterval(BusyCursorDelayMs);
    connect(&m_busyCursor, &QTimer::timeout, this, [this] {
        if (m_owner && isPending()) {
            m_owner->setCursor(Qt::BusyCursor);
            m_cursorShown = true;
        }
    });
}

void FolderOpen::open(QWidget* owner, const QString& path)
{
    cancel();
    m_owner = owner;
    m_ticket = m_desktop.shellOpenFolder(owner, path, [this](int result) {
        const QPointer<QWidget> owner = m_owner;
        finish();
        if (!Desktop::failed(result))
            return;
        // Later: the box runs a loop of its own until it is dismissed, which must
        // not hold up whoever else waits for this disk's answer.
        QMetaObject::invokeMethod(
            this,
            [this, owner] {
                // The owner may have gone meanwhile; the box then stands on its own.
                m_desktop.messageBox(owner, tr("Error executing command."));
            },
            Qt::QueuedConnection);
    });
    if (m_ticket.isPending())
        m_busyCursor.start();
    else
        finish();
}

void FolderOpen::cancel()
{
    if (!isPending())
        return;
    m_ticket.cancel();
    finish();
}

void FolderOpen::finish()
{
    m_busyCursor.stop();
    if (m_cursorShown && m_owner)
        m_owner->unsetCursor();
    m_cursorShown = false;
    m_owner.clear();
    Q_EMIT settled();
}
