// SPDX-License-Identifier: GPL-3.0-or-later
// Does what the program does with its settings, step by step as the command line
// says, so a test can put a fault under any step (strace, a full disk, a file
// another writer is half-way through) and look at the file afterwards.
//   storescript <config folder> <step>...
// Steps:
//   start                  read the 171 values as the main window does at start
//   caption <N> <text>     give menu item N a caption in memory only
//   modify <N> <text>      rename menu item N in "Add New or Modify Menu Item"
//   replace <N> <text>     rename and clear menu item N in "Replace Menu Item"
//   close                  a close request: save the ten menu captions
//   tear <bytes>           rewrite the file in place, truncated to its first bytes,
//                          as an editor that is half-way through saving leaves it
//   pause                  print "paused" and wait for a line on standard input, so
//                          the test can change the file between two steps
//   kill                   die at once, as a killed program or a lost display does
#include "editors/menucaptiondialog.h"
#include "editors/replacemenudialog.h"
#include "mainwindow/windowsettings.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "shared/fakedesktop.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>
#include <cstdio>

namespace
{
// Types the caption into a menu dialog and presses its Name button.
void name(MenuNameDialog& dialog, int menu, const QString& text)
{
    dialog.show();
    dialog.customText()->setText(text);
    dialog.findChild<QPushButton*>(QStringLiteral("CmdName%1").arg(menu))->click();
}

bool tear(const QString& path, qsizetype bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray kept = file.readAll().first(bytes);
    return file.resize(0) && file.seek(0) && file.write(kept) == kept.size() && file.flush();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    IniSettingsStore store(args.at(1));
    FakeDesktop desktop;
    PresetGrid grid;
    WindowSettings settings(store);

    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& step = args.at(i);
        const auto next = [&] { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (step == QLatin1String("start")) {
            settings.readGrid(grid);
            settings.readFormState();
        } else if (step == QLatin1String("caption")) {
            const int menu = next().toInt();
            grid.nameMenu(menu, next());
        } else if (step == QLatin1String("modify")) {
            const int menu = next().toInt();
            MenuCaptionDialog dialog(grid, store, desktop, menu, grid.menuCaption(menu));
            name(dialog, menu, next());
        } else if (step == QLatin1String("replace")) {
            const int menu = next().toInt();
            ReplaceMenuDialog dialog(grid, store, desktop, menu, grid.menuCaption(menu));
            name(dialog, menu, next());
        } else if (step == QLatin1String("close")) {
            settings.saveMenuCaptions(grid);
        } else if (step == QLatin1String("tear")) {
            if (!tear(store.filePath(KeyLayout::application()), next().toLongLong()))
                return 3;
        } else if (step == QLatin1String("pause")) {
            std::fputs("paused\n", stdout);
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 3;
        } else if (step == QLatin1String("kill")) {
            std::raise(SIGKILL);
        } else {
            std::fprintf(stderr, "storescript: unknown step %s\n", qUtf8Printable(step));
            return 2;
        }
    }
    return 0;
}
