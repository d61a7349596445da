// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"
#include "look/fonts.h"
#include "settings/presetgrid.h"
#include "shared/fakedesktop.h"
#include "tray/traypopup.h"

#include <QMenu>
#include <QTest>

// The refresh copies 90 captions from the grid into the menu. The worst case is
// every caption changed since the last opening: the grid is switched between two
// prepared sets of captions before each refresh, and the switch alone is measured
// too so that its cost can be taken off.
class BenchTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void switchCaptionsOnly();
    void refreshAllCaptionsChanged();
    void refreshNothingChanged();
    void popUpAndHide();

private:
    // Each menu takes nine entries in a row: its own caption, then its eight presets. Preset 10h
    // (m = 10, b = 7) reads entry 9 * 9 + 1 + 7 = 89, the last of 90, so initTestCase() has to
    // append in this same order.
    void apply(PresetGrid& grid, int set) const
    {
        const QStringList& captions = m_sets[set];
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            grid.setMenuCaption(m, captions[(m - 1) * 9]);
            for (int b = 0; b < Preset::ButtonCount; ++b)
                grid.setPresetCaption(m, b, captions[(m - 1) * 9 + 1 + b]);
        }
    }

    QStringList m_sets[2];
};

void BenchTray::initTestCase()
{
    Fonts::registerSubstitutions();
    // The set number ends every caption, so no caption of set 0 equals its counterpart in set 1.
    for (int set = 0; set < 2; ++set) {
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            m_sets[set] << QStringLiteral("&Menu %1 set %2").arg(m).arg(set);
            for (int b = 0; b < Preset::ButtonCount; ++b)
                m_sets[set] << QStringLiteral("Preset %1 set %2").arg(Preset::suffix(m, b)).arg(set);
        }
    }
}

void BenchTray::switchCaptionsOnly()
{
    PresetGrid grid;
    int set = 0;
    // Flipping set after each pass makes the next one write different captions, however many
    // passes QBENCHMARK runs.
    QBENCHMARK
    {
        apply(grid, set);
        set ^= 1;
    }
    // Which set came last depends on the number of passes, so only the part common to both is
    // checked.
    QVERIFY(grid.presetCaption(10, 7).startsWith(QStringLiteral("Preset 10h")));
}

void BenchTray::refreshAllCaptionsChanged()
{
    PresetGrid grid;
    FakeDesktop desktop;
    FolderOpen open(desktop, nullptr);
    TrayPopup popup(grid, open);
    int set = 0;
    // Emitting the signal by hand runs the refresh without showing the menu.
    QBENCHMARK
    {
        apply(grid, set);
        set ^= 1;
        Q_EMIT popup.popupMenu()->aboutToShow();
    }
    QCOMPARE(popup.findChild<QAction*>(QStringLiteral("mnuButton10h"))->text(), grid.presetCaption(10, 7));
    QCOMPARE(popup.findChild<QMenu*>(QStringLiteral("mnu10b"))->title(), grid.menuCaption(10));
}

void BenchTray::refreshNothingChanged()
{
    PresetGrid grid;
    apply(grid, 0);
    FakeDesktop desktop;
    FolderOpen open(desktop, nullptr);
    TrayPopup popup(grid, open);
    // The grid is not touched in the loop, so from the second pass on the menu already has these
    // captions.
    QBENCHMARK { Q_EMIT popup.popupMenu()->aboutToShow(); }
    QCOMPARE(popup.findChild<QAction*>(QStringLiteral("mnuButton10h"))->text(), grid.presetCaption(10, 7));
}

void BenchTray::popUpAndHide()
{
    PresetGrid grid;
    apply(grid, 0);
    FakeDesktop desktop;
    FolderOpen open(desktop, nullptr);
    TrayPopup popup(grid, open);
    // popup() returns at once, unlike exec(), so hide() can follow. It emits aboutToShow itself,
    // so a refresh is part of the time.
    QBENCHMARK
    {
        popup.popupMenu()->popup(QPoint(20, 20));
        popup.popupMenu()->hide();
    }
}

QTEST_MAIN(BenchTray)
#include "bench_tray.moc"
