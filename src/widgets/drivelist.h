// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

#include "filesystem/pathprobe.h"

#include <memory>
#include <vector>

// The mounted volumes that hold real file systems, shown by mount point and
// name. Each volume has a current folder: the process's current folder for the
// volume that holds it, the volume's root for the others. Each volume is asked
// for its size and name off the interface thread: until it answers it is listed
// as not answering, and one that turns out to hold no files is taken off. The
// volumes are asked on the disk the list is given.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    struct Volume
    {
        QString root;          // the mount point
        QString name;          // the volume's label; may be empty
        QString folder;        // its current folder
        bool answering = true; // false: its file system has not answered yet
    };

    explicit DriveList(std::shared_ptr<const DiskAccess> disk, QWidget* parent = nullptr);

    // The volumes of this machine as the mount table has them, "/" first, none
    // of them asked yet (not answering).
    static QList<Volume> mountedVolumes();

    // Replaces the volumes shown; those not answering are asked (the list starts
    // with mountedVolumes()).
    void setVolumes(const QList<Volume>& volumes);
    const QList<Volume>& volumes() const { return m_volumes; }

    // The current folder of the volume now selected.
    QString currentFolder() const;

    // Selects the volume that holds path, without emitting driveChanged.
    void setDriveOf(const QString& path);

Q_SIGNALS:
    // The user picked another volume; folder is that volume's current folder.
    void driveChanged(const QString& folder);

private:
    int indexOf(const QString& path) const;
    void picked(int index);

    void answered(const QString& root, const PathProbe::VolumeInfo& info);
    void showVolumes();

    std::shared_ptr<const DiskAccess> m_disk;
    QList<Volume> m_volumes;
    std::vector<Background::Ticket> m_jobs;
    int m_shown = -1;
    QString m_shownRoot; // the root of the volume at m_shown
};
