// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/logging.h"

// Warnings and worse by default: debug lines are for a fault report.
Q_LOGGING_CATEGORY(lcSettings, "vantrel.settings", QtWarningMsg)
