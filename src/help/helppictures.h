// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "help/helppages.h"

#include <QPixmap>

// The pictures of the help pages, drawn from the program's own widgets at the
// moment they are needed, so they always show what the user sees.
namespace HelpPictures
{
QPixmap render(HelpPicture picture);
} // namespace HelpPictures
