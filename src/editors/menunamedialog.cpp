// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/menunamedialog.h"

#include "desktop/desktop.h"
#include "look/captionwidth.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/presetid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// Gives a menu item a new caption and saves it. Each Name button carries its own menu number into
// name, which checks the width, updates the grid, lets a derived dialog add its changes through
// named, and then saves the caption.
MenuNameDialog::MenuNameDialog(const BrowseLayout& layout, QPoint nameButton, PresetGrid& grid, SettingsStore& store,
                               Desktop& desktop, int menu, const QString& caption, QWidget* parent)
    : BrowseDialog(layout, desktop.disk(), parent)
    , m_grid(grid)
    , m_desktop(desktop)
    , m_registry(store)
{
    m_registry.Appname = KeyLayout::application();
    QList<QPushButton*> buttons;
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        QPushButton* button = commandButton(customFrame(), QStringLiteral("CmdName%1").arg(m), tr("&Name"), nameButton);
        connect(button, &QPushButton::clicked, this, [this, m] { name(m); });
        button->setVisible(m == menu);
        buttons.append(button);
    }
    setConfirmButtons(buttons);
    customText()->setText(caption);
}

void MenuNameDialog::named(int) {}

void MenuNameDialog::name(int menu)
{
    const QString text = customText()->text();
    // The width is measured as the hidden label LblMenus would show it: one line,
    // Times New Roman 8.25 pt, every ampersand drawn.
    if (!CaptionWidth::fits(text)) {
        // Nothing has been changed yet, so the user can shorten the text and try again.
        m_desktop.messageBox(this, tr("Too many characters in menu caption. Please modify."));
        return;
    }
    m_grid.nameMenu(menu, text);
    // Opened before named runs, so that its saves and the caption's belong to one batch.
    Registry::Batch batch(m_registry);
    named(menu);
    m_registry.Section = KeyLayout::dataSection();
    m_registry.Key = KeyLayout::menuCaptionKey(menu);
    // Read back from the grid because nameMenu may store something else than the text: an empty
    // one becomes "Untitled".
    m_registry.Setting = m_grid.menuCaption(menu);
    m_registry.RegSave();
    batch.end();
    accept();
}
