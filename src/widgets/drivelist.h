// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// The mounted volumes that hold real file systems, shown by mount point and
// name. Each volume has a current folder: the process's current folder for the
// volume that holds it, the volume's root for the others. A volume whose file
// system does not answer is listed as not answering.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    struct Volume
    {
        QString root;          // the mount point
        QString name;          // the volume's label; may be empty
        QString folder;        // its current folder
        bool answering = true; // false: its file system did not answer in time
    };

    explicit DriveList(QWidget* parent = nullptr);

    // The volumes of this machine, "/" first.
    static QList<Volume> mountedVolumes();

    // Replaces the volumes shown (the list starts with mountedVolumes()).
    void setVolumes(const QList<Volume>& volumes);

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

    QList<Volume> m_volumes;
    int m_shown = -1;
};
