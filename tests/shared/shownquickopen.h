// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/quickopenwindow.h"

#include <QApplication>

// The quick-open window on the screen, or none: it has no parent, so it is
// found among the top-level windows.
inline QuickOpenWindow* shownQuickOpen()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QuickOpenWindow*>(top); window && window->isVisible())
            return window;
    return nullptr;
}
