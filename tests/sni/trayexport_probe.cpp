// SPDX-License-Identifier: GPL-3.0-or-later
// A tray icon with the tray menu offered to the bus tray host, for the bus tests:
// menu 2 is "&Second" with "Two C" at c; every open request is printed on stdout.
#include "desktop.h"
#include "fonts.h"
#include "frmpopup.h"
#include "presetgrid.h"
#include "programicon.h"
#include "traymenuexport.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <cstdio>

namespace
{
class PrintingDesktop : public Desktop
{
public:
    int shellOpen(QWidget*, const QString& verb, const QString& target) override
    {
        std::printf("%s %s\n", qPrintable(verb), qPrintable(target));
        std::fflush(stdout);
        return ShellResult::Started;
    }
    void messageBox(QWidget*, const QString& text) override
    {
        std::printf("message %s\n", qPrintable(text));
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char** argv)
{
    Fonts::registerSubstitutions();
    QApplication app(argc, argv);
    PresetGrid grid;
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        grid.setMenuCaption(menu, PresetGrid::untitled());
    PrintingDesktop desktop;
    FrmPopup popup(grid, desktop);
    QSystemTrayIcon icon(ProgramIcon::program());
    icon.setToolTip(QStringLiteral("Click to show / Right-click for menu"));
    const bool offered = TrayMenuExport::offer(icon, popup);
    icon.show();
    // Set after the offer: the host must see what the grid holds when the menu opens.
    grid.setMenuCaption(2, QStringLiteral("&Second"));
    grid.setPresetCaption(2, 2, QStringLiteral("Two C"));
    grid.setPresetPath(2, 2, QStringLiteral("/data/two c"));
    std::printf("offered %d\n", offered ? 1 : 0);
    std::fflush(stdout);
    return app.exec();
}
