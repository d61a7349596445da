// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/folderpages.h"

#include "look/twips.h"
#include "settings/presetgrid.h"
#include "widgets/presetbutton.h"

#include <QFrame>

namespace
{
// Button tops on every page, by button letter a..h.
constexpr std::array<int, Preset::ButtonCount> ButtonTops{0, 430, 870, 1300, 1740, 2170, 2610, 3050};

// The first page's three bottom buttons were laid out without the hint.
bool hasTooltip(int menu, int button) { return menu != 1 || button < 5; }

// A caption as it reads, without its access-key marks.
QString withoutAccessKeys(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" reads as one "&", "&x" as x
        plain += caption.at(i);
    }
    return plain;
}
} // namespace

FolderPages::FolderPages(const PresetGrid& grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
{
    const QString tooltip = tr("Click to Open Folder / Right-click to Select Folder");
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        auto* page = new QFrame(this);
        page->setObjectName(QStringLiteral("Pic%1").arg(menu));
        page->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        page->setLineWidth(2);
        page->setGeometry(Twips::rect(0, 0, 2540, 3540));
        const QPoint inside = page->contentsRect().topLeft();
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            auto* button = new PresetButton(page);
            button->setObjectName(QStringLiteral("Command") + Preset::suffix(menu, b));
            button->setGeometry(Twips::rect(0, ButtonTops[b], 2470, 435).translated(inside));
            button->setEmptyName(tr("Empty preset %1").arg(Preset::suffix(menu, b)));
            if (hasTooltip(menu, b))
                button->setToolTip(tooltip);
            connect(button, &PresetButton::releasedWith, this,
                    [this, menu, b](Qt::MouseButton mouseButton) { Q_EMIT presetReleased(menu, b, mouseButton); });
            m_buttons[Preset::slot(menu, b)] = button;
            refreshCaption(menu, b);
        }
        page->setVisible(menu == 1);
        m_pages[Preset::menuSlot(menu)] = page;
        refreshPageName(menu);
    }
    connect(&m_grid, &PresetGrid::presetCaptionChanged, this, &FolderPages::refreshCaption);
    connect(&m_grid, &PresetGrid::menuCaptionChanged, this, &FolderPages::refreshPageName);
}

// A screen reader names the page by its menu item's caption, as the menus show
// it; a menu item without one by its number.
void FolderPages::refreshPageName(int menu)
{
    const QString caption = withoutAccessKeys(m_grid.menuCaption(menu)).trimmed();
    m_pages[Preset::menuSlot(menu)]->setAccessibleName(caption.isEmpty() ? tr("Menu item %1").arg(menu) : caption);
}

void FolderPages::showPage(int menu)
{
    // Exactly one page stays visible for a menu from 1 to MenuCount; a number outside that range
    // would hide them all.
    for (int k = 1; k <= Preset::MenuCount; ++k)
        m_pages[Preset::menuSlot(k)]->setVisible(k == menu);
}

PresetButton* FolderPages::button(int menu, int button) const { return m_buttons[Preset::slot(menu, button)]; }

// Also runs for buttons on hidden pages, so a page is up to date when it is shown.
void FolderPages::refreshCaption(int menu, int button)
{
    m_buttons[Preset::slot(menu, button)]->setText(m_grid.presetCaption(menu, button));
}
