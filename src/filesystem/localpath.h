// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// File names on Linux are bytes, not text. A name that is valid UTF-8 reads as
// its text; each byte of a name that is not stands for itself as one of the
// code units U+DC80 .. U+DCFF, which no valid UTF-8 ever decodes to, so every
// name read from the disk names the same file again when it is written back.
namespace LocalPath
{
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& path);

// The file: URL of an absolute path, its bytes percent-encoded as they are.
QUrl toUrl(const QString& path);
// The path a file: URL names on this machine, cleaned (no "." or "..", no
// trailing separator): its percent-encoded bytes read as every name read from
// the disk is, so "caf%E9" names the folder whose name is the bytes "caf\xE9".
// Empty when the URL names no absolute local path (another scheme, another
// host, a relative path, a NUL byte that would cut the name short).
QString fromUrl(const QUrl& url);
} // namespace LocalPath
