// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/presetid.h"

#include <QObject>
#include <QString>
#include <array>

// The 10 menu captions and the 80 folder presets (caption and path), the one
// source of truth the windows show. Values are kept exactly as given.
// Menus are numbered 1..10, buttons 0..7 (a..h). Every setter emits its change
// signal only when the value really changes.
class PresetGrid : public QObject
{
    Q_OBJECT

public:
    explicit PresetGrid(QObject* parent = nullptr);

    QString menuCaption(int menu) const;
    QString presetCaption(int menu, int button) const;
    QString presetPath(int menu, int button) const;

    void setMenuCaption(int menu, const QString& caption);
    void setPresetCaption(int menu, int button, const QString& caption);
    void setPresetPath(int menu, int button, const QString& path);

    // The caption a menu item gets in place of an empty one.
    static QString untitled() { return QStringLiteral("Untitled"); }
    // Sets the menu caption, or "Untitled" when the caption is empty: no menu
    // caption is ever empty once the program has started.
    void nameMenu(int menu, const QString& caption);

Q_SIGNALS:
    void menuCaptionChanged(int menu);
    void presetCaptionChanged(int menu, int button);
    void presetPathChanged(int menu, int button);

private:
    struct PresetValue
    {
        QString caption;
        QString path;
    };
    static int index(int menu, int button);

    std::array<QString, Preset::MenuCount> m_menuCaptions;
    std::array<PresetValue, Preset::SlotCount> m_presets;
};
