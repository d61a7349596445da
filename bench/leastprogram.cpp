// SPDX-License-Identifier: GPL-3.0-or-later
// The least Qt Widgets tray program: a fixed-size window with a menu bar and a
// tray icon, nothing else. The start-up benchmark measures Vantrel against it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap picture(32, 32);
    picture.fill(Qt::darkYellow);
    const QIcon icon(picture);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Least"));
    window.setWindowIcon(icon);
    window.menuBar()->addMenu(QStringLiteral("&Settings"))->addAction(QStringLiteral("&Hide on Startup"));
    window.menuBar()->addMenu(QStringLiteral("H&elp"))->addAction(QStringLiteral("&Contents"));
    window.setFixedSize(169, 293);

    QSystemTrayIcon tray(icon);
    tray.setToolTip(QStringLiteral("Least"));
    tray.show();
    window.move(25, 131);
    window.show();
    return app.exec();
}
