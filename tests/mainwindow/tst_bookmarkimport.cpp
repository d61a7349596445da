// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/bookmarks.h"
#include "filesystem/localpath.h"
#include "folderfixture.h"
#include "settings/keylayout.h"
#include "settings/presetgrid.h"
#include "shared/stall.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The file manager's bookmark files against the presets an import writes, as a
// later launch asks the running window for it. What each file's lines and
// elements say is tests/filesystem/tst_bookmarks.cpp.
class TestBookmarkImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fill_data();
    void fill();
    void sandboxReadsTheHostsFiles_data();
    void sandboxReadsTheHostsFiles();
    void unusualFiles_data();
    void unusualFiles();
    void savesThatFail_data();
    void savesThatFail();
    void folderOnADiskThatDoesNotAnswer();
    void deadBookmarkHoldsBackNoOther();

private:
    QTemporaryDir m_folders; // the folders the bookmarks point at
};

namespace
{
constexpr int Menu = 3;

// "3a=caption|path" for each preset of the menu item that holds something.
QStringList presets(const std::function<QString(int, bool)>& value)
{
    // A preset counts as held with a caption or a path alone, giving "3a=kept|" or
    // "3c=|/only/a/path"; one with neither is left out, so the letters may have gaps.
    QStringList held;
    for (int b = 0; b < Preset::ButtonCount; ++b) {
        const QString caption = value(b, true), path = value(b, false);
        if (!caption.isEmpty() || !path.isEmpty())
            held << QStringLiteral("%1=%2|%3").arg(Preset::suffix(Menu, b), caption, path);
    }
    return held;
}

QStringList presets(PresetGrid& grid)
{
    return presets(
        [&](int b, bool caption) { return caption ? grid.presetCaption(Menu, b) : grid.presetPath(Menu, b); });
}

// What a fresh store (as at the next start) holds for the menu item.
QStringList stored(const TempConfig& config)
{
    return presets([&](int b, bool caption) {
        const QString section = KeyLayout::presetSection(Menu);
        return config.stored(section, caption ? KeyLayout::captionKey(Menu, b) : KeyLayout::pathKey(Menu, b));
    });
}

// A folder whose name is the bytes "caf\xE9", not UTF-8.
const QByteArray Latin1Name("caf\xE9");

// Each element here tries one rule. Music has a title of its own, Docs is hidden and is skipped,
// remote:/ and trash:/ name no local folder, and the last title is empty, so the folder's name
// becomes the caption: "with space". {F} is filled in by Home::put().
const char* const Xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xbel>
<xbel xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
 <bookmark href="file://{F}/Music">
  <title>My Music</title>
  <info><metadata owner="http://www.kde.org"><ID>1/0</ID><isSystemItem>true</isSystemItem></metadata></info>
 </bookmark>
 <bookmark href="file://{F}/Docs">
  <title>Hidden docs</title>
  <info><metadata owner="http://www.kde.org"><IsHidden>true</IsHidden></metadata></info>
 </bookmark>
 <bookmark href="remote:/"><title>Network</title></bookmark>
 <bookmark href="trash:/"><title>Trash</title></bookmark>
 <bookmark href="file://{F}/with%20space"><title></title></bookmark>
</xbel>
)";

// The user's configuration and data folders, private to a test, with its
// bookmark files in them.
struct Home
{
    QTemporaryDir dir;
    QString root; // "{F}" in the files' bytes stands for it

    // Build it before asking Bookmarks for a file name: the names follow the variables set here,
    // which hold for the whole process. They stay set afterwards, pointing at the removed folder
    // until the next Home replaces them.
    explicit Home(QString folders)
        : root(std::move(folders))
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    }

    // Puts bytes at file; null bytes: no file.
    bool put(const QString& file, const QByteArray& bytes) const
    {
        if (bytes.isNull())
            return true;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        // Only a failed write counts, not the length, because putting the root in for {F} changes
        // how many bytes there are. The copy keeps the caller's array as it was.
        return out.open(QIODevice::WriteOnly) && out.write(QByteArray(bytes).replace("{F}", root.toUtf8())) >= 0;
    }

    QStringList place(QStringList list) const
    {
        list.replaceInStrings(QStringLiteral("{F}"), root);
        return list;
    }
};

// Asks the window for an import as a later launch does, and waits for its answer.
bool import(MainWindow& window, BookmarkImport::Result& result)
{
    // Stands for the connection of the launch. It is destroyed on return, and an import whose
    // asker is gone does not answer, so a late answer after a timeout cannot write into the local
    // variable.
    QObject asker;
    std::optional<BookmarkImport::Result> answer;
    window.importBookmarks(Menu, &asker, [&](BookmarkImport::Result r) { answer = std::move(r); });
    if (answer) // never within the call
        return false;
    if (!QTest::qWaitFor([&] { return answer.has_value(); }))
        return false;
    result = *answer;
    return true;
}

// Reads the form presets() writes, with a one-digit menu item: in "3c=|/only/a/path" the c gives
// button 2, the caption is empty and the path is all that follows the bar. It fills the grid in
// memory only.
void setPresets(PresetGrid& grid, const QStringList& held)
{
    for (const QString& preset : held) {
        const int button = preset.at(1).unicode() - u'a';
        grid.setPresetCaption(Menu, button, preset.section(u'=', 1).section(u'|', 0, 0));
        grid.setPresetPath(Menu, button, preset.section(u'|', 1));
    }
}

// Passes the first savesThatWork saves to the real store and fails the rest, as
// a disk that fills up does.
class FillingStore : public SettingsStore
{
public:
    // Holds the inner store by reference, so that store must outlive this one.
    FillingStore(SettingsStore& inner, int savesThatWork)
        : m_inner(inner)
        , m_left(savesThatWork)
    {
    }
    QString read(const QString& application, const QString& section, const QString& key) override
    {
        return m_inner.read(application, section, key);
    }
    bool saveAll(const QString& application, const QList<SettingsWrite>& writes) override
    {
        // Counts calls, not values. With one save allowed, the first call finds 1 and passes, the
        // second finds 0 and fails without reaching the inner store, and the count goes on below
        // zero.
        return m_left-- > 0 && m_inner.saveAll(application, writes);
    }
    bool deleteSection(const QString& application, const QString& section) override
    {
        return m_inner.deleteSection(application, section);
    }

private:
    SettingsStore& m_inner;
    int m_left;
};
} // namespace

// Makes the folders once for the whole class. The names cover what the bookmark rows need: a
// space, a percent sign and a hash that are escaped in URIs, letters outside ASCII, a leading
// dash, and single letters to fill a menu item.
void TestBookmarkImport::initTestCase()
{
    for (const char* name :
         {"Music", "Docs", "with space", "50% #1", "Работа", "-lead", "a", "b", "c", "d", "e", "f", "g", "h", "i"})
        QVERIFY(QDir(m_folders.path()).mkpath(QString::fromUtf8(name)));
    // Reading this name as UTF-8 into a QString would not keep the byte 0xE9, so the folder is
    // made by the system call from the raw bytes.
    QVERIFY(::mkdir((QFile::encodeName(m_folders.path()) + '/' + Latin1Name).constData(), 0700) == 0);
    QFile file(m_folders.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestBookmarkImport::cleanupTestCase()
{
    // QTemporaryDir cannot remove a name that is not UTF-8.
    QCOMPARE(::rmdir((QFile::encodeName(m_folders.path()) + '/' + Latin1Name).constData()), 0);
}

void TestBookmarkImport::fill_data()
{
    QTest::addColumn<QByteArray>("gtk"); // null: no file
    QTest::addColumn<QByteArray>("kde");
    QTest::addColumn<QStringList>("before"); // presets held beforehand, as "3a=caption|path"
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");
    // Empty where the wording does not matter, since every text contains the empty string. {F} is
    // replaced here as in the files and in after.
    QTest::addColumn<QString>("says"); // a part of the messages

    const QByteArray none;
    const QString latin1 = LocalPath::decode(Latin1Name);
    // The label is all that follows the first space, so it may hold spaces itself.
    QTest::newRow("GTK with labels") << QByteArray("file://{F}/Music Tunes and more\nfile://{F}/Docs Papers\n") << none
                                     << QStringList{} << true
                                     << QStringList{"3a=Tunes and more|{F}/Music", "3b=Papers|{F}/Docs"}
                                     << "3b: Papers";
    // Without a label the caption is the folder's name after unescaping: 50%25%20%231 becomes "50%
    // #1", with %25, %20 and %23 giving the percent sign, the space and the hash.
    QTest::newRow("GTK with escapes") << QByteArray(
                                             "file://{F}/with%20space\nfile://{F}/50%25%20%231\n"
                                             "file://{F}/%D0%A0%D0%B0%D0%B1%D0%BE%D1%82%D0%B0\nfile://{F}/-lead\n")
                                      << none << QStringList{} << true
                                      << QStringList{"3a=with space|{F}/with space", "3b=50% #1|{F}/50% #1",
                                                     "3c=Работа|{F}/Работа", "3d=-lead|{F}/-lead"}
                                      << "";
    // The same folder stands in both files as caf%E9 and comes in once, from the GTK file; the KDE
    // file then adds Music alone, its Docs being hidden.
    QTest::newRow("a folder whose name is not UTF-8")
        << QByteArray("file://{F}/caf%E9\n") << QByteArray(Xbel).replace("with%20space", "caf%E9") << QStringList{}
        << true << QStringList{QStringLiteral("3a=%1|{F}/%1").arg(latin1), "3b=My Music|{F}/Music"}
        << QStringLiteral("3a: %1 ({F}/%1)").arg(latin1);
    QTest::newRow("GTK: a file and a gone folder skipped")
        << QByteArray("file://{F}/file.txt Text\nfile://{F}/gone Gone\nfile://{F}/Music\n") << none << QStringList{}
        << true << QStringList{"3a=Music|{F}/Music"} << "";
    // Docs/ with its slash is the same folder as Docs, and the first label stays. From the KDE
    // file only "with space" is new, as Music came from the GTK file under its folder name.
    QTest::newRow("both files, each folder once, GTK first")
        << QByteArray("file://{F}/Docs Papers\nfile://{F}/Music\nfile://{F}/Docs/ Again\n") << QByteArray(Xbel)
        << QStringList{} << true
        << QStringList{"3a=Papers|{F}/Docs", "3b=Music|{F}/Music", "3c=with space|{F}/with space"} << "";
    // A caption or a path alone is enough to hold a preset, so a goes to 3b, b to 3d and c to 3e.
    QTest::newRow("presets that hold something are kept")
        << QByteArray("file://{F}/a\nfile://{F}/b\nfile://{F}/c\n") << none
        << QStringList{"3a=kept|", "3c=|/only/a/path"} << true
        << QStringList{"3a=kept|", "3b=a|{F}/a", "3c=|/only/a/path", "3d=b|{F}/b", "3e=c|{F}/c"} << "";
    // Six presets are held, so a and b take 3g and 3h, and c, d and e are left over. The import
    // still counts as ok.
    QTest::newRow("what does not fit is listed")
        << QByteArray("file://{F}/a\nfile://{F}/b\nfile://{F}/c\nfile://{F}/d\nfile://{F}/e\n") << none
        << QStringList{"3a=1|/1", "3b=2|/2", "3c=3|/3", "3d=4|/4", "3e=5|/5", "3f=6|/6"} << true
        << QStringList{"3a=1|/1", "3b=2|/2", "3c=3|/3", "3d=4|/4", "3e=5|/5", "3f=6|/6", "3g=a|{F}/a", "3h=b|{F}/b"}
        << "did not fit into menu item 3: e ({F}/e)";
    QTest::newRow("a full menu item takes nothing")
        << QByteArray("file://{F}/a\n") << none
        << QStringList{"3a=1|/1", "3b=2|/2", "3c=3|/3", "3d=4|/4", "3e=5|/5", "3f=6|/6", "3g=7|/7", "3h=8|/8"} << true
        << QStringList{"3a=1|/1", "3b=2|/2", "3c=3|/3", "3d=4|/4", "3e=5|/5", "3f=6|/6", "3g=7|/7", "3h=8|/8"}
        << "has no empty preset";
    // Nothing to import is not a failure, unlike no bookmark file at all in the last row.
    QTest::newRow("only remote bookmarks") << QByteArray("sftp://host/x X\n") << none << QStringList{} << true
                                           << QStringList{} << "no bookmark names a local folder";
    // Both files have to parse before a preset is written: the cut-off KDE file keeps a from the
    // good GTK file out as well.
    QTest::newRow("malformed KDE places change nothing")
        << QByteArray("file://{F}/a\n") << QByteArray("<xbel><bookmark href=\"file://{F}/b\">") << QStringList{}
        << false << QStringList{} << "cannot understand";
    QTest::newRow("not XBEL at all") << none << QByteArray("<html></html>") << QStringList{} << false << QStringList{}
                                     << "it is not an XBEL file";
    QTest::newRow("malformed GTK bookmarks change nothing")
        << QByteArray("file://{F}/a\nthis is no bookmark\n") << none << QStringList{"3a=kept|/k"} << false
        << QStringList{"3a=kept|/k"} << "line 2 is not \"URI [label]\"";
    QTest::newRow("no bookmark file") << none << none << QStringList{} << false << QStringList{} << "neither";
}

// In a Flatpak sandbox the file managers' bookmarks are in the host's folders,
// which the sandbox names apart from its own; a relative name is no folder.
void TestBookmarkImport::sandboxReadsTheHostsFiles_data()
{
    QTest::addColumn<QString>("hostConfig");
    QTest::addColumn<QString>("hostData");
    QTest::addColumn<QString>("gtk");
    QTest::addColumn<QString>("kde");
    QTest::newRow("no sandbox") << QString() << QString() << "config/gtk-3.0/bookmarks"
                                << "data/user-places.xbel";
    // The expected names are relative to the private folder that {H} stands for. The slash at the
    // end of the data folder must not double in the result.
    QTest::newRow("sandbox") << "{H}/host/config"
                             << "{H}/host/data/"
                             << "host/config/gtk-3.0/bookmarks"
                             << "host/data/user-places.xbel";
    QTest::newRow("relative") << "host/config"
                              << ""
                              << "config/gtk-3.0/bookmarks"
                              << "data/user-places.xbel";
}

void TestBookmarkImport::sandboxReadsTheHostsFiles()
{
    QFETCH(QString, hostConfig);
    QFETCH(QString, hostData);
    QFETCH(QString, gtk);
    QFETCH(QString, kde);
    Home home(m_folders.path());
    const auto hostFolder = [&](const char* variable, QString folder) {
        // A null name unsets the variable, so the first row runs as outside a sandbox.
        if (folder.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, folder.replace(QStringLiteral("{H}"), home.dir.path()).toUtf8());
    };
    hostFolder("HOST_XDG_CONFIG_HOME", hostConfig);
    hostFolder("HOST_XDG_DATA_HOME", hostData);
    // Meant for these rows only: left behind, the variables would lead gtkFile() in later tests to
    // a folder that is gone. The guard also runs when a check below returns early.
    const auto unset = qScopeGuard([] {
        qunsetenv("HOST_XDG_CONFIG_HOME");
        qunsetenv("HOST_XDG_DATA_HOME");
    });
    QCOMPARE(Bookmarks::gtkFile(), home.dir.filePath(gtk));
    QCOMPARE(Bookmarks::kdeFile(), home.dir.filePath(kde));

    // The import reads them there.
    QVERIFY(home.put(Bookmarks::gtkFile(), "file://{F}/a\n"));
    FolderFixture f;
    f.start();
    BookmarkImport::Result result;
    QVERIFY(import(*f.window, result));
    QVERIFY(result.ok);
    QCOMPARE(presets(f.window->grid()).first(), home.place({QStringLiteral("3a=a|{F}/a")}).first());
}

void TestBookmarkImport::fill()
{
    QFETCH(QByteArray, gtk);
    QFETCH(QByteArray, kde);
    QFETCH(QStringList, before);
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    QFETCH(QString, says);

    Home home(m_folders.path());
    QVERIFY(home.put(Bookmarks::gtkFile(), gtk));
    QVERIFY(home.put(Bookmarks::kdeFile(), kde));
    QCOMPARE(Bookmarks::gtkFile(), home.dir.filePath(QStringLiteral("config/gtk-3.0/bookmarks")));

    FolderFixture f;
    f.start();
    setPresets(f.window->grid(), before);
    // Taken once the window has started, so only a write after this point could make a difference.
    const QByteArray fileBefore = f.config.fileBytes();

    BookmarkImport::Result result;
    QVERIFY(import(*f.window, result));
    const QString messages = result.messages.join(u'\n');
    QCOMPARE(result.ok, ok);
    QVERIFY2(messages.contains(home.place({says}).first()), qPrintable(messages));
    // Checked apart, because an empty says would match even when the import said nothing.
    QVERIFY(!result.messages.isEmpty());

    QCOMPARE(presets(f.window->grid()), home.place(after));
    // The store holds exactly what was filled in (the presets held before were
    // only in memory here, so they are not in the file).
    QStringList written = home.place(after);
    for (const QString& preset : before)
        written.removeOne(preset);
    QCOMPARE(stored(f.config), written);
    // Where nothing was filled in, the file has to be the same byte for byte, not merely hold no
    // preset.
    if (written.isEmpty())
        QCOMPARE(f.config.fileBytes(), fileBefore);
}

namespace
{
enum class Shape
{
    File,          // a regular file of the given bytes
    LinkToFile,    // a symbolic link to one
    Pipe,          // a named pipe that nobody writes to
    LinkToDevZero, // a symbolic link to an endless device
    Folder,        // a folder
};
} // namespace

void TestBookmarkImport::unusualFiles_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<qint64>("size"); // of File: one bookmark, then blank lines up to this size
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("says"); // "{G}" stands for the GTK file

    QTest::newRow("a link to a regular file is read") << int(Shape::LinkToFile) << qint64(0) << true << "3a: a";
    QTest::newRow("a file of 1 MiB is read") << int(Shape::File) << Bookmarks::MaxFileBytes << true << "3a: a";
    QTest::newRow("a larger one is not") << int(Shape::File) << Bookmarks::MaxFileBytes + 1 << false
                                         << "cannot read {G}: it is larger than 1 MiB; nothing was imported";
    // A plain open of a pipe for reading waits for a writer, and none comes here, so the kind of
    // file has to decide.
    QTest::newRow("a pipe") << int(Shape::Pipe) << qint64(0) << false
                            << "cannot read {G}: it is not a regular file; nothing was imported";
    // A link is judged by what it leads to: the one to a regular file is read, this one is
    // refused. Reading it would never reach an end.
    QTest::newRow("a link to /dev/zero") << int(Shape::LinkToDevZero) << qint64(0) << false
                                         << "cannot read {G}: it is not a regular file";
    QTest::newRow("a folder") << int(Shape::Folder) << qint64(0) << false
                              << "cannot read {G}: it is not a regular file";
}

void TestBookmarkImport::unusualFiles()
{
    QFETCH(int, shape);
    QFETCH(qint64, size);
    QFETCH(bool, ok);
    QFETCH(QString, says);

    Home home(m_folders.path());
    const QString gtk = Bookmarks::gtkFile();
    // mkfifo and QFile::link do not make missing folders, as put() does.
    QVERIFY(QDir().mkpath(QFileInfo(gtk).path()));
    QByteArray bytes = "file://" + QFile::encodeName(home.root) + "/a\n";
    // The root is written out above instead of {F}, so the length is final and the newlines fill
    // the file up to size exactly. They are blank lines, which the import passes over.
    if (size > 0)
        bytes.append(QByteArray(size - bytes.size(), '\n'));
    const QString elsewhere = home.dir.filePath(QStringLiteral("elsewhere"));
    switch (Shape(shape)) {
    case Shape::File:
        QVERIFY(home.put(gtk, bytes));
        QCOMPARE(QFileInfo(gtk).size(), size);
        break;
    case Shape::LinkToFile:
        QVERIFY(home.put(elsewhere, bytes));
        QVERIFY(QFile::link(elsewhere, gtk));
        break;
    case Shape::Pipe:
        QCOMPARE(::mkfifo(QFile::encodeName(gtk).constData(), 0600), 0);
        break;
    case Shape::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), gtk));
        break;
    case Shape::Folder:
        QVERIFY(QDir().mkpath(gtk));
        break;
    }

    FolderFixture f;
    f.start();
    BookmarkImport::Result result;
    QVERIFY(import(*f.window, result));
    const QString messages = result.messages.join(u'\n');
    QCOMPARE(result.ok, ok);
    says.replace(QStringLiteral("{G}"), gtk).replace(QStringLiteral("{F}"), home.root);
    QVERIFY2(messages.contains(says), qPrintable(messages));
    QCOMPARE(presets(f.window->grid()), ok ? home.place({"3a=a|{F}/a"}) : QStringList());
}

void TestBookmarkImport::savesThatFail_data()
{
    QTest::addColumn<bool>("underAFile");   // the settings file's folder would be under a regular file
    QTest::addColumn<int>("savesThatWork"); // then the disk is full
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("says");

    // The 8 saves allowed do not matter here, as the store underneath fails by itself. Only the
    // first bookmark is reported with its preset and the reason.
    QTest::newRow("no save reaches the disk")
        << true << 8 << QStringList{}
        << QStringList{"3a: a ({F}/a) was not imported: the settings cannot be saved", "not imported: b ({F}/b)",
                       "not imported: c ({F}/c)"};
    // One preset, caption and path together, takes one save: a is kept and b, the next, meets the
    // full disk.
    QTest::newRow("the disk fills after the first preset")
        << false << 1 << QStringList{"3a=a|{F}/a"}
        << QStringList{"3a: a ({F}/a)", "3b: b ({F}/b) was not imported: the settings cannot be saved",
                       "not imported: c ({F}/c)"};
}

void TestBookmarkImport::savesThatFail()
{
    QFETCH(bool, underAFile);
    QFETCH(int, savesThatWork);
    QFETCH(QStringList, after);
    QFETCH(QStringList, says);

    Home home(m_folders.path());
    QVERIFY(home.put(Bookmarks::gtkFile(), "file://{F}/a\nfile://{F}/b\nfile://{F}/c\n"));
    TempConfig config;
    const QString plainFile = config.dir.filePath(QStringLiteral("plain"));
    QVERIFY(home.put(plainFile, "not a folder"));
    // A folder cannot be made below a regular file, so each save here fails whoever runs the test,
    // even where file permissions would not stop it.
    IniSettingsStore underFile(plainFile + QStringLiteral("/config"));
    FillingStore store(underAFile ? static_cast<SettingsStore&>(underFile) : config.store, savesThatWork);
    FakeDesktop desktop;
    MainWindowUnderTest window(store, desktop);
    window.start();

    BookmarkImport::Result result;
    QVERIFY(import(window, result));
    QVERIFY(!result.ok);
    QCOMPARE(result.messages, home.place(says));
    // What the window shows is what the next start finds.
    QCOMPARE(presets(window.grid()), home.place(after));
    // In the first row config's own file was never the target, so it too must hold no preset.
    QCOMPARE(stored(config), home.place(after));
}

void TestBookmarkImport::folderOnADiskThatDoesNotAnswer()
{
    Home home(m_folders.path());
    QVERIFY(home.put(Bookmarks::gtkFile(), "file://{F}/a\nfile://{F}/b\nfile://{F}/c\n"));
    FolderFixture f;
    f.start();

    // Two launches ask at once; the first gives up (its connection closes) while
    // the disk of {F}/b does not answer.
    Stall stall(QFile::encodeName(m_folders.filePath(QStringLiteral("b"))));
    f.desktop.diskInUse = stall.disk();
    // On the heap, so that it can be deleted halfway like a connection that closes.
    auto* givenUp = new QObject;
    bool givenUpAnswered = false;
    f.window->importBookmarks(Menu, givenUp, [&](const BookmarkImport::Result&) { givenUpAnswered = true; });
    QObject asker;
    std::optional<BookmarkImport::Result> result;
    f.window->importBookmarks(Menu, &asker, [&](BookmarkImport::Result r) { result = std::move(r); });

    // Waits until the job on b is really held, so the checks that follow describe an import under
    // way.
    QTRY_COMPARE(stall.held(), 1);
    // a was known before b, and is kept: the import given up filled it.
    QTRY_COMPARE(presets(f.window->grid()), home.place({"3a=a|{F}/a"}));
    delete givenUp;
    QVERIFY(!result);
    QCOMPARE(stored(f.config), home.place({"3a=a|{F}/a"}));

    // c stays behind b until here, which keeps the presets in the file's order once the disk
    // answers.
    stall.release();
    QTRY_VERIFY(result);
    QVERIFY(!givenUpAnswered);
    QVERIFY(result->ok);
    // In the file's order though b answered last, and once each: a was there.
    QVERIFY(result->messages.contains(home.place({"already in menu item 3: a ({F}/a)"}).first()));
    QCOMPARE(presets(f.window->grid()), home.place({"3a=a|{F}/a", "3b=b|{F}/b", "3c=c|{F}/c"}));
    QCOMPARE(stored(f.config), home.place({"3a=a|{F}/a", "3b=b|{F}/b", "3c=c|{F}/c"}));
    QCOMPARE(stall.held(), 1); // both imports waited for one job on b
}

// A dead mount first in the file: the others are imported and the launch is
// answered, with a line for the one still pending, which comes in when it answers.
void TestBookmarkImport::deadBookmarkHoldsBackNoOther()
{
    Home home(m_folders.path());
    QVERIFY(home.put(Bookmarks::gtkFile(), "file://{F}/b\nfile://{F}/a\nfile://{F}/c\nfile://{F}/Music\n"));
    FolderFixture f;
    f.start();
    Stall stall(QFile::encodeName(m_folders.filePath(QStringLiteral("b"))));
    f.desktop.diskInUse = stall.disk();

    BookmarkImport::Result result;
    // Has to return while the stall still holds, since release() comes later; the wait in import()
    // sets the limit.
    QVERIFY(import(*f.window, result));
    QCOMPARE(stall.held(), 1);
    QVERIFY(result.ok);
    // b stands last and without a preset, though it comes first in the file.
    QCOMPARE(result.messages, home.place({"3a: a ({F}/a)", "3b: c ({F}/c)", "3c: Music ({F}/Music)",
                                          "b ({F}/b) does not answer yet: it is imported when it answers"}));
    const QStringList healthy = home.place({"3a=a|{F}/a", "3b=c|{F}/c", "3c=Music|{F}/Music"});
    QCOMPARE(presets(f.window->grid()), healthy);
    // What came in early is already saved, so a program closed before b answers loses none of it.
    QCOMPARE(stored(f.config), healthy);

    stall.release();
    // b takes the next empty preset, 3d; those already filled are not moved to restore the file's
    // order.
    const QStringList all = healthy + home.place({"3d=b|{F}/b"});
    QTRY_COMPARE(presets(f.window->grid()), all);
    // Needs no wait of its own: by the time the grid shows b, the save has to be done.
    QCOMPARE(stored(f.config), all);
}

QTEST_MAIN(TestBookmarkImport)
#include "tst_bookmarkimport.moc"
