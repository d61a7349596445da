// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The text form of the settings file: "[Section]" lines followed by "Key=Value"
// lines, UTF-8. It is meant to be readable and editable by a person:
//  - a value is everything after the first '=' of its line, spaces and commas
//    included, with no quoting; only "\\", "\n", "\r" and "\0" are escapes
//    (a backslash before any other character stands for itself);
//  - keys and section names are trimmed; a key may contain spaces;
//  - lines starting with ';' or '#' are comments; CRLF line ends and a UTF-8
//    byte-order mark are accepted; a line without '=' is ignored;
//  - the last of two equal keys in a section wins;
//  - each line is decoded on its own: a line that is valid UTF-8 is read as
//    UTF-8, any other line as Latin-1; a file that starts with a UTF-16
//    byte-order mark is read as UTF-16;
//  - writing the file keeps every key and value, but not comment lines.
// Any value round-trips exactly through serialize() and parse().
namespace IniCodec
{
using Section = QMap<QString, QString>;
using Document = QMap<QString, Section>;

struct Reading
{
    Document document;
    // Every line was understood and written in UTF-8, and no key came twice: a
    // file that serialize() gives back with nothing lost but its comments.
    bool clean = true;
};

Reading read(const QByteArray& text);
inline Document parse(const QByteArray& text) { return read(text).document; }
QByteArray serialize(const Document& document);

QString escapeValue(const QString& value);
QString unescapeValue(QStringView text);
} // namespace IniCodec
