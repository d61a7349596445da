// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the one-per-user tests: it runs the same start-up check
// in a process of its own and prints what came of it.
//   instanceprobe <folder>        start and print the outcome, then exit
//   instanceprobe <folder> hold   start, print the outcome, then stay until killed
#include "singleinstance.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const SingleInstance::Outcome outcome = instance.start(2000);
    static const char* const names[] = {"first", "toldfirst", "firstsilent", "unguarded"};
    QTextStream(stdout) << names[static_cast<int>(outcome)] << Qt::endl;
    if (argc > 2 && QByteArray(argv[2]) == "hold")
        return app.exec();
    return 0;
}
