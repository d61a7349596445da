// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QString>
#include <QStringList>

class FolderListModel;

// A classic directory list box: the folders from "/" down to the current folder,
// each one step further in, then the current folder's subfolders one step further
// still. Activating an entry (double click, Enter) makes it the current folder.
// It starts at the process's current folder.
class FolderList : public QListView
{
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    // The full path of the current folder.
    QString path() const;

    // Moves to path (made absolute against the process's current folder). A folder
    // that cannot be read (vanished, not a folder, no permission, no answer in
    // time) leaves the list as it was and gives false. Emits pathChanged when the path really changes.
    bool setPath(const QString& path);

    // What the list shows, row by row: the ancestors and the current folder first
    // (currentFolderRow() is the last of them), then the subfolders.
    int count() const;
    QString entryText(int row) const;
    QString entryPath(int row) const;
    int currentFolderRow() const;

    // The same as a double click on that row.
    void activateRow(int row);

    // The names of the subfolders of a readable folder: the visible ones, then
    // the hidden ones (names starting with a dot), each group sorted without
    // regard to case (ties in case order). False when the folder cannot be read
    // or does not answer in time; the list never waits longer than that.
    static bool readSubfolders(const QString& path, QStringList& names);

Q_SIGNALS:
    void pathChanged(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FolderListModel* m_model;
};
