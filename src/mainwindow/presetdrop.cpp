// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/presetdrop.h"

#include "desktop/desktop.h"
#include "desktop/openfolder.h"
#include "filesystem/droppedfolder.h"
#include "mainwindow/folderpages.h"
#include "settings/presetid.h"
#include "widgets/presetbutton.h"

#include <QDropEvent>

namespace
{
// The preset only remembers the folder: it links to it, or takes a copy of the
// name, and never lets the source think it was moved (a file manager would then
// delete the original). No action when the source offers neither.
Qt::DropAction harmlessAction(const QDropEvent& event)
{
    if (event.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    if (event.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}
} // namespace

PresetDrop::PresetDrop(FolderPages& pages, Desktop& desktop, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            PresetButton* target = pages.button(menu, button);
            target->setAcceptDrops(true);
            target->installEventFilter(this);
            m_slots.insert(target, Slot{menu, button});
        }
    }
    m_busyCursor.setSingleShot(true);
    m_busyCursor.setInterval(FolderOpen::BusyCursorDelayMs);
    connect(&m_busyCursor, &QTimer::timeout, this, [this] {
        if (m_drop && m_dropTarget) {
            m_dropTarget->setCursor(Qt::BusyCursor);
            m_cursorShown = true;
        }
    });
}

QString PresetDrop::acceptable(QDropEvent& event) const
{
    const Qt::DropAction action = harmlessAction(event);
    const QString path = action == Qt::IgnoreAction ? QString() : DroppedFolder::pathOf(event.mimeData());
    if (path.isEmpty() || (path == m_path && m_kind && *m_kind != PathProbe::Kind::Folder)) {
        event.ignore();
        return {};
    }
    event.setDropAction(action);
    event.accept();
    return path;
}

void PresetDrop::probe(const QString& path)
{
    m_path = path;
    m_kind.reset();
    // A job on the same path that is still pending, given up or not, is joined
    // rather than started again.
    m_job = PathProbe::kindOf(m_desktop.disk(), path, [this](PathProbe::Kind kind) {
        m_kind = kind;
        if (!m_drop)
            return;
        const Slot slot = *m_drop;
        endDrop();
        if (kind == PathProbe::Kind::Folder)
            emitLater(slot);
    });
}

void PresetDrop::emitLater(const Slot& slot)
{
    // Later: the drag source waits for the drop to end, which must not wait for
    // the dialog; nor must whoever else waits for this disk's answer.
    QMetaObject::invokeMethod(
        this,
        [this, menu = slot.menu, button = slot.button, folder = m_path] { Q_EMIT folderDropped(menu, button, folder); },
        Qt::QueuedConnection);
}

void PresetDrop::dropped(const Slot& slot, QWidget* target)
{
    if (m_kind) { // a folder: the answer came during the drag
        emitLater(slot);
        return;
    }
    m_drop = slot;
    m_dropTarget = target;
    m_busyCursor.start();
}

void PresetDrop::endDrop()
{
    m_drop.reset();
    m_busyCursor.stop();
    if (m_cursorShown && m_dropTarget)
        m_dropTarget->unsetCursor();
    m_cursorShown = false;
    m_dropTarget.clear();
}

bool PresetDrop::eventFilter(QObject* watched, QEvent* event)
{
    const auto slot = m_slots.constFind(watched);
    if (slot == m_slots.cend())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        // A new drag, or the drag onto another button: a drop still waiting for
        // its disk is given up, and what the disk said earlier may be out of date.
        endDrop();
        m_job.cancel();
        m_kind.reset();
        m_path.clear();
        auto& drag = *static_cast<QDropEvent*>(event);
        if (const QString path = acceptable(drag); !path.isEmpty())
            probe(path);
        return true;
    }
    case QEvent::DragMove: {
        auto& drag = *static_cast<QDropEvent*>(event);
        // The job started as the drag entered answers for every move.
        if (const QString path = acceptable(drag); !path.isEmpty() && path != m_path)
            probe(path);
        return true;
    }
    case QEvent::Drop: {
        auto& drop = *static_cast<QDropEvent*>(event);
        const QString path = acceptable(drop);
        if (path.isEmpty())
            return true;
        if (path != m_path)
            probe(path);
        dropped(*slot, static_cast<QWidget*>(watched));
        return true;
    }
    default:
        return false;
    }
}
