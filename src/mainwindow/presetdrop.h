// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/pathprobe.h"
#include "system/background.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class Desktop;
class FolderPages;
class QDropEvent;
class QWidget;

// Lets a folder be dropped on a preset button: only a button (the ones of the
// shown page are the only ones under the pointer) takes a drag, and only one
// that carries a single local path; anything else gets the "no drop" cursor. It
// watches the buttons from outside and leaves their mouse handling alone.
//
// Whether the path is a folder is asked of its disk, never on the interface
// thread: a drag asks at every move of the pointer, and a dead mount would
// freeze the window for as long as the drag lasts. So a drag is taken on the
// strength of its text while the disk has not answered; one job is started
// as the drag enters a button, and the moves that follow wait for that same
// job. Once it has answered, a path that is no folder gets the "no drop"
// cursor. A drop the disk has not answered yet is taken and waits (with a busy
// cursor after a moment): a folder then opens the folder preset dialog, as any
// drop of a folder does, and anything else does nothing. The next drag gives
// such a drop up. The job is made on the desktop's disk of the moment.
class PresetDrop : public QObject
{
    Q_OBJECT

public:
    PresetDrop(FolderPages& pages, Desktop& desktop, QObject* parent = nullptr);

    // A drop that waits for its disk's answer, and giving it up (Escape).
    bool isWaiting() const { return m_drop.has_value(); }
    void giveUpWaitingDrop() { endDrop(); }

Q_SIGNALS:
    // Emitted after the drop has ended, so a dialog may open on it.
    void folderDropped(int menu, int button, const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot
    {
        int menu;
        int button;
    };

    // The path of the drag, when it is one to take for now.
    QString acceptable(QDropEvent& event) const;
    // Asks the disk whether path is a folder, joining the job under way.
    void probe(const QString& path);
    void dropped(const Slot& slot, QWidget* target);
    void emitLater(const Slot& slot);
    // Gives the waiting drop up, or ends it once its answer is in.
    void endDrop();

    Desktop& m_desktop;
    QHash<QObject*, Slot> m_slots;
    QString m_path;                        // that the drag or the waiting drop names
    Background::Ticket m_job;              // whether m_path is a folder
    std::optional<PathProbe::Kind> m_kind; // the disk's answer, once it is in
    std::optional<Slot> m_drop;            // a drop on m_path that waits for the answer
    QPointer<QWidget> m_dropTarget;        // its button, which shows the busy cursor
    QTimer m_busyCursor;
    bool m_cursorShown = false;
};
