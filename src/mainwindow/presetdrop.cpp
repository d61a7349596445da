// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/presetdrop.h"

#include "desktop/droppedfolder.h"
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

// The folder of the drag, when it is one to take.
QString acceptable(QDropEvent& event)
{
    const Qt::DropAction action = harmlessAction(event);
    const QString folder = action == Qt::IgnoreAction ? QString() : DroppedFolder::of(event.mimeData());
    if (folder.isEmpty()) {
        event.ignore();
        return {};
    }
    event.setDropAction(action);
    event.accept();
    return folder;
}
} // namespace

PresetDrop::PresetDrop(FolderPages& pages, QObject* parent)
    : QObject(parent)
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        for (int button = 0; button < Preset::ButtonCount; ++button) {
            PresetButton* target = pages.button(menu, button);
            target->setAcceptDrops(true);
            target->installEventFilter(this);
            m_slots.insert(target, Slot{menu, button});
        }
    }
}

bool PresetDrop::eventFilter(QObject* watched, QEvent* event)
{
    const auto slot = m_slots.constFind(watched);
    if (slot == m_slots.cend())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        acceptable(*static_cast<QDropEvent*>(event));
        return true;
    case QEvent::Drop:
        if (const QString folder = acceptable(*static_cast<QDropEvent*>(event)); !folder.isEmpty()) {
            // Later: the drag source waits for the drop to end, which must not
            // wait for the dialog.
            QMetaObject::invokeMethod(
                this,
                [this, menu = slot->menu, button = slot->button, folder] {
                    Q_EMIT folderDropped(menu, button, folder);
                },
                Qt::QueuedConnection);
        }
        return true;
    default:
        return false;
    }
}
