// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// "vantrel.tray": the icon in the notification area, which tray took it, and
// when a tray host came or went.
// Its warnings are always on, its debug lines only when asked for:
// QT_LOGGING_RULES="vantrel.tray.debug=true" (CONTRIBUTING.md, "Reporting a
// fault: debug output").
Q_DECLARE_LOGGING_CATEGORY(lcTray)
