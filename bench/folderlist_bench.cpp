// SPDX-License-Identifier: GPL-3.0-or-later
// Times the folder list on a folder with many subfolders: reading and sorting
// the names, filling the list, and the first paint of the list after it.
//
//   folderlist_bench [subfolders=20000] [rounds=15]

#include "filesystem/diskaccess.h"
#include "filesystem/pathprobe.h"
#include "widgets/folderlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <vector>

namespace
{
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int subfolders = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 15;
    QTextStream out(stdout);

    QTemporaryDir root;
    QDir big(root.path());
    big.mkdir(QStringLiteral("big"));
    big.cd(QStringLiteral("big"));
    for (int i = 0; i < subfolders; ++i)
        big.mkdir(QStringLiteral("Folder %1 %2").arg(i % 2 ? QStringLiteral("b") : QStringLiteral("A")).arg(i));

    FolderList list(std::make_shared<const SystemDisk>());
    list.resize(249, 111);
    list.show();
    // A move reads the folder on a worker thread; the interface thread's part is
    // the call that starts it and the fill when the answer comes.
    const auto moveTo = [&list](const QString& path) {
        QEventLoop landed;
        QObject::connect(&list, &FolderList::moved, &landed, &QEventLoop::quit);
        list.setPath(path);
        landed.exec();
    };
    qint64 fillNs = 0;
    QElapsedTimer fillTimer;
    QObject::connect(list.model(), &QAbstractItemModel::modelAboutToBeReset, &list, [&] { fillTimer.start(); });
    QObject::connect(&list, &FolderList::moved, &list, [&] { fillNs = fillTimer.nsecsElapsed(); });
    std::vector<double> move, fill, painted, sort;
    QStringList names;
    for (int i = 0; i < subfolders; ++i)
        names << QStringLiteral("Folder %1 %2").arg(i % 2 ? QStringLiteral("b") : QStringLiteral("A")).arg(i);
    for (int round = 0; round < rounds; ++round) {
        moveTo(root.path()); // leave, so the next move fills the list again
        QElapsedTimer timer;
        timer.start();
        moveTo(big.path());
        move.push_back(timer.nsecsElapsed() / 1e6);
        fill.push_back(fillNs / 1e6);
        timer.restart();
        const QStringList ordered = PathProbe::ordered(names);
        sort.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        list.repaint();
        QApplication::processEvents();
        painted.push_back(timer.nsecsElapsed() / 1e6);
    }
    const auto row = [&out](const char* what, std::vector<double>& values) {
        out << what << median(values) << " ms, " << *std::min_element(values.begin(), values.end()) << " ms\n";
    };
    out << "subfolders: " << subfolders << ", rounds: " << rounds << " (median, minimum)\n";
    row("move (read, sort, fill): ", move);
    row("fill on the interface:   ", fill);
    row("paint:                   ", painted);
    row("sort (on the worker):    ", sort);
    return list.count() == subfolders + list.currentFolderRow() + 1 ? 0 : 1;
}
