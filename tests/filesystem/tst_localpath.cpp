// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/localpath.h"

#include <QRegularExpression>
#include <QTest>

// A file: URL, from a drag or a bookmark file, as the path the rest of the
// program reads and writes.
class TestLocalPath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromUrl_data();
    void fromUrl();
    void fromUrlUndoesToUrl_data();
    void fromUrlUndoesToUrl();
    void pathTextKeepsEveryByte_data();
    void pathTextKeepsEveryByte();
};

void TestLocalPath::fromUrl_data()
{
    QTest::addColumn<QByteArray>("url");  // as it is written in the file or the drag
    QTest::addColumn<QByteArray>("path"); // the bytes of the path it names; null: none

    QTest::newRow("plain") << QByteArray("file:///tmp/a") << QByteArray("/tmp/a");
    QTest::newRow("the root") << QByteArray("file:///") << QByteArray("/");
    QTest::newRow("escaped space and percent") << QByteArray("file:///tmp/50%25%20off") << QByteArray("/tmp/50% off");
    QTest::newRow("UTF-8") << QByteArray("file:///tmp/%D0%A0%D0%B0") << QByteArray("/tmp/\xD0\xA0\xD0\xB0");
    // E9 before a slash, FF and FE are bytes no UTF-8 text can hold. The path has to keep those
    // very bytes, since a replacement character would name another file.
    QTest::newRow("not UTF-8") << QByteArray("file:///tmp/caf%E9/x%FF%FE") << QByteArray("/tmp/caf\xE9/x\xFF\xFE");
    QTest::newRow("dots and a trailing separator") << QByteArray("file:///tmp/./a/../b/") << QByteArray("/tmp/b");
    // From here on the path is a null QByteArray, which fromUrl() reads as: no path at all.
    QTest::newRow("another host") << QByteArray("file://elsewhere/tmp/a") << QByteArray();
    QTest::newRow("another scheme") << QByteArray("sftp:///tmp/a") << QByteArray();
    QTest::newRow("relative") << QByteArray("file:tmp/a") << QByteArray();
    QTest::newRow("a NUL byte would name another path") << QByteArray("file:///tmp%00/a") << QByteArray();
}

void TestLocalPath::fromUrl()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, path);
    const QString got = LocalPath::fromUrl(QUrl::fromEncoded(url));
    // The row's null is told apart from an empty array here. A path is compared as bytes, after
    // encode(), so a failure shows the name as the disk has it and not the text standing for it.
    if (path.isNull())
        QCOMPARE(got, QString());
    else
        QCOMPARE(LocalPath::encode(got), path);
}

void TestLocalPath::fromUrlUndoesToUrl_data()
{
    QTest::addColumn<QByteArray>("path");
    // A URL would read # as the start of a fragment, ? as that of a query and %41 as the letter A.
    // Unless toUrl() escapes them, the path comes back cut short or changed.
    QTest::newRow("signs URLs give a meaning") << QByteArray("/tmp/#1 ?x=%41&y;@:+");
    QTest::newRow("not UTF-8") << QByteArray("/tmp/caf\xE9 \xC3");
    // ED B3 A9 is how UTF-8 would write U+DCE9, the code unit that stands for the stray byte E9.
    // Taken as that unit, it would come back as the one byte E9 instead of three.
    QTest::newRow("a lone escape's code unit") << QByteArray("/tmp/\xED\xB3\xA9");
}

void TestLocalPath::fromUrlUndoesToUrl()
{
    QFETCH(QByteArray, path);
    const QString text = LocalPath::decode(path);
    QCOMPARE(LocalPath::encode(LocalPath::fromUrl(LocalPath::toUrl(text))), path);
}

void TestLocalPath::pathTextKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // what the name reads as: "%XX" stands for the stray byte XX
    QTest::newRow("ASCII") << QByteArray("/home/a b") << QStringLiteral("/home/a b");
    QTest::newRow("UTF-8 of every length")
        << QByteArray("/\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80") << QStringLiteral("/ü€\U0001F600");
    QTest::newRow("letter whose low surrogate looks like a stray byte")
        << QByteArray("/\xf0\x90\x82\x80") << QStringLiteral("/\U00010080"); // U+D800 U+DC80
    QTest::newRow("Latin-1") << QByteArray("/caf\xe9") << QStringLiteral("/caf%E9");
    QTest::newRow("stray byte after a four-byte letter")
        << QByteArray("/\xf0\x9f\x98\x80\xe9") << QStringLiteral("/\U0001F600%E9");
    QTest::newRow("sequence cut short at the end") << QByteArray("/\xe2\x82") << QStringLiteral("/%E2%82");
    // C0 AF would be the slash 2F written in two bytes. Each is kept as a stray byte, so no
    // separator appears in the name.
    QTest::newRow("overlong slash") << QByteArray("/\xc0\xaf") << QStringLiteral("/%C0%AF");
    QTest::newRow("encoded surrogate") << QByteArray("/\xed\xa0\x80") << QStringLiteral("/%ED%A0%80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("/\xf4\x90\x80\x80") << QStringLiteral("/%F4%90%80%80");
}

void TestLocalPath::pathTextKeepsEveryByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    static const QRegularExpression stray(QStringLiteral("%([0-9A-F]{2})"));
    QString expected;
    qsizetype last = 0;
    for (auto it = stray.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text since the last match is taken as it is, then the two hex digits become one code
        // unit: %E9 gives DC00 + E9 = DCE9, a low surrogate standing alone.
        expected +=
            text.mid(last, m.capturedStart() - last) + QChar(char16_t(0xDC00 + m.captured(1).toInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    // Without an escape the loop never runs and this takes the whole text.
    expected += text.mid(last);
    const QString decoded = LocalPath::decode(bytes);
    QCOMPARE(decoded, expected);
    QCOMPARE(LocalPath::encode(decoded), bytes);
}

QTEST_GUILESS_MAIN(TestLocalPath)
#include "tst_localpath.moc"
