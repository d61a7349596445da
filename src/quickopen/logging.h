// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// "vantrel.quickopen": the usage history's file, why it was ignored or could
// not be saved.
// Its warnings are always on, its debug lines only when asked for:
// QT_LOGGING_RULES="vantrel.quickopen.debug=true" (CONTRIBUTING.md, "Reporting a
// fault: debug output").
Q_DECLARE_LOGGING_CATEGORY(lcQuickOpen)
