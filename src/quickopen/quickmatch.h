// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Finding a preset by what a person types: a few letters of its caption, of its
// menu item's caption or of its folder, in any order, without minding case or
// accents ("mus work" finds "Music" in the menu item "Work", "cafe" finds "Café").
namespace QuickMatch
{
// The text as it is compared: compatibility decomposition without its accents and
// other combining marks, case folded, and the few letters that have no
// decomposition spelled the way a keyboard without them would ("ß" as "ss",
// "ø" as "o"). In time linear in the text's length, whatever it holds.
QString fold(const QString& text);

// A caption as a menu draws it: a single "&" marks the access key and is not
// drawn, "&&" draws one "&".
QString withoutAccessKeys(const QString& caption);

// What is matched of one preset, each part folded.
struct Target
{
    QString caption;
    QString menuCaption;
    QString path;

    static Target of(const QString& caption, const QString& menuCaption, const QString& path);
};

// What was typed, as words. Every word must be found in the caption, the menu
// caption or the path of a preset for the preset to match.
class Query
{
public:
    explicit Query(const QString& typed = {});

    bool isEmpty() const { return m_words.isEmpty(); }
    const QStringList& words() const { return m_words; }

    // How well target matches: NoMatch when a word is found nowhere, else higher
    // for a better match. A word counts most at the start of the caption, then at
    // the start of one of the caption's words, then inside it; the menu caption
    // and the folder's own name count less, the rest of the path least. An empty
    // query matches every target with 0.
    int score(const Target& target) const;

    static constexpr int NoMatch = -1;

private:
    QStringList m_words;
    QString m_whole; // the folded words joined by single spaces
};
} // namespace QuickMatch
