// SPDX-License-Identifier: GPL-3.0-or-later
// Times a key press in the quick-open window with 80 presets: from the key to
// the list filtered, ordered, laid out and painted again, each key of a few
// queries typed and taken back one by one, over a usage history of every folder;
// and the window shown afresh (present()) to its first frame.
//
//   quickopen_bench [rounds=20] [marks=0]
//
// marks > 0 ends the caption of 10h with that many combining marks (U+0301 and
// U+0316 in turn), the most used preset, so that its row is drawn at every key.
// Prints the median, the 95th percentile and the slowest key press, and the
// median present(), in ms.

#include "benchpresets.h"
#include "look/fonts.h"
#include "quickopen/quickopenwindow.h"
#include "quickopen/usagekeeper.h"
#include "settings/presetgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace
{
double at(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void press(QWidget* box, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &up);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerSubstitutions();
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    const int marks = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;

    PresetGrid grid;
    UsageKeeper usage;
    fillBenchPresets(grid, usage);
    if (marks > 0) {
        QString caption = QStringLiteral("Preset 10h");
        caption.reserve(caption.size() + marks);
        for (int n = 0; n < marks; ++n)
            caption += QChar(n % 2 ? 0x0316 : 0x0301);
        grid.setPresetCaption(10, 7, caption);
        for (int n = 0; n < 10; ++n)
            usage.recordOpen(QStringLiteral("/home/someone/Projects/folder 10h"), 1'700'000'000 + 2000);
    }
    QElapsedTimer made;
    made.start();
    QuickOpenWindow window(grid, usage);
    const double making = double(made.nsecsElapsed()) / 1e6;
    std::vector<double> presents;
    for (int n = 0; n < 5; ++n) {
        QElapsedTimer timer;
        timer.start();
        window.present();
        window.repaint();
        presents.push_back(double(timer.nsecsElapsed()) / 1e6);
        window.close();
    }
    window.present();
    QApplication::processEvents();
    QWidget* box = window.searchBox();

    const QStringList queries{QStringLiteral("preset 7c"), QStringLiteral("menu item 10"), QStringLiteral("folder 3"),
                              QStringLiteral("projects h"), QStringLiteral("zzz")};
    std::vector<double> keys;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& query : queries) {
            const auto timed = [&](int key, const QString& text) {
                QElapsedTimer timer;
                timer.start();
                press(box, key, text);
                window.repaint(); // the frame the key asks for, drawn now
                keys.push_back(double(timer.nsecsElapsed()) / 1e6);
            };
            for (const QChar c : query)
                timed(c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
            for (qsizetype i = 0; i < query.size(); ++i)
                timed(Qt::Key_Backspace, {});
        }
    }
    QTextStream out(stdout);
    out << "presets: 80, combining marks in 10h: " << marks << ", key presses: " << keys.size() << "\n";
    out << "window made (presets folded): " << making << " ms\n";
    out << "present (median of 5): " << at(presents, 0.5) << " ms\n";
    out << "key press (median): " << at(keys, 0.5) << " ms\n";
    out << "key press (95th percentile): " << at(keys, 0.95) << " ms\n";
    out << "key press (slowest): " << *std::max_element(keys.begin(), keys.end()) << " ms\n";
    return window.searchBox()->text().isEmpty() && window.list()->model()->rowCount() == 80 ? 0 : 1;
}
