// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// A folder preset is addressed by its menu number (1..10) and its button slot
// (0..7, shown as the letters a..h, a being the top button of a page).
namespace Preset
{
inline constexpr int MenuCount = 10;
inline constexpr int ButtonCount = 8;
inline constexpr int SlotCount = MenuCount * ButtonCount;

inline bool isValidMenu(int menu) { return menu >= 1 && menu <= MenuCount; }
inline bool isValidButton(int button) { return button >= 0 && button < ButtonCount; }

// Where a menu stands in a list of all ten (0..9), and a preset in a list of
// all eighty (0..79), menu by menu.
inline int menuSlot(int menu) { return menu - 1; }
inline int slot(int menu, int button) { return menuSlot(menu) * ButtonCount + button; }

// 'a'..'h' for a button slot.
inline QChar buttonLetter(int button) { return QChar(u'a' + button); }
// '1'..'8' for a button slot, where a name needs the button as a digit.
inline QChar buttonDigit(int button) { return QChar(u'1' + button); }
// 'a'..'j' for a menu number, where a name needs the menu as a letter.
inline QChar menuLetter(int menu) { return QChar(u'a' + menuSlot(menu)); }
// "1a", "10h": the suffix of the per-preset control names.
inline QString suffix(int menu, int button) { return QString::number(menu) + buttonLetter(button); }
} // namespace Preset
