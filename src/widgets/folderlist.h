// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskaccess.h"
#include "filesystem/pathprobe.h"
#include "system/background.h"

#include <QListView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

class FolderListModel;

// A classic directory list box: the folders from "/" down to the current folder,
// each one step further in, then the current folder's subfolders one step further
// still. Activating an entry (double click, Enter) makes it the current folder.
// It starts at the process's current folder (else the home folder, else "/"):
// the three are read at once, and while the current folder's disk has not
// answered the list shows the first of the others that could be read, so a
// current folder on a dead mount leaves the list neither empty nor stuck.
//
// A folder is read off the interface thread: a move happens when the folder's
// disk has answered, however long that takes. Meanwhile the list shows where it
// was, with a busy cursor after a short moment, and a later move gives up the
// one still pending. Every folder is read on the disk the list is given.
class FolderList : public QListView
{
    Q_OBJECT

public:
    // Announced moves emit pathChanged when they land; quiet ones only moved().
    enum class Move
    {
        Announced,
        Quiet,
    };

    explicit FolderList(std::shared_ptr<const DiskAccess> disk, QWidget* parent = nullptr);
    ~FolderList() override;

    // The full path of the folder shown (empty until the first folder is read).
    QString path() const;
    // Where the list is going: the folder being read, else the one shown.
    QString targetPath() const;
    // A move, or the place the list starts at, is still being read.
    bool isReading() const;

    // Moves to path (made absolute against the process's current folder) once it
    // has been read. A folder that cannot be read (vanished, not a folder, no
    // permission) leaves the list as it was and emits pathRefused.
    void setPath(const QString& path, Move move = Move::Announced);

    // What the list shows, row by row: the ancestors and the current folder first
    // (currentFolderRow() is the last of them), then the subfolders.
    int count() const;
    QString entryText(int row) const;
    QString entryPath(int row) const;
    int currentFolderRow() const;

    // Shows folder with these subfolders at once, as if it had been read: for
    // pictures of the list, which show a typical folder, not this machine's.
    void showListing(const QString& folder, const QStringList& subfolders);

    // The same as a double click on that row.
    void activateRow(int row);

Q_SIGNALS:
    // An announced move to path is under way (a person chose a folder).
    void moveAsked(const QString& path);
    // An announced move changed the folder.
    void pathChanged(const QString& path);
    // Any move that landed, announced or quiet, whether or not the folder changed.
    void moved(const QString& path);
    void pathRefused(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Whether a landing is a move asked for, or the place the list starts at.
    enum class Landing
    {
        Asked,
        First,
    };
    void land(const QString& folder, QStringList names, Move move, Landing landing = Landing::Asked);
    void refused(const QString& folder);
    void readFirst(const QStringList& places);
    void firstRead(size_t rank, const QString& folder, const PathProbe::Subfolders& names);
    void stopReading();
    bool isBusy() const;
    void settleCursor();

    std::shared_ptr<const DiskAccess> m_disk;
    FolderListModel* m_model;
    struct Reading;
    std::unique_ptr<Reading> m_reading; // the move under way, if any
    // Where the list starts: one job per place, best first, all at once; each
    // is given up once the list shows a better one, or moves elsewhere.
    std::vector<Background::Ticket> m_firstReads;
    size_t m_firstShown = SIZE_MAX; // the rank of the place the list starts at, while it is not the best
    QTimer* m_busyCursor;
};
