// SPDX-License-Identifier: GPL-3.0-or-later
// Times the folder list on a folder with many subfolders: reading and sorting
// the names, filling the list, and the first paint of the list after it.
//
//   folderlist_bench [subfolders=20000] [rounds=15]

#include "widgets/folderlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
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

    FolderList list;
    list.resize(249, 111);
    list.show();
    QStringList names;
    std::vector<double> read, fill, painted;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        FolderList::readSubfolders(big.path(), names);
        read.push_back(timer.nsecsElapsed() / 1e6);

        list.setPath(root.path()); // leave, so the next move fills the list again
        QApplication::processEvents();
        timer.restart();
        list.setPath(big.path());
        fill.push_back(timer.nsecsElapsed() / 1e6);
        list.repaint();
        QApplication::processEvents();
        painted.push_back(timer.nsecsElapsed() / 1e6);
    }
    out << "subfolders: " << names.size() << ", rounds: " << rounds << " (median, minimum)\n";
    out << "read and sort:        " << median(read) << " ms, " << *std::min_element(read.begin(), read.end())
        << " ms\n";
    out << "setPath (whole move): " << median(fill) << " ms, " << *std::min_element(fill.begin(), fill.end())
        << " ms\n";
    out << "setPath + paint:      " << median(painted) << " ms, " << *std::min_element(painted.begin(), painted.end())
        << " ms\n";
    return list.count() == names.size() + list.currentFolderRow() + 1 ? 0 : 1;
}
