// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// "vantrel.search": the desktop searches' bus names taken or refused, and the
// session bus missing.
// Its warnings are always on, its debug lines only when asked for:
// QT_LOGGING_RULES="vantrel.search.debug=true" (CONTRIBUTING.md, "Reporting a
// fault: debug output").
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
