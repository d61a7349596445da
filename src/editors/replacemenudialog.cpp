// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/replacemenudialog.h"

#include "look/fonts.h"
#include "look/textfit.h"
#include "look/twips.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"

#include <QGroupBox>
#include <QLabel>

namespace
{
// Renames a menu item and empties its presets. The constructor adds a caution to the shared naming
// dialog, and MenuNameDialog calls named after the grid has the new caption and before that
// caption is saved.
BrowseLayout designLayout()
{
    BrowseLayout l;
    l.title = ReplaceMenuDialog::tr("Replace Menu Item");
    l.client = QSize(4410, 5130);
    l.frameBrowse = QRect(120, 120, 4140, 2535);
    l.browseCaption = ReplaceMenuDialog::tr("Browse for Path:");
    l.drive = QPoint(200, 300);
    l.dir = QPoint(200, 640);
    l.label1 = QRect(120, 2805, 4140, 225);
    l.label1Caption = ReplaceMenuDialog::tr("- AND / OR -");
    l.frameCustom = QRect(120, 3140, 4140, 1860);
    l.customCaption = ReplaceMenuDialog::tr("Create Custom Name:");
    // The text box sits lower than in the plain rename dialog to leave room for the caution, which
    // ends at 260 + 585 = 845 twips.
    l.txtCustom = QPoint(200, 960);
    l.cancel = QPoint(2880, 1320);
    return l;
}
} // namespace

ReplaceMenuDialog::ReplaceMenuDialog(PresetGrid& grid, SettingsStore& store, Desktop& desktop, int menu,
                                     const QString& caption, QWidget* parent)
    : MenuNameDialog(designLayout(), QPoint(1800, 1320), grid, store, desktop, menu, caption, parent)
{
    setObjectName(QStringLiteral("FrmDirSelect3"));

    auto* caution = new QLabel(tr("CAUTION: Using \"Replace\" will clear all existing button settings for "
                                  "the selected menu item.  Use \"Add/Modify\" to change caption and "
                                  "retain settings."),
                               customFrame());
    caution->setObjectName(QStringLiteral("LblCaution"));
    caution->setFont(Fonts::control());
    caution->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caution->setWordWrap(true);
    caution->setGeometry(Twips::rect(120, 260, 3840, 585));
    TextFit::fitParagraph(*caution);
}

// The caller has a batch open on the same registry, so the saves made here join the caption's.
void ReplaceMenuDialog::named(int menu)
{
    // The grid is emptied first because the loops below save what they read back from it.
    for (int b = 0; b < Preset::ButtonCount; ++b) {
        grid().setPresetCaption(menu, b, QString());
        grid().setPresetPath(menu, b, QString());
    }
    Registry& reg = registry();
    // One section serves all the preset keys. The caller sets Section, Key and Setting again
    // afterwards, so they need not be restored.
    reg.Section = KeyLayout::presetSection(menu);
    for (int b = 0; b < Preset::ButtonCount; ++b) {
        reg.Key = KeyLayout::captionKey(menu, b);
        reg.Setting = grid().presetCaption(menu, b);
        reg.RegSave();
    }
    for (int b = 0; b < Preset::ButtonCount; ++b) {
        reg.Key = KeyLayout::pathKey(menu, b);
        reg.Setting = grid().presetPath(menu, b);
        reg.RegSave();
    }
}
