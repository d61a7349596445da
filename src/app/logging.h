// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// "vantrel.app": one program per user and the requests of later launches, and
// the signals that end the program.
// Its warnings are always on, its debug lines only when asked for:
// QT_LOGGING_RULES="vantrel.app.debug=true" (CONTRIBUTING.md, "Reporting a
// fault: debug output").
Q_DECLARE_LOGGING_CATEGORY(lcApp)
