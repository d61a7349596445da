// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/logging.h"

// Warnings and worse by default: debug lines are for a fault report.
Q_LOGGING_CATEGORY(lcSearch, "vantrel.search", QtWarningMsg)
