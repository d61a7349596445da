// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/keylayout.h"

#include "settings/presetid.h"

namespace KeyLayout
{
// Builds the section and key names from menu and button numbers. Several names derive from
// menuName and captionKey, so changing either one moves where stored values are looked up.
QString application() { return QStringLiteral("Vantrel"); }

QString dataSection() { return QStringLiteral("Data"); }

QString menuName(int menu) { return QStringLiteral("Menu %1").arg(menu, 2, 10, QLatin1Char('0')); }

QString menuCaptionKey(int menu) { return menuName(menu); }

QString presetSection(int menu) { return menuName(menu); }

// The menu number is not padded here, unlike in menuName: menu 3, button 1 gives "Button3b".
QString captionKey(int menu, int button) { return QStringLiteral("Button") + Preset::suffix(menu, button); }

QString pathKey(int menu, int button) { return captionKey(menu, button) + QStringLiteral(" Path"); }

QString formStateKey() { return QStringLiteral("Form State"); }
} // namespace KeyLayout
