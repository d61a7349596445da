// SPDX-License-Identifier: GPL-3.0-or-later
// The least Qt Widgets tray program: a fixed-size window with a menu bar and a
// tray icon, nothing else. The start-up benchmark measures Vantrel against it.
// With --hidden it only puts its icon into the tray, as Vantrel does when it
// starts hidden.
#include "app/startupmarks.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstring>

int main(int argc, char* argv[])
{
    startupMark("main");
    const bool hidden = argc > 1 && std::strcmp(argv[1], "--hidden") == 0;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    startupMark("application");

    QPixmap picture(32, 32);
    picture.fill(Qt::darkYellow);
    const QIcon icon(picture);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Least"));
    window.setWindowIcon(icon);
    window.menuBar()->addMenu(QStringLiteral("&Settings"))->addAction(QStringLiteral("&Hide on Startup"));
    window.menuBar()->addMenu(QStringLiteral("H&elp"))->addAction(QStringLiteral("&Contents"));
    window.setFixedSize(169, 293);
    startupMark("window");
    markFirstPaint(&window);

    QSystemTrayIcon tray(icon);
    tray.setToolTip(QStringLiteral("Least"));
    tray.show();
    window.move(25, 131);
    if (!hidden)
        window.show();
    startupMark("started");
    return app.exec();
}
