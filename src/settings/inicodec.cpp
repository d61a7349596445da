// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inicodec.h"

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

// A file name byte that is not UTF-8 is held in a string as a lone code unit
// U+DC80 .. U+DCFF (see the desktop's LocalPath); UTF-8 cannot carry a lone
// surrogate, so the file spells such a byte "\xHH".
constexpr char16_t StrayByteBase = 0xDC00;

bool isStrayByte(const QString& text, qsizetype i)
{
    const char16_t u = text[i].unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The stray byte "\xHH" at i (HH from 80 to FF), or 0 if there is none there.
char16_t strayByteAt(QStringView text, qsizetype i)
{
    if (i + 3 >= text.size())
        return 0;
    if (text[i + 1] != u'x')
        return 0;
    const int high = hexDigit(text[i + 2]);
    const int low = hexDigit(text[i + 3]);
    if (high < 8 || low < 0)
        return 0;
    return char16_t(StrayByteBase + high * 16 + low);
}
} // namespace

QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\0':
            out += QStringLiteral("\\0");
            break;
        default:
            if (isStrayByte(value, i))
                out += QStringLiteral("\\x") + QString::number(c.unicode() - StrayByteBase, 16).toUpper();
            else
                out += c;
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
        case u'\\':
            out += u'\\';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'0':
            out += QChar(u'\0');
            break;
        default:
            if (const char16_t stray = strayByteAt(text, i)) {
                out += QChar(stray);
                i += 3;
                continue;
            }
            out += c; // a lone backslash stands for itself
            continue;
        }
        ++i;
    }
    return out;
}

Reading read(const QByteArray& text)
{
    Reading reading;
    const auto unclean = [&reading] { reading.clean = false; };

    QString content;
    const bool utf16 = text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF");
    if (utf16) {
        QStringDecoder decoder(text.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        content = decoder(text.sliced(2));
        unclean(); // it is written back as UTF-8
    }

    QString section;
    const qsizetype end = utf16 ? content.size() : text.size();
    for (qsizetype start = 0; start < end;) {
        qsizetype next = utf16 ? content.indexOf(u'\n', start) : text.indexOf('\n', start);
        if (next < 0)
            next = end;
        QString line;
        if (utf16) {
            line = content.sliced(start, next - start);
        } else {
            // A person may have saved one line in a legacy 8-bit encoding: that
            // line reads as the letters they typed, and the others stay UTF-8.
            const QByteArray bytes = text.sliced(start, next - start);
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            line = utf8(bytes);
            if (utf8.hasError()) {
                line = QString::fromLatin1(bytes);
                unclean();
            }
        }
        if (start == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        start = next + 1;

        QStringView view(line);
        if (view.endsWith(u'\r'))
            view.chop(1);
        const QStringView trimmed = view.trimmed();
        if (trimmed.isEmpty() || trimmed.front() == u';' || trimmed.front() == u'#')
            continue;
        if (trimmed.front() == u'[') {
            const qsizetype close = trimmed.lastIndexOf(u']');
            if (close > 0) {
                section = trimmed.sliced(1, close - 1).trimmed().toString();
                if (close != trimmed.size() - 1)
                    unclean();
                continue;
            }
        }
        const qsizetype eq = separatorIndex(view);
        const QString key = eq < 0 ? QString() : unescapeKey(view.first(eq).trimmed());
        if (key.isEmpty()) {
            unclean();
            continue;
        }
        Section& entries = reading.document[section];
        if (entries.contains(key))
            unclean();
        entries.insert(key, unescapeValue(view.sliced(eq + 1)));
    }
    return reading;
}

QByteArray serialize(const Document& document)
{
    QString out = QStringLiteral("; Vantrel settings. Each value is the text after '=', taken as it stands;\n"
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
