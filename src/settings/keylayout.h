// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every section and key the program stores. No other code spells a key.
namespace KeyLayout
{
// The application name under which every key lives.
QString application();
// The section of the menu captions and the start-up flag.
QString dataSection();
// "Menu 01".."Menu 10": the key of a menu caption in "Data", and the name of the
// section that holds that menu's presets.
QString menuName(int menu);
QString menuCaptionKey(int menu);
QString presetSection(int menu);
// "Button1a".."Button10h" and "Button1a Path".."Button10h Path".
QString captionKey(int menu, int button);
QString pathKey(int menu, int button);
// The start-up visibility flag in "Data": "1" start hidden, anything else shown.
QString formStateKey();
inline constexpr const char* FormStateHidden = "1";
inline constexpr const char* FormStateShown = "2";
} // namespace KeyLayout
