// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowsettings.h"

#include "settings/keylayout.h"
#include "settings/presetgrid.h"

// Moves the main window's values between a PresetGrid and the store through one Registry object,
// whose Appname, Section, Key and Setting fields serve as the arguments and result of each RegGet
// or RegSave. These fields keep their values between calls, so each method sets the section it
// needs before it reads or writes.
WindowSettings::WindowSettings(SettingsStore& store)
    : m_registry(store)
{
    m_registry.Appname = KeyLayout::application();
}

// Relies on the caller for Appname and Section, and overwrites Key and Setting.
QString WindowSettings::get(const QString& key)
{
    m_registry.Key = key;
    m_registry.RegGet();
    return m_registry.Setting;
}

void WindowSettings::readGrid(PresetGrid& grid)
{
    m_registry.Appname = KeyLayout::application();
    m_registry.Section = KeyLayout::dataSection();
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        grid.nameMenu(menu, get(KeyLayout::menuCaptionKey(menu)));

    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        m_registry.Appname = KeyLayout::application();
        // Captions and paths of one menu share a section, so it is set once per menu, ahead of
        // both loops.
        m_registry.Section = KeyLayout::presetSection(menu);
        for (int button = 0; button < Preset::ButtonCount; ++button)
            grid.setPresetCaption(menu, button, get(KeyLayout::captionKey(menu, button)));
        for (int button = 0; button < Preset::ButtonCount; ++button)
            grid.setPresetPath(menu, button, get(KeyLayout::pathKey(menu, button)));
    }
}

QString WindowSettings::readFormState()
{
    // Appname is not set here: it is still the one given in the constructor.
    m_registry.Section = KeyLayout::dataSection();
    return get(KeyLayout::formStateKey());
}

void WindowSettings::saveFormState(const QString& flag)
{
    m_registry.Appname = KeyLayout::application();
    m_registry.Section = KeyLayout::dataSection();
    m_registry.Key = KeyLayout::formStateKey();
    m_registry.Setting = flag;
    m_registry.RegSave();
}

void WindowSettings::saveMenuCaptions(const PresetGrid& grid)
{
    // Appname still holds the application from start-up.
    m_registry.Section = KeyLayout::dataSection();
    // Lives until the function returns, so that it spans the RegSave calls of the whole loop.
    const Registry::Batch batch(m_registry);
    for (int menu = 1; menu <= Preset::MenuCount; ++menu) {
        m_registry.Key = KeyLayout::menuCaptionKey(menu);
        m_registry.Setting = grid.menuCaption(menu);
        m_registry.RegSave();
    }
}
