// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/keylayout.h"

#include <QString>

// The saves the crash driver makes, step by step, so the test that kills it can
// tell exactly which values the file may hold afterwards. Each run writes values
// of its own; every value names its run and step and carries characters that
// need escaping, and its length varies so that a torn write shows.
namespace SaveSequence
{
struct Step
{
    QString section;
    QString key;
    QString value;
};

inline Step step(int run, int index)
{
    static const QString sections[] = {KeyLayout::dataSection(), KeyLayout::presetSection(1),
                                       KeyLayout::presetSection(10)};
    static const QString keys[] = {KeyLayout::menuCaptionKey(1), KeyLayout::captionKey(1, 0), KeyLayout::pathKey(1, 0),
                                   KeyLayout::pathKey(10, 7)};
    static const QString alphabet = QStringLiteral("ab =\\\n;[]#\"'$é€x");
    const int slot = index % 12;
    QString value = QStringLiteral("r%1s%2:").arg(run).arg(index);
    const int length = (index * 37 + run * 11) % 400;
    for (int i = 0; i < length; ++i)
        value += alphabet.at((i + index) % alphabet.size());
    return {sections[slot / 4], keys[slot % 4], value};
}
} // namespace SaveSequence
