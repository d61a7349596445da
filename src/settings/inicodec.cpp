// SPDX-License-Identifier: GPL-3.0-or-later
#include "inicodec.h"

#include <QStringDecoder>

namespace IniCodec
{
namespace
{
// Keys are written with the same escapes as values, plus "\=" so that a key can
// hold the separator, and a leading "\" before '[', ';' or '#' so that it cannot
// be taken for a section or a comment.
QString escapeKey(const QString& key)
{
    QString out = escapeValue(key);
    out.replace(QLatin1Char('='), QStringLiteral("\\="));
    if (!out.isEmpty() && (out.front() == u'[' || out.front() == u';' || out.front() == u'#'))
        out.prepend(QLatin1Char('\\'));
    return out;
}

// Position of the first '=' that is not escaped, or -1.
qsizetype separatorIndex(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\')
            ++i;
        else if (line[i] == u'=')
            return i;
    }
    return -1;
}

QString unescapeKey(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'=' || next == u'[' || next == u';' || next == u'#') {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return unescapeValue(out);
}
} // namespace

QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\0': out += QStringLiteral("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescapeValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u'0': out += QChar(u'\0'); break;
        default: out += c; continue; // a lone backslash stands for itself
        }
        ++i;
    }
    return out;
}

Document parse(const QByteArray& text)
{
    Document document;
    // A file a person saved in a legacy 8-bit encoding reads as the letters they
    // typed rather than as replacement characters; it is written back as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8(text);
    if (utf8.hasError())
        content = QString::fromLatin1(text);
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);

    QString section;
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.front() == u';' || trimmed.front() == u'#')
            continue;
        if (trimmed.front() == u'[') {
            const qsizetype close = trimmed.lastIndexOf(u']');
            if (close > 0) {
                section = trimmed.sliced(1, close - 1).trimmed().toString();
                continue;
            }
        }
        const qsizetype eq = separatorIndex(line);
        if (eq < 0)
            continue;
        const QString key = unescapeKey(line.first(eq).trimmed());
        if (key.isEmpty())
            continue;
        document[section].insert(key, unescapeValue(line.sliced(eq + 1)));
    }
    return document;
}

QByteArray serialize(const Document& document)
{
    QString out = QStringLiteral(
        "; Vantrel settings. Each value is the text after '=', taken as it stands;\n"
        "; write a backslash as \\\\ and a line break as \\n.\n");
    for (auto section = document.cbegin(); section != document.cend(); ++section) {
        if (section.value().isEmpty())
            continue;
        out += u'\n';
        if (!section.key().isEmpty())
            out += u'[' + section.key() + QStringLiteral("]\n");
        for (auto entry = section.value().cbegin(); entry != section.value().cend(); ++entry)
            out += escapeKey(entry.key()) + u'=' + escapeValue(entry.value()) + u'\n';
    }
    return out.toUtf8();
}
} // namespace IniCodec
