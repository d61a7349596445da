// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/localpath.h"

#include <QDir>

namespace
{
constexpr char16_t EscapeBase = 0xDC00; // a stray byte b reads as U+DC00 + b (b >= 0x80)

// The length of the valid UTF-8 sequence at data[i], or 0 if there is none.
int sequenceLength(const unsigned char* data, qsizetype i, qsizetype size)
{
    const unsigned char lead = data[i];
    int length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = data[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

namespace LocalPath
{
QString decode(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    qsizetype start = 0; // the start of the run of valid UTF-8 not yet copied
    qsizetype i = 0;
    while (i < size) {
        const int length = sequenceLength(data, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + start, i - start);
        out += QChar(char16_t(EscapeBase + data[i]));
        start = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + start, size - start);
    return out;
}

QByteArray encode(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // The low half of a surrogate pair is a letter, not a stray byte.
        if (unit < EscapeBase + 0x80 || unit > EscapeBase + 0xFF || (i > 0 && path.at(i - 1).isHighSurrogate()))
            continue;
        out += QStringView(path).sliced(start, i - start).toUtf8();
        out += char(unit - EscapeBase);
        start = i + 1;
    }
    out += QStringView(path).sliced(start).toUtf8();
    return out;
}

QUrl toUrl(const QString& path)
{
    // The separators and sub-delimiters stay as they are, as QUrl::fromLocalFile
    // leaves them; every other byte that is not plain is percent-encoded, so a
    // name that is not UTF-8 reaches the opener byte for byte.
    return QUrl::fromEncoded("file://" + encode(path).toPercentEncoding("/!$&'()*+,;=:@"), QUrl::StrictMode);
}

QString fromUrl(const QUrl& url)
{
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return {};
    // QUrl::toLocalFile decodes the bytes as UTF-8 and turns those that are not
    // into U+FFFD, which names no file; the encoded form keeps them as they are.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return {};
    return QDir::cleanPath(decode(bytes));
}
} // namespace LocalPath
