// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/localpath.h"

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
};

void TestLocalPath::fromUrl_data()
{
    // The urls are kept as bytes because some rows hold escapes such as %E9 that are no valid
    // UTF-8, so a QString could not state the result expected of them.
    QTest::addColumn<QByteArray>("url");  // as it is written in the file or the drag
    QTest::addColumn<QByteArray>("path"); // the bytes of the path it names; null: none

    QTest::newRow("plain") << QByteArray("file:///tmp/a") << QByteArray("/tmp/a");
    QTest::newRow("the root") << QByteArray("file:///") << QByteArray("/");
    QTest::newRow("escaped space and percent") << QByteArray("file:///tmp/50%25%20off") << QByteArray("/tmp/50% off");
    QTest::newRow("UTF-8") << QByteArray("file:///tmp/%D0%A0%D0%B0") << QByteArray("/tmp/\xD0\xA0\xD0\xB0");
    QTest::newRow("not UTF-8") << QByteArray("file:///tmp/caf%E9/x%FF%FE") << QByteArray("/tmp/caf\xE9/x\xFF\xFE");
    // The path comes back normalised: "/tmp/./a/../b/" loses ".", then "a/..", then the last
    // separator, which leaves "/tmp/b".
    QTest::newRow("dots and a trailing separator") << QByteArray("file:///tmp/./a/../b/") << QByteArray("/tmp/b");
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
    // A null path in the row stands for a refusal. QString compares null and empty as equal, so
    // either one passes here.
    if (path.isNull())
        QCOMPARE(got, QString());
    else
        QCOMPARE(LocalPath::encode(got), path);
}

void TestLocalPath::fromUrlUndoesToUrl_data()
{
    QTest::addColumn<QByteArray>("path");
    // Unescaped, "#" would start a fragment and "?" a query, and "%41" would come back as "A".
    QTest::newRow("signs URLs give a meaning") << QByteArray("/tmp/#1 ?x=%41&y;@:+");
    QTest::newRow("not UTF-8") << QByteArray("/tmp/caf\xE9 \xC3");
    // These three bytes follow the UTF-8 pattern for the surrogate U+DCE9, which valid UTF-8
    // excludes. They must return as the same three bytes, not as the single byte E9.
    QTest::newRow("a lone escape's code unit") << QByteArray("/tmp/\xED\xB3\xA9");
}

void TestLocalPath::fromUrlUndoesToUrl()
{
    QFETCH(QByteArray, path);
    const QString text = LocalPath::decode(path);
    QCOMPARE(LocalPath::encode(LocalPath::fromUrl(LocalPath::toUrl(text))), path);
}

QTEST_GUILESS_MAIN(TestLocalPath)
#include "tst_localpath.moc"
