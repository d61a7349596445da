// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// "vantrel.settings": the settings file, which one was read or written, and
// why a save failed.
// Its warnings are always on, its debug lines only when asked for:
// QT_LOGGING_RULES="vantrel.settings.debug=true" (CONTRIBUTING.md, "Reporting a
// fault: debug output").
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
