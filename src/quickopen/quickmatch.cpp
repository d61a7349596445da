// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/quickmatch.h"

#include <algorithm>

namespace QuickMatch
{
namespace
{
// Letters that no decomposition takes apart, as they are typed without them.
QStringView spelledOut(char16_t c)
{
    switch (c) {
    case u'ß':
    case u'ẞ':
        return u"ss";
    case u'æ':
    case u'Æ':
        return u"ae";
    case u'œ':
    case u'Œ':
        return u"oe";
    case u'ø':
    case u'Ø':
        return u"o";
    case u'ł':
    case u'Ł':
        return u"l";
    case u'đ':
    case u'Đ':
        return u"d";
    case u'ħ':
    case u'Ħ':
        return u"h";
    case u'ı':
        return u"i";
    case u'þ':
    case u'Þ':
        return u"th";
    default:
        return {};
    }
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

enum class Place
{
    None,
    Inside, // somewhere inside a word
    WordStart,
    Start, // the very start of the text
};

bool startsAWord(const QString& text, qsizetype at) { return at == 0 || !text.at(at - 1).isLetterOrNumber(); }

// Where word is found best in text, from offset on.
Place bestPlace(const QString& text, const QString& word, qsizetype from = 0)
{
    Place best = Place::None;
    for (qsizetype at = text.indexOf(word, from); at >= 0; at = text.indexOf(word, at + 1)) {
        if (at == from)
            return Place::Start;
        best = std::max(best, startsAWord(text, at) ? Place::WordStart : Place::Inside);
        if (best == Place::WordStart)
            break; // nothing later is better than the start of a word
    }
    return best;
}

int captionScore(Place place)
{
    switch (place) {
    case Place::Start:
        return 100;
    case Place::WordStart:
        return 80;
    case Place::Inside:
        return 50;
    case Place::None:
        break;
    }
    return 0;
}

int menuScore(Place place)
{
    switch (place) {
    case Place::Start:
        return 60;
    case Place::WordStart:
        return 50;
    case Place::Inside:
        return 25;
    case Place::None:
        break;
    }
    return 0;
}

// The folder's own name counts like a menu caption; the folders above it less.
int pathScore(const QString& path, const QString& word)
{
    qsizetype nameStart = path.lastIndexOf(u'/', path.endsWith(u'/') ? path.size() - 2 : -1) + 1;
    if (nameStart >= path.size())
        nameStart = 0;
    switch (bestPlace(path, word, nameStart)) {
    case Place::Start:
        return 60;
    case Place::WordStart:
        return 45;
    case Place::Inside:
        return 25;
    case Place::None:
        break;
    }
    switch (bestPlace(path, word)) {
    case Place::Start:
    case Place::WordStart:
        return 30;
    case Place::Inside:
        return 15;
    case Place::None:
        break;
    }
    return 0;
}

// The character at i, a surrogate pair taken as one; i moves past it.
char32_t codePointAt(const QString& text, qsizetype& i)
{
    const char16_t c = text.at(i++).unicode();
    if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i++).unicode());
    return c;
}

void appendUtf16(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c))
        out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
    else
        out.append(QChar(char16_t(c)));
}

// One character, taken apart as far as its decompositions go, without its marks,
// case folded. A decomposition is at most a few levels deep.
void appendFolded(QString& out, char32_t c)
{
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size();)
            appendFolded(out, codePointAt(parts, i));
        return;
    }
    if (isMark(c))
        return;
    if (c <= 0xffff)
        if (const QStringView spelled = spelledOut(char16_t(c)); !spelled.isEmpty()) {
            out += spelled;
            return;
        }
    appendUtf16(out, QChar::toCaseFolded(c));
}
} // namespace

QString fold(const QString& text)
{
    // Character by character, so that the time is linear in the length: the
    // marks are dropped, so the canonical order a normalisation would give them
    // (which takes quadratic time on a long run of marks) makes no difference.
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();)
        appendFolded(folded, codePointAt(text, i));
    return folded;
}

QString withoutAccessKeys(const QString& caption)
{
    // As Qt draws a caption without its access key: an "&" is dropped and the
    // character after it kept, so "&&" leaves one "&"; a last "&" goes.
    QString drawn;
    drawn.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && ++i == caption.size())
            break;
        drawn += caption.at(i);
    }
    return drawn;
}

Target Target::of(const QString& caption, const QString& menuCaption, const QString& path)
{
    return {fold(withoutAccessKeys(caption)), fold(withoutAccessKeys(menuCaption)), fold(path)};
}

Query::Query(const QString& typed)
{
    const QString folded = fold(typed);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && !folded.at(i).isSpace())
            continue;
        if (i > start)
            m_words.append(folded.sliced(start, i - start));
        start = i + 1;
    }
    m_whole = m_words.join(u' ');
}

int Query::score(const Target& target) const
{
    int total = 0;
    for (const QString& word : m_words) {
        const int best = std::max({captionScore(bestPlace(target.caption, word)),
                                   menuScore(bestPlace(target.menuCaption, word)), pathScore(target.path, word)});
        if (best == 0)
            return NoMatch;
        total += best;
    }
    // The whole caption typed out beats a caption that merely starts so.
    if (!m_whole.isEmpty() && target.caption == m_whole)
        total += 50;
    return total;
}
} // namespace QuickMatch
