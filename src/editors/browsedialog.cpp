// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/browsedialog.h"

#include "look/fonts.h"
#include "look/programicon.h"
#include "look/screencentre.h"
#include "look/textfit.h"
#include "look/twips.h"
#include "widgets/drivelist.h"
#include "widgets/folderlist.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Builds the window the editor dialogs share and keeps its two lists and its text box in step. The
// constructor places the controls from a BrowseLayout and then connects the lists: a picked drive
// is passed to the folder list, whose answer either moves the drive list and fills the text box or
// puts the drive list back. Derived dialogs make their own buttons with commandButton and pass
// them to setConfirmButtons.
const QSize ButtonSize(975, 375);
const QSize DriveSize(3735, 315);
const QSize DirSize(3735, 1665);
const QSize TextSize(3735, 285);

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& twips)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setFont(Fonts::control(true));
    frame->setGeometry(Twips::rect(twips));
    // The caption sits on the frame's top line, so the frame's whole height holds
    // its controls where the layout puts them.
    frame->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 3px;"
                                        " margin-top: 6px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                        " left: 6px; padding: 0px 2px; }"));
    return frame;
}

// The position counts from the widget's parent, so the parent must be given when the widget is
// made. A button of 975 by 375 twips comes out 65 by 25 pixels.
template <typename W> W* place(W* widget, const QString& name, QPoint twips, QSize size)
{
    widget->setObjectName(name);
    widget->setFont(Fonts::control()); // the frame's bold caption font is not theirs
    widget->setGeometry(Twips::rect(QRect(twips, size)));
    return widget;
}
} // namespace

BrowseDialog::BrowseDialog(const BrowseLayout& layout, const std::shared_ptr<const DiskAccess>& disk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(layout.title);
    setWindowIcon(ProgramIcon::program());
    setFont(Fonts::control());
    setFixedSize(Twips::size(layout.client));

    m_browseFrame = makeFrame(this, QStringLiteral("FrameBrowse"), layout.browseCaption, layout.frameBrowse);
    m_driveList = place(new DriveList(disk, m_browseFrame), QStringLiteral("Drive1"), layout.drive, DriveSize);
    m_folderList = place(new FolderList(disk, m_browseFrame), QStringLiteral("Dir1"), layout.dir, DirSize);
    // No label stands by the lists: a screen reader says what each one holds.
    // A drop-down list is read by its current entry and named by the label
    // that is its buddy, which is not drawn here.
    m_driveList->setAccessibleName(tr("Drive"));
    auto* driveLabel = new QLabel(m_driveList->accessibleName(), m_browseFrame);
    driveLabel->setObjectName(QStringLiteral("Drive1Name"));
    driveLabel->setBuddy(m_driveList);
    driveLabel->hide();
    m_folderList->setAccessibleName(tr("Folder"));
    m_driveList->setDriveOf(m_folderList->path());

    auto* label1 = new QLabel(layout.label1Caption, this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(Fonts::layoutFont(QStringLiteral("Times New Roman"), 9.75, true));
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setGeometry(Twips::rect(layout.label1));
    TextFit::elideLine(*label1);

    m_customFrame = makeFrame(this, QStringLiteral("FrameCustom"), layout.customCaption, layout.frameCustom);
    m_customText = place(new QLineEdit(m_customFrame), QStringLiteral("TxtCustom"), layout.txtCustom, TextSize);
    m_cancel = commandButton(m_customFrame, QStringLiteral("CmdCancel"), tr("&Cancel"), layout.cancel);
    m_cancel->show();
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The folder list can walk onto another volume; a volume it could not enter
    // is undone silently.
    connect(m_folderList, &FolderList::moved, m_driveList, &DriveList::setDriveOf);
    connect(m_folderList, &FolderList::pathRefused, this,
            [this] { m_driveList->setDriveOf(m_folderList->targetPath()); });
    connect(m_folderList, &FolderList::pathChanged, this, &BrowseDialog::folderChanged);
    connect(m_driveList, &DriveList::driveChanged, this, &BrowseDialog::driveChanged);
    setConfirmButtons({});
    m_driveList->setFocus();

    centreOnScreen(*this, parent);
}

// A push button in a QDialog is auto-default unless told otherwise, and Enter in the text box
// would then press one. The button is hidden explicitly, so showing the dialog does not show it:
// the caller must.
QPushButton* BrowseDialog::commandButton(QWidget* container, const QString& name, const QString& caption, QPoint twips)
{
    auto* button = place(new QPushButton(caption, container), name, twips, ButtonSize);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->hide();
    return button;
}

// Each call links one widget behind the previous one, so the chain has to be built from front to
// back. Hidden buttons may be in it, because Tab passes over them.
void BrowseDialog::setConfirmButtons(const QList<QPushButton*>& buttons)
{
    QWidget* previous = m_driveList;
    for (QWidget* next : QList<QWidget*>{m_folderList, m_customText}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (QPushButton* button : buttons) {
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, m_cancel);
}

void BrowseDialog::openAt(const QString& folder)
{
    if (!folder.isEmpty())
        m_folderList->setPath(folder, FolderList::Move::Quiet);
}

void BrowseDialog::folderChanged(const QString& path) { m_customText->setText(path); }

// The text box is not touched here: it changes when the folder list reports its move through
// pathChanged, so a refused drive leaves it alone.
void BrowseDialog::driveChanged(const QString& folder) { m_folderList->setPath(folder); }

void BrowseDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the dialog on this key.
    if (event->matches(QKeySequence::Cancel)) { // no cancel button: Escape does not close
        event->accept();
        return;
    }
    // No button is the default, so Enter confirms nothing from the text box or the
    // lists; but a focused button takes Enter as it takes Space, as everywhere.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Holding Enter down clicks once: the repeats go on to QDialog, which finds no default button
    // to press.
    if (enter && !event->isAutoRepeat()) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            event->accept();
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
