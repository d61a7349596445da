// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one of the program's icons as a square PNG of the given size, drawn by
// the same code the program draws its window and tray icons with.
//   vantrel_iconrender program|help <size> <out.png>
#include "look/programicon.h"

#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s program|help <size> <out.png>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_SCALE_FACTOR");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool sizeOk = false;
    const int size = args[2].toInt(&sizeOk);
    const QIcon icon = args[1] == QLatin1String("help") ? ProgramIcon::help() : ProgramIcon::programDrawn();
    const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
    if (!sizeOk || pixmap.size() != QSize(size, size)) {
        std::fprintf(stderr, "no %s icon of size %s\n", argv[1], argv[2]);
        return 1;
    }
    if (!pixmap.save(args[3], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
