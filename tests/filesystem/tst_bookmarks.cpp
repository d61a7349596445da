// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/gtkbookmarks.h"
#include "filesystem/kdeplaces.h"
#include "filesystem/localpath.h"

#include <QTest>

// What the file managers' bookmark files say, as bookmarks: GTK's lines and
// KDE's XBEL, with their escapes, labels, the places that are no local folder,
// and the files that cannot be understood. No disk is asked: whether a path is
// a folder is the reading's business (tests/mainwindow/tst_bookmarkimport.cpp).
class TestBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: gtk_data() fills a table, then gtk() runs once for each row of
    // it. The same holds for kde_data() and kde(), so a test and its data slot must be renamed
    // together.
    void gtk_data();
    void gtk();
    void kde_data();
    void kde();
};

namespace
{
// "label|path" for each bookmark, in their order.
QStringList held(const Bookmarks::Found& found)
{
    // Only the bookmarks are flattened here; the error is compared on its own by the callers. No
    // row has a '|' in a label or path, which would blur where one ends and the other begins.
    QStringList list;
    for (const Bookmarks::Bookmark& bookmark : found.bookmarks)
        list << bookmark.label + u'|' + bookmark.path;
    return list;
}

// A folder whose name is the bytes "caf\xE9", not UTF-8, as the program holds it.
const QString Latin1Name = LocalPath::decode("caf\xE9");

// The XML declaration must be the very first thing in the document, so it follows the opening
// parenthesis with no line break. Of the five entries two are kept: isSystemItem does not hide an
// entry as IsHidden does, and the empty title at the end falls back to the folder's name.
const char* const Xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xbel>
<xbel xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
 <bookmark href="file:///f/Music">
  <title>My Music</title>
  <info><metadata owner="http://www.kde.org"><ID>1/0</ID><isSystemItem>true</isSystemItem></metadata></info>
 </bookmark>
 <bookmark href="file:///f/Docs">
  <title>Hidden docs</title>
  <info><metadata owner="http://www.kde.org"><IsHidden>true</IsHidden></metadata></info>
 </bookmark>
 <bookmark href="remote:/"><title>Network</title></bookmark>
 <bookmark href="trash:/"><title>Trash</title></bookmark>
 <bookmark href="file:///f/with%20space"><title></title></bookmark>
</xbel>
)";
} // namespace

void TestBookmarks::gtk_data()
{
    // Column names and types must match the QFETCH lines in gtk(), or the test fails when it runs.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("bookmarks"); // "label|path"
    QTest::addColumn<QString>("error");         // of the file "bookmarks"

    // Spaces inside a label stay, those around it go: "Docs  Papers " gives "Papers".
    QTest::newRow("labels, spaces and all") << QByteArray("file:///f/Music Tunes and more\nfile:///f/Docs  Papers \n")
                                            << QStringList{"Tunes and more|/f/Music", "Papers|/f/Docs"} << QString();
    // The slash that ends "/f/Docs/" is dropped from the path, and the root, having no name, is
    // its own label.
    QTest::newRow("without labels, the folder's name")
        << QByteArray("file:///f/Music\n\nfile:///f/Docs/\nfile:///\n")
        << QStringList{"Music|/f/Music", "Docs|/f/Docs", "/|/"} << QString();
    // Escapes are undone once: "50%25%20%231" becomes "50% #1". Each Cyrillic letter is two
    // escaped bytes, so they have to be joined before they are read as UTF-8.
    QTest::newRow("escapes") << QByteArray("file:///f/with%20space\nfile:///f/50%25%20%231\n"
                                           "file:///f/%D0%A0%D0%B0%D0%B1%D0%BE%D1%82%D0%B0\nfile:///f/-lead\n")
                             << QStringList{"with space|/f/with space", "50% #1|/f/50% #1", "Работа|/f/Работа",
                                            "-lead|/f/-lead"}
                             << QString();
    // The one arg() fills both %1, the label and the end of the path.
    QTest::newRow("a name that is not UTF-8")
        << QByteArray("file:///f/caf%E9\n") << QStringList{QStringLiteral("%1|/f/%1").arg(Latin1Name)} << QString();
    QTest::newRow("remote places, the trash, another host and a relative URL passed over")
        << QByteArray("sftp://host/home/x Remote\ntrash:/// Trash\nsmb://server/share\n"
                      "file://otherhost/f/Music Elsewhere\nfile:Music Relative\nfile:///f/Music\n")
        << QStringList{"Music|/f/Music"} << QString();
    // A file that is not understood gives nothing, not the bookmarks before the bad line.
    QTest::newRow("a line that is no URI, counting blank lines")
        << QByteArray("file:///f/a\n\nthis is no bookmark\n") << QStringList{}
        << QStringLiteral("cannot understand bookmarks: line 3 is not \"URI [label]\"");
    // The stray byte stands raw in the label here; escaped as %E9 in a path, as above, it is
    // accepted.
    QTest::newRow("a line that is not UTF-8") << QByteArray("file:///f/a\nfile:///f/b caf\xE9\n") << QStringList{}
                                              << QStringLiteral("cannot understand bookmarks: line 2 is not \"URI "
                                                                "[label]\"");
    // The length is given because QByteArray would otherwise stop at the NUL, leaving a valid
    // first line. The 20 bytes are 11 for the URI, the NUL, "b", a space, 5 for the label and the
    // newline.
    QTest::newRow("a NUL byte") << QByteArray("file:///f/a\0b Label\n", 20) << QStringList{}
                                << QStringLiteral("cannot understand bookmarks: line 1 is not \"URI [label]\"");
}

void TestBookmarks::gtk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, bookmarks);
    QFETCH(QString, error);
    Bookmarks::Found found;
    // The name passed in is the one the expected messages quote.
    Bookmarks::parseGtk(QStringLiteral("bookmarks"), bytes, found);
    QCOMPARE(held(found), bookmarks);
    QCOMPARE(found.error, error);
}

void TestBookmarks::kde_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("bookmarks"); // "label|path"
    QTest::addColumn<QString>("error");         // of the file "places"; "...": it starts so

    QTest::newRow("hidden, remote and trash entries passed over")
        << QByteArray(Xbel) << QStringList{"My Music|/f/Music", "with space|/f/with space"} << QString();
    // With the nested title ignored, the label falls back to the folder's name, "a".
    QTest::newRow("a title in the metadata is not the bookmark's")
        << QByteArray("<xbel><bookmark href=\"file:///f/a\"><info><metadata><title>Not it</title></metadata></info>"
                      "</bookmark></xbel>")
        << QStringList{"a|/f/a"} << QString();
    QTest::newRow("not well formed") << QByteArray("<xbel><bookmark href=\"file:///f/a\"><title>A</title></bookmark>\n"
                                                   "<bookmark href=\"file:///f/b\">")
                                     << QStringList{} << QStringLiteral("cannot understand places: ...");
    // This is well-formed XML with the wrong root element, so the message differs from the one for
    // broken XML.
    QTest::newRow("not XBEL at all") << QByteArray("<html></html>") << QStringList{}
                                     << QStringLiteral("cannot understand places: it is not an XBEL file");
}

void TestBookmarks::kde()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, bookmarks);
    QFETCH(QString, error);
    Bookmarks::Found found;
    Bookmarks::parseKde(QStringLiteral("places"), bytes, found);
    QCOMPARE(held(found), bookmarks);
    // Between the prefix, which is the expected text less its three dots, and the line number, the
    // wording is left open. Other rows must match exactly, including the empty error of a file
    // that was understood.
    if (error.endsWith(QLatin1String("...")))
        QVERIFY2(found.error.startsWith(error.chopped(3)) && found.error.endsWith(QLatin1String(" at line 2")),
                 qPrintable(found.error));
    else
        QCOMPARE(found.error, error);
}

// No display is needed, as this main creates a QCoreApplication. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
