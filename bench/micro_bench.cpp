// SPDX-License-Identifier: GPL-3.0-or-later
// Times the program's own hot paths, each as the median of many rounds:
//   tray refresh   the 90 caption copies before every opening of the tray menu,
//                  with every caption changed since the last opening
//   replace saves  the sixteen durable saves of one Replace Menu Item
//   start-up reads the 171 reads of start-up, from a fresh store on a full file
// Prints one line per measurement: name, median in ms, rounds.
//   micro_bench <folder on the disk to measure the store on>
#include "desktop/nodesktop.h"
#include "desktop/openfolder.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "settings/registry.h"
#include "tray/traypopup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{
// Sorts its own copy, so the caller's list keeps its order. An even count gives the upper of the
// two middle values: 40 rounds take index 20, the 21st smallest. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char* name, const std::vector<double>& ms)
{
    // Qt::endl flushes, so a result is out before the next measurement starts.
    QTextStream(stdout) << name << '\t' << QString::number(median(ms), 'f', 4) << '\t' << ms.size() << Qt::endl;
}

// The set number is part of every caption, so calls with 0 and 1 in turn leave none as it was.
void fillGrid(PresetGrid& grid, int set)
{
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        grid.setMenuCaption(m, QStringLiteral("&Menu %1 (%2)").arg(m).arg(set));
        for (int b = 0; b < Preset::ButtonCount; ++b)
            grid.setPresetCaption(m, b, QStringLiteral("Preset %1 (%2)").arg(Preset::suffix(m, b)).arg(set));
    }
}

void trayRefresh()
{
    PresetGrid grid;
    NoDesktop desktop;
    FolderOpen open(desktop, nullptr);
    TrayPopup popup(grid, open);
    std::vector<double> ms;
    for (int round = 0; round < 3000; ++round) {
        fillGrid(grid, round % 2); // every caption differs from the last opening
        // Started after fillGrid(), so the cost of changing the grid is not counted.
        QElapsedTimer timer;
        timer.start();
        Q_EMIT popup.popupMenu()->aboutToShow();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("tray refresh (90 copies)", ms);
}

void replaceSaves(const QString& folder)
{
    IniSettingsStore store(folder);
    const QString app = KeyLayout::application();
    const int menu = 5;
    std::vector<double> ms;
    for (int round = 0; round < 40; ++round) {
        for (int b = 0; b < Preset::ButtonCount; ++b) { // something to empty, as before a real Replace
            store.save(app, KeyLayout::presetSection(menu), KeyLayout::captionKey(menu, b), QStringLiteral("Caption"));
            store.save(app, KeyLayout::presetSection(menu), KeyLayout::pathKey(menu, b), QStringLiteral("/home/u/p"));
        }
        // The refill above went straight to the store, outside the timer. The timed saves go
        // through Registry, with one application name and one section for all sixteen.
        Registry registry(store);
        registry.Appname = app;
        registry.Section = KeyLayout::presetSection(menu);
        QElapsedTimer timer;
        timer.start();
        // Setting is emptied once and the loops change only Key, so an empty value is saved under
        // eight caption keys, then under eight path keys.
        registry.Setting.clear();
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            registry.Key = KeyLayout::captionKey(menu, b);
            registry.RegSave();
        }
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            registry.Key = KeyLayout::pathKey(menu, b);
            registry.RegSave();
        }
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("replace: 16 durable saves", ms);
}

// Writes the full file once, then times reading it back. The keys read have to match the keys
// written, or the count at the end of a round stops the run.
void startupReads(const QString& folder)
{
    const QString app = KeyLayout::application();
    {
        // This store is gone before the timed rounds open their own on the same folder. It saves
        // 10 menu captions, 10 * 8 * 2 = 160 preset values and one form state, 171 in all.
        IniSettingsStore store(folder);
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            store.save(app, KeyLayout::dataSection(), KeyLayout::menuCaptionKey(m),
                       QStringLiteral("Menu item %1").arg(m));
            for (int b = 0; b < Preset::ButtonCount; ++b) {
                store.save(app, KeyLayout::presetSection(m), KeyLayout::captionKey(m, b),
                           QStringLiteral("Preset %1").arg(Preset::suffix(m, b)));
                store.save(app, KeyLayout::presetSection(m), KeyLayout::pathKey(m, b),
                           QStringLiteral("/home/someone/Projects/folder %1").arg(Preset::suffix(m, b)));
            }
        }
        store.save(app, KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("2"));
    }
    std::vector<double> ms;
    for (int round = 0; round < 300; ++round) {
        QElapsedTimer timer;
        // Started before the store is made, so opening it is timed along with the reads.
        timer.start();
        IniSettingsStore store(folder); // fresh, as at start-up: the first read parses the file
        Registry registry(store);
        registry.Appname = app;
        int filled = 0;
        registry.Section = KeyLayout::dataSection();
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            registry.Key = KeyLayout::menuCaptionKey(m);
            registry.RegGet();
            filled += !registry.Setting.isEmpty();
        }
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            // Presets have a section for each menu, while the menu captions and the form state
            // share the data section, hence the switch back after this loop.
            registry.Section = KeyLayout::presetSection(m);
            for (int b = 0; b < Preset::ButtonCount; ++b) {
                registry.Key = KeyLayout::captionKey(m, b);
                registry.RegGet();
                filled += !registry.Setting.isEmpty();
            }
            for (int b = 0; b < Preset::ButtonCount; ++b) {
                registry.Key = KeyLayout::pathKey(m, b);
                registry.RegGet();
                filled += !registry.Setting.isEmpty();
            }
        }
        registry.Section = KeyLayout::dataSection();
        registry.Key = KeyLayout::formStateKey();
        registry.RegGet();
        filled += !registry.Setting.isEmpty();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        // Checked once the time is taken. A short count means the round did not read a full file,
        // so qFatal() ends the program before a misleading median is printed.
        if (filled != 171)
            qFatal("start-up read %d of 171 values", filled);
    }
    report("start-up: 171 reads", ms);
}
} // namespace

int main(int argc, char* argv[])
{
    // trayRefresh() builds a menu, and Qt widgets need a QApplication to exist first.
    QApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // QTemporaryDir turns the X's into a unique ending and removes the folder when main() returns.
    // Durable saves take as long as the disk under base needs, so the choice of base affects the
    // result.
    QTemporaryDir folder(base + QStringLiteral("/vantrel-bench-XXXXXX"));
    if (!folder.isValid())
        qFatal("cannot make a folder under %s", qUtf8Printable(base));
    trayRefresh();
    replaceSaves(folder.path());
    // A subfolder keeps this store apart from the one replaceSaves() has written to.
    startupReads(folder.path() + QStringLiteral("/full"));
    return 0;
}
