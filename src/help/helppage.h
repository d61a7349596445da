// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "help/helppages.h"

class QWidget;

// Builds one white help page with its labels, links, pictures and the disabled
// scroll bar along its right edge, as a child of parent that fills it: parent
// is the part of the window under the button bar. Its links are LinkLabels named as laid out.
QWidget* buildHelpPage(const HelpPageLayout& layout, QWidget* parent);
