// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class DiskAccess;
class DriveList;
class FolderList;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Where the controls of a browse dialog stand, in twips (see twips.h), each
// relative to its container.
struct BrowseLayout
{
    QString title;
    QSize client;
    QRect frameBrowse;
    QString browseCaption;
    QPoint drive;
    QPoint dir;
    QRect label1;
    QString label1Caption;
    QRect frameCustom;
    QString customCaption;
    QPoint txtCustom;
    QPoint cancel;
};

// What the three editor dialogs share: a fixed-size window with a drive list
// Drive1 over a folder list Dir1 in the frame FrameBrowse, the label Label1, and
// the text box TxtCustom and CmdCancel in the frame FrameCustom. Picking a drive
// moves Dir1 there, or puts Drive1 back silently when it cannot be read; every
// move of Dir1 puts its path into TxtCustom. No button is the default or the
// cancel button: Escape does nothing, and Enter presses only a focused button.
// Both lists look at the disk the dialog is given.
class BrowseDialog : public QDialog
{
    Q_OBJECT

public:
    FolderList* folderList() const { return m_folderList; }
    DriveList* driveList() const { return m_driveList; }
    QLineEdit* customText() const { return m_customText; }

protected:
    BrowseDialog(const BrowseLayout& layout, const std::shared_ptr<const DiskAccess>& disk, QWidget* parent);

    QGroupBox* browseFrame() const { return m_browseFrame; }
    QGroupBox* customFrame() const { return m_customFrame; }

    // A hidden command button, its size that of every confirm button.
    QPushButton* commandButton(QWidget* container, const QString& name, const QString& caption, QPoint twips);
    // Tab order: Drive1, Dir1, TxtCustom, then these buttons, then CmdCancel.
    void setConfirmButtons(const QList<QPushButton*>& buttons);

    // Puts Dir1 on folder as the place the dialog opens at, which is no change of
    // folder: the text box and everything else stay as they are. A folder that
    // cannot be read (none given, gone, no permission) leaves Dir1 where it starts.
    // A folder that is slow to read is where Dir1 is going meanwhile.
    void openAt(const QString& folder);

    // Dir1 has moved to path.
    virtual void folderChanged(const QString& path);

    void keyPressEvent(QKeyEvent* event) override;

private:
    void driveChanged(const QString& folder);

    // Their object names are the layout's: FrameBrowse, FrameCustom, Drive1,
    // Dir1, TxtCustom, CmdCancel.
    QGroupBox* m_browseFrame;
    QGroupBox* m_customFrame;
    DriveList* m_driveList;
    FolderList* m_folderList;
    QLineEdit* m_customText;
    QPushButton* m_cancel;
};
