// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platformchoice.h"

#include <QProcessEnvironment>
#include <QTest>

// Checks which Qt platform is chosen from an environment and an argument list. Both are made up
// for each row, so the desktop on which the tests run has no influence. The rows expect the
// X11-first list when GNOME is among the desktops named, DISPLAY has a value and neither
// QT_QPA_PLATFORM nor an argument picks a platform; otherwise they expect an empty string.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosePlatform_data();
    void choosePlatform();
};

void TestPlatformChoice::choosePlatform_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value, each
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    const QStringList gnome{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0",
                            "DISPLAY=:0"};
    // Qt tries the names in such a list in order, so wayland is the fallback if xcb fails to load.
    const QString x11First = QStringLiteral("xcb;wayland");
    QTest::newRow("GNOME on Wayland with Xwayland") << gnome << QStringList{"vantrel"} << x11First;
    // The variable holds a list separated by colons, and GNOME need not come first.
    QTest::newRow("GNOME among others") << QStringList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "DISPLAY=:1"}
                                        << QStringList{"vantrel", "--show"} << x11First;
    QTest::newRow("GNOME without an X display")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME", "DISPLAY="} << QStringList{"vantrel"} << QString();
    QTest::newRow("QT_QPA_PLATFORM chosen")
        << gnome + QStringList{"QT_QPA_PLATFORM=wayland"} << QStringList{"vantrel"} << QString();
    QTest::newRow("-platform given") << gnome << QStringList{"vantrel", "-platform", "wayland"} << QString();
    QTest::newRow("--platform given") << gnome << QStringList{"vantrel", "--platform", "wayland"} << QString();
    QTest::newRow("an empty QT_QPA_PLATFORM chooses nothing")
        << gnome + QStringList{"QT_QPA_PLATFORM="} << QStringList{"vantrel"} << x11First;
    QTest::newRow("sway") << QStringList{"XDG_CURRENT_DESKTOP=sway", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-1"}
                          << QStringList{"vantrel"} << QString();
    QTest::newRow("KDE") << QStringList{"XDG_CURRENT_DESKTOP=KDE", "DISPLAY=:0"} << QStringList{"vantrel"} << QString();
    // Entries are compared whole; a search for "GNOME" inside the text would match here.
    QTest::newRow("a desktop named like GNOME")
        << QStringList{"XDG_CURRENT_DESKTOP=GNOME-Flashback-x", "DISPLAY=:0"} << QStringList{"vantrel"} << QString();
    QTest::newRow("no desktop named") << QStringList{"DISPLAY=:0"} << QStringList{"vantrel"} << QString();
}

void TestPlatformChoice::choosePlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    // Starts out empty and takes nothing from the process's own environment. "DISPLAY=" is then
    // inserted with an empty value, which is not the same as leaving it out.
    QProcessEnvironment env;
    for (const QString& entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QCOMPARE(PlatformChoice::choosePlatform(env, arguments), platform);
}

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
