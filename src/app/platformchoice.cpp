// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platformchoice.h"

#include <QProcessEnvironment>

#include <algorithm>

namespace
{
// Qt takes its own options with one dash or two: "-platform xcb", "--platform xcb".
bool platformGiven(const QStringList& arguments)
{
    return std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& argument) {
        return argument == QLatin1String("-platform") || argument == QLatin1String("--platform");
    });
}

// XDG_CURRENT_DESKTOP is a list separated by colons ("ubuntu:GNOME").
bool onGnome(const QProcessEnvironment& environment)
{
    const QStringList desktops = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':');
    return std::any_of(desktops.cbegin(), desktops.cend(), [](const QString& desktop) {
        return desktop.trimmed().compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0;
    });
}
} // namespace

namespace PlatformChoice
{
QString choosePlatform(const QProcessEnvironment& environment, const QStringList& arguments)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() || platformGiven(arguments))
        return {};
    if (!onGnome(environment) || environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    return QStringLiteral("xcb;wayland");
}
} // namespace PlatformChoice
