// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/mainmenu.h"

#include "look/textfit.h"
#include "mainwindow/autostartswitch.h"
#include "settings/presetgrid.h"
#include "widgets/checkoutlinestyle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{
// "0&1".."0&9", "1&0": the entries' captions before the menu captions replace them.
QString laidOutCaption(int menu)
{
    // The field width of 2 pads with a zero, so menu 1 gives "01" and then "0&1", while 10 gives
    // "10" and then "1&0"; the access key is the last digit in both cases.
    const QString number = QStringLiteral("%1").arg(menu, 2, 10, QLatin1Char('0'));
    return number.left(1) + QLatin1Char('&') + number.mid(1);
}

QAction* addSeparator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}
} // namespace

// The menu bar is the parent and so deletes this object. The grid is held by reference only and
// must stay valid whenever a caption is read.
MainMenu::MainMenu(const PresetGrid& grid, QMenuBar* bar, const QString& autostartFile)
    : QObject(bar)
    , m_grid(grid)
{
    QMenu* options = bar->addMenu(tr("&Settings"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    connect(options, &QMenu::aboutToShow, this, &MainMenu::copyMenuCaptions);

    // Each call fills one entry array; the prefix plus the menu number names the entries, such as
    // mnuModify1 to mnuModify10.
    addSubmenu(options, "mnuModify", tr("&Add/Modify Menu Item"), "mnuModify", m_modify, &MainMenu::modifyChosen);
    addSubmenu(options, "mnuAdd", tr("&Replace Menu Item"), "mnuAdd", m_replace, &MainMenu::replaceChosen);
    addSubmenu(options, "mnuSelect", tr("&Configure Folders"), "mnu", m_pages, &MainMenu::pageChosen);
    // The entries are in no exclusive group, so a click toggles just the clicked one, and clicking
    // the checked page clears its mark. The receiver of pageChosen has to call checkPage() to
    // leave exactly one checked.
    for (QAction* entry : m_pages)
        entry->setCheckable(true);
    m_pages[0]->setChecked(true);
    addSeparator(options, "spacer1");
    m_hide = options->addAction(tr("&Hide on Startup"));
    m_hide->setObjectName(QStringLiteral("mnuHide"));
    m_hide->setCheckable(true);
    // triggered comes from the user's choice and not from setChecked(), so setHideOnStartup() can
    // show the stored state without causing another save.
    connect(m_hide, &QAction::triggered, this, &MainMenu::hideOnStartupToggled);
    // After the layout's own entries, with an access key none of them uses.
    QAction* login = options->addAction(tr("Start at &Login"));
    login->setObjectName(QStringLiteral("mnuStartAtLogin"));
    m_autostart = new AutostartSwitch(login, autostartFile, this);
    connect(options, &QMenu::aboutToShow, m_autostart, &AutostartSwitch::refresh);
    CheckOutlineStyle::applyTo(*options); // its check boxes show on a dark scheme too

    QMenu* help = bar->addMenu(tr("H&elp"));
    help->setObjectName(QStringLiteral("mnuHelp1"));
    QAction* contents = help->addAction(tr("&Contents"));
    contents->setObjectName(QStringLiteral("mnuHelp2"));
    connect(contents, &QAction::triggered, this, &MainMenu::contentsChosen);
    addSeparator(help, "spacer2");
    QAction* about = help->addAction(tr("&About Vantrel"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &MainMenu::aboutChosen);

    // The window makes its menu once start-up has named every menu item, so these
    // show the menu captions, and follow them from then on.
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        refreshPageEntry(menu);
    connect(&m_grid, &PresetGrid::menuCaptionChanged, this, &MainMenu::refreshPageEntry);
}

// Stores each entry in the slot of its menu number, which is how the caption and check methods
// find it later. chosen is the signal that all entries of this submenu emit.
QMenu* MainMenu::addSubmenu(QMenu* parent, const char* name, const QString& title, const char* entryPrefix,
                            Entries& entries, void (MainMenu::*chosen)(int))
{
    QMenu* submenu = parent->addMenu(title);
    submenu->setObjectName(QString::fromLatin1(name));
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        QAction* entry = submenu->addAction(laidOutCaption(menu));
        entry->setObjectName(QString::fromLatin1(entryPrefix) + QString::number(menu));
        // The number is captured by value, so a changed caption never alters what the entry emits.
        connect(entry, &QAction::triggered, this, [this, chosen, menu] { Q_EMIT(this->*chosen)(menu); });
        entries[Preset::menuSlot(menu)] = entry;
    }
    return submenu;
}

// A number outside the menu range would leave all entries unchecked; MainWindow::selectPage()
// rejects such numbers first.
void MainMenu::checkPage(int menu)
{
    for (int k = 1; k <= Preset::MenuCount; ++k)
        m_pages[Preset::menuSlot(k)]->setChecked(k == menu);
}

void MainMenu::setHideOnStartup(bool checked) { m_hide->setChecked(checked); }

// Copies from the page entries rather than the grid, so the texts have already been through
// TextFit::drawable(). Until the first opening, the copies still have their numbered captions.
void MainMenu::copyMenuCaptions()
{
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        m_modify[Preset::menuSlot(menu)]->setText(m_pages[Preset::menuSlot(menu)]->text());
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        m_replace[Preset::menuSlot(menu)]->setText(m_pages[Preset::menuSlot(menu)]->text());
}

// Updates the page entry alone; the other two submenus catch up at the next aboutToShow.
void MainMenu::refreshPageEntry(int menu)
{
    m_pages[Preset::menuSlot(menu)]->setText(TextFit::drawable(m_grid.menuCaption(menu)));
}
