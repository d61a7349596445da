// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/folderpresetdialog.h"

#include "editors/pathlabel.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "look/twips.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"
#include "widgets/folderlist.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Edits one folder preset: the user picks a folder and a caption, and OK writes both to the grid
// and to the store. The constructor makes an OK button for every preset, each bound to its own
// menu and button number, and shows the one that was asked for. Moves of the folder list arrive in
// folderChanged, which updates the path label and the text box; startAt fills both itself. confirm
// reads the folder from the list and not from the text box, which holds the caption.
BrowseLayout designLayout()
{
    BrowseLayout l;
    l.title = FolderPresetDialog::tr("Choose Directory");
    l.client = QSize(4380, 4695);
    l.frameBrowse = QRect(120, 120, 4130, 2775);
    l.browseCaption = FolderPresetDialog::tr("Browse Folder:");
    l.drive = QPoint(200, 480);
    l.dir = QPoint(200, 840);
    l.label1 = QRect(120, 3060, 4130, 225);
    l.label1Caption = FolderPresetDialog::tr("- AND -");
    l.frameCustom = QRect(120, 3360, 4130, 1260);
    l.customCaption = FolderPresetDialog::tr("Name Button:");
    l.txtCustom = QPoint(200, 360);
    l.cancel = QPoint(3000, 720);
    return l;
}
} // namespace

QString FolderPresetDialog::boxName(int menu) { return QStringLiteral("PicOK") + Preset::menuLetter(menu); }

// Menu 1 has no letter: its first button is CmdName1, while the first button of menu 2 is
// CmdName1b.
QString FolderPresetDialog::okButtonName(int menu, int button)
{
    QString name = QStringLiteral("CmdName") + Preset::buttonDigit(button);
    if (menu != 1)
        name += Preset::menuLetter(menu);
    return name;
}

FolderPresetDialog::FolderPresetDialog(PresetGrid& grid, SettingsStore& store,
                                       const std::shared_ptr<const DiskAccess>& disk, int menu, int button,
                                       QWidget* parent)
    : BrowseDialog(designLayout(), disk, parent)
    , m_grid(grid)
    , m_registry(store)
    , m_heldPath(grid.presetPath(menu, button))
{
    setObjectName(QStringLiteral("FrmDirSelect2"));
    m_registry.Appname = KeyLayout::application();

    m_pathLabel = new PathLabel(browseFrame());
    m_pathLabel->setObjectName(QStringLiteral("LblPath"));
    m_pathLabel->setFont(Fonts::control());
    Colours::setReadableBlueText(*m_pathLabel);
    m_pathLabel->setGeometry(Twips::rect(240, 240, 3615, 195));

    QList<QPushButton*> buttons;
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        auto* box = new QWidget(customFrame());
        box->setObjectName(boxName(m));
        box->setGeometry(Twips::rect(1900, 720, 1040, 440));
        box->setVisible(m == menu);
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            QPushButton* ok = commandButton(box, okButtonName(m, b), tr("&OK"), QPoint(0, 0));
            connect(ok, &QPushButton::clicked, this, [this, m, b] { confirm(m, b); });
            ok->setVisible(m == menu && b == button);
            buttons.append(ok);
        }
    }
    setConfirmButtons(buttons);
    connect(folderList(), &FolderList::moveAsked, this, [this](const QString& folder) { m_askedFolder = folder; });
    connect(folderList(), &FolderList::pathRefused, this, [this](const QString& folder) {
        if (folder == m_askedFolder)
            m_askedFolder.clear(); // the list stays where it was
        else if (!m_folderMoved && m_askedFolder.isEmpty())
            m_pathLabel->setMissingPath(m_heldPath); // the folder the dialog opened at
    });
    // A preset that has a folder keeps it when only its caption is changed.
    openAt(m_heldPath);
}

void FolderPresetDialog::folderChanged(const QString& path)
{
    m_folderMoved = true;
    m_askedFolder.clear();
    m_pathLabel->setPath(path);
    BrowseDialog::folderChanged(path);
}

void FolderPresetDialog::startAt(const QString& folder)
{
    m_folderMoved = true;
    folderList()->setPath(folder, FolderList::Move::Quiet);
    const QString target = folderList()->targetPath();
    const QString name = QFileInfo(target).fileName();
    customText()->setText(name.isEmpty() ? target : name); // "/" has no name of its own
    m_pathLabel->setPath(target);
}

void FolderPresetDialog::confirm(int menu, int button)
{
    const QString caption = customText()->text();
    // The folder of Dir1 is the preset's folder, in memory and in the store
    // alike, even when the list has not moved since the dialog opened; while a
    // folder is still being read, it is the folder the list is going to. A
    // folder the person left alone stays as it was, even where the list could
    // not open it: a drive that comes back finds its preset as it left it.
    const bool chosen = m_folderMoved || !m_askedFolder.isEmpty();
    const QString path = chosen || m_heldPath.isEmpty() ? folderList()->targetPath() : m_heldPath;
    m_grid.setPresetCaption(menu, button, caption);
    m_grid.setPresetPath(menu, button, path);
    m_registry.Section = KeyLayout::presetSection(menu);
    m_registry.Key = KeyLayout::captionKey(menu, button);
    m_registry.Setting = caption;
    m_registry.RegSave();
    m_registry.Key = KeyLayout::pathKey(menu, button);
    m_registry.Setting = path;
    m_registry.RegSave();
    accept();
}
