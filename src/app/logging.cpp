// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logging.h"

// Warnings and worse by default: debug lines are for a fault report.
Q_LOGGING_CATEGORY(lcApp, "vantrel.app", QtWarningMsg)
