// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class FolderPages;

// Lets a folder be dropped on a preset button: only a button (the ones of the
// shown page are the only ones under the pointer) takes a drag, and only one
// that carries a single existing local folder; anything else gets the "no drop"
// cursor. It watches the buttons from outside and leaves their mouse handling alone.
class PresetDrop : public QObject
{
    Q_OBJECT

public:
    explicit PresetDrop(FolderPages& pages, QObject* parent = nullptr);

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
    QHash<QObject*, Slot> m_slots;
};
