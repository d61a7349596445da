// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inicodec.h"
#include "settings/inisettingsstore.h"
#include "settings/keylayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

// Faults under the settings store, each made for real (fault injection with
// strace, a full file system, a file another writer is half-way through, a
// FIFO or a device in the file's place, a kill), while a helper program does
// what the main window and its dialogs do with the settings. Afterwards the file
// must hold exactly what the table says, byte for byte.
namespace
{
enum class Stand
{
    File,       // the settings file, or nothing when the table gives no bytes
    Fifo,       // a FIFO in the file's place
    Device,     // the file a symlink to a character device
    LockFolder, // a folder where the lock file goes
    FullDisk,   // the file on a file system with no room left
};

IniCodec::Document fullDocument()
{
    IniCodec::Document d;
    const QStringList captions = {
        QStringLiteral("Работа"), QStringLiteral("Music, Films"), QStringLiteral("  Spaced  "), QStringLiteral("Café"),
        QStringLiteral("&Five"),  QStringLiteral("Six"),          QStringLiteral("Seven"),      QStringLiteral("Eight"),
        QStringLiteral("Nine"),   QStringLiteral("Ten")};
    for (int m = 1; m <= 10; ++m)
        d[QStringLiteral("Data")][KeyLayout::menuCaptionKey(m)] = captions.at(m - 1);
    d[QStringLiteral("Data")][KeyLayout::formStateKey()] = QStringLiteral("1");
    for (int b = 0; b < 8; ++b) {
        d[KeyLayout::presetSection(1)][KeyLayout::captionKey(1, b)] = QStringLiteral("Папка %1").arg(b);
        d[KeyLayout::presetSection(1)][KeyLayout::pathKey(1, b)] = QStringLiteral("/home/ана/папка %1").arg(b);
    }
    return d;
}

IniCodec::Document with(IniCodec::Document d, const QString& section, const QString& key, const QString& value)
{
    d[section][key] = value;
    return d;
}

QByteArray bytesOf(const IniCodec::Document& d) { return IniCodec::serialize(d); }

// The settings as a person might have written them by hand: no header, CRLF ends.
QByteArray handWritten(const IniCodec::Document& d)
{
    QByteArray out;
    for (auto section = d.cbegin(); section != d.cend(); ++section) {
        out += '[' + section.key().toUtf8() + "]\r\n";
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            out += entry.key().toUtf8() + '=' + entry.value().toUtf8() + "\r\n";
    }
    return out;
}

QByteArray utf16(const QByteArray& utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

// The store's temporary files in folder: hidden, with the store's marker.
QStringList temporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".Vantrel.ini*.vantrel-tmp-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// The processes strace's log (-o) says were stopped, one for each stop, in order.
QList<pid_t> stopsIn(const QString& log)
{
    QList<pid_t> stopped;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return stopped;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.endsWith("--- stopped by SIGSTOP ---"))
            stopped.append(pid_t(line.left(line.indexOf(' ')).toInt()));
    return stopped;
}

bool putFile(const QString& path, const QByteArray& bytes, std::time_t modified = 0)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    const utimbuf times{modified, modified};
    return modified == 0 || ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

struct Outcome
{
    QByteArray stderrText;
    qint64 elapsedMs = 0;
};

// Runs the store script in a fresh configuration folder under root, with the
// fault put in place first. Returns once it has ended.
Outcome runScript(const QString& root, Stand stand, const QStringList& fault, const QStringList& script,
                  const QString& resultFolder)
{
    QStringList command = {qEnvironmentVariable("STORE_SCRIPT"), root};
    command += script;
    if (!fault.isEmpty())
        command = QStringList{QStringLiteral("strace"), QStringLiteral("-qq"), QStringLiteral("-f"),
                              QStringLiteral("-o"), QStringLiteral("/dev/null")} +
                  fault + QStringList{QStringLiteral("--")} + command;
    if (stand == Stand::FullDisk) {
        // A file system of its own, in a mount namespace of its own, filled up
        // but for one page: room for the lock file, none for a new settings file.
        static const char* fill = R"(set -e
root=$1; before=$2; after=$3; shift 3
mount -t tmpfs -o size=64k vantrel-full "$root"
mkdir "$root/Vantrel"
cp "$before" "$root/Vantrel/Vantrel.ini"
head -c 4096 /dev/zero > "$root/room"
cat /dev/zero > "$root/filler" 2>/dev/null || true
rm "$root/room"
set +e
"$@"; status=$?
cp -a "$root/Vantrel/." "$after/"
exit $status)";
        command = QStringList{QStringLiteral("unshare"),
                              QStringLiteral("-m"),
                              QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              QString::fromLatin1(fill),
                              QStringLiteral("sh"),
                              root,
                              resultFolder + QStringLiteral(".before"),
                              resultFolder} +
                  command;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished(5000);
    return {process.readAllStandardError(), timer.elapsed()};
}
} // namespace

Q_DECLARE_METATYPE(Stand)

class TestStoreFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void faultLeavesTheFileWhole_data();
    void faultLeavesTheFileWhole();
    void folderIsFlushedAfterTheRename();
    void fileChangingWhileSavedIsReadUntilItSettles_data();
    void fileChangingWhileSavedIsReadUntilItSettles();
    void staleTemporaryFilesGoAtStart_data();
    void staleTemporaryFilesGoAtStart();
    void readOnlyFileIsLeftAlone();
};

void TestStoreFaults::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty(),
             "strace is missing: scripts/deps.sh test installs it");
}

void TestStoreFaults::faultLeavesTheFileWhole_data()
{
    QTest::addColumn<QByteArray>("before");  // the file's bytes before; none: no file
    QTest::addColumn<Stand>("stand");        // what stands at the file's path or beside it
    QTest::addColumn<QStringList>("fault");  // strace's arguments; %f is the file's path
    QTest::addColumn<QStringList>("script"); // what the program does meanwhile
    QTest::addColumn<QByteArray>("after");   // the file's bytes afterwards
    QTest::addColumn<QByteArray>("backup");  // Vantrel.ini.bak afterwards; none: no such file
    QTest::addColumn<QString>("message");    // what standard error must say
    QTest::addColumn<int>("withinMs");       // how long it may all take

    const IniCodec::Document full = fullDocument();
    const QByteArray fullBytes = bytesOf(full);
    const IniCodec::Document renamed =
        with(full, QStringLiteral("Data"), QStringLiteral("Menu 02"), QStringLiteral("Новое"));
    const QStringList renameAndClose = {QStringLiteral("start"), QStringLiteral("caption"), QStringLiteral("2"),
                                        QStringLiteral("Новое"), QStringLiteral("close")};
    const QStringList eio = {QStringLiteral("-P"), QStringLiteral("%f"), QStringLiteral("-e"),
                             QStringLiteral("trace=read")};
    const QByteArray none;
    constexpr int Quick = 10000;

    QTest::newRow("1: one read error at start")
        << fullBytes << Stand::File
        << eio + QStringList{QStringLiteral("-e"), QStringLiteral("inject=read:error=EIO:when=1")} << renameAndClose
        << bytesOf(renamed) << none << QString() << Quick;
    QTest::newRow("1: the file never reads")
        << fullBytes << Stand::File << eio + QStringList{QStringLiteral("-e"), QStringLiteral("inject=read:error=EIO")}
        << renameAndClose << fullBytes << none << QStringLiteral("Input/output error") << Quick;

    const QByteArray latin1Comment = "; caf\xE9 au lait\n" + fullBytes;
    QTest::newRow("2: a comment not in UTF-8") << latin1Comment << Stand::File << QStringList() << renameAndClose
                                               << bytesOf(renamed) << latin1Comment << QString() << Quick;
    const QByteArray latin1Value = fullBytes + "[Menu 02]\nButton2a Path=/home/caf\xE9\n";
    QTest::newRow("2: one value in Latin-1")
        << latin1Value << Stand::File << QStringList() << renameAndClose
        << bytesOf(with(renamed, KeyLayout::presetSection(2), KeyLayout::pathKey(2, 0), QStringLiteral("/home/café")))
        << latin1Value << QString() << Quick;

    const QByteArray wide = utf16(handWritten(full));
    QTest::newRow("3: UTF-16 with a byte-order mark")
        << wide << Stand::File << QStringList() << renameAndClose << bytesOf(renamed) << wide << QString() << Quick;
    const QByteArray junk = fullBytes + "this line means nothing to the program\n[Data]\nMenu 05=twice\n";
    QTest::newRow("3: lines the program cannot read")
        << junk << Stand::File << QStringList() << renameAndClose
        << bytesOf(with(renamed, QStringLiteral("Data"), QStringLiteral("Menu 05"), QStringLiteral("twice"))) << junk
        << QString() << Quick;

    // An editor saving in place has truncated the file and written only part of
    // it when the program saves.
    const auto tornAt = [&](qsizetype at) {
        return QStringList{QStringLiteral("start"), QStringLiteral("tear"), QString::number(at)} +
               renameAndClose.mid(1);
    };
    const qsizetype lineEnd = fullBytes.indexOf("[Menu 01]\n") + 10;
    const qsizetype midValue = fullBytes.indexOf("Button1c Path=") + 20;
    QTest::newRow("4: another writer half-way, cut after a line")
        << fullBytes << Stand::File << QStringList() << tornAt(lineEnd) << bytesOf(renamed) << none << QString()
        << Quick;
    // Cut inside a value and left so: nothing tells it from a person who
    // shortened the value, so it is taken as it stands. A writer that is still
    // at work is read again until it is done (fileChangingWhileSavedIsReadUntilItSettles).
    QTest::newRow("4: a file left cut inside a value")
        << fullBytes << Stand::File << QStringList() << tornAt(midValue)
        << bytesOf(with(renamed, KeyLayout::presetSection(1), KeyLayout::pathKey(1, 2), QStringLiteral("/home/")))
        << none << QString() << Quick;

    QTest::newRow("5: killed right after a rename in Add/Modify")
        << fullBytes << Stand::File << QStringList()
        << QStringList{QStringLiteral("start"), QStringLiteral("modify"), QStringLiteral("3"), QStringLiteral("Третье"),
                       QStringLiteral("kill")}
        << bytesOf(with(full, QStringLiteral("Data"), QStringLiteral("Menu 03"), QStringLiteral("Третье"))) << none
        << QString() << Quick;

    IniCodec::Document replaced =
        with(full, QStringLiteral("Data"), QStringLiteral("Menu 01"), QStringLiteral("Fresh"));
    for (QString& value : replaced[KeyLayout::presetSection(1)])
        value.clear();
    // Killed right after Replace if no second rename came: its caption is saved too.
    QTest::newRow("6: Replace killed at its second rename")
        << fullBytes << Stand::File
        << QStringList{QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2"), QStringLiteral("-e"),
                       QStringLiteral("inject=rename,renameat,renameat2:signal=KILL:when=2")}
        << QStringList{QStringLiteral("start"), QStringLiteral("replace"), QStringLiteral("1"), QStringLiteral("Fresh"),
                       QStringLiteral("kill")}
        << bytesOf(replaced) << none << QString() << Quick;

    QTest::newRow("7: a FIFO in the file's place") << none << Stand::Fifo << QStringList() << renameAndClose << none
                                                   << none << QStringLiteral("not a regular file") << Quick;
    QTest::newRow("7: the file a symlink to a device") << none << Stand::Device << QStringList() << renameAndClose
                                                       << none << none << QStringLiteral("not a regular file") << Quick;

    QTest::newRow("12: a folder at the lock path fails at once")
        << fullBytes << Stand::LockFolder << QStringList() << renameAndClose << fullBytes << none
        << QStringLiteral("lock file") << 2000;

    QByteArray huge = "[Data]\nMenu 01=Big\nMenu 02=";
    huge += QByteArray(17 * 1024 * 1024, 'y') + '\n';
    QTest::newRow("a file over 16 MiB is left alone") << huge << Stand::File << QStringList() << renameAndClose << huge
                                                      << none << QStringLiteral("larger than 16 MiB") << Quick;

    QTest::newRow("a full disk says so") << fullBytes << Stand::FullDisk << QStringList() << renameAndClose << fullBytes
                                         << none << QStringLiteral("No space left on device") << Quick;
}

void TestStoreFaults::faultLeavesTheFileWhole()
{
    QFETCH(QByteArray, before);
    QFETCH(Stand, stand);
    QFETCH(QStringList, fault);
    QFETCH(QStringList, script);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, backup);
    QFETCH(QString, message);
    QFETCH(int, withinMs);
    if ((stand == Stand::Device || stand == Stand::FullDisk) && ::geteuid() != 0)
        QSKIP("making a device or a file system of its own needs root");

    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("config"));
    const IniSettingsStore layout(root);
    const QString file = layout.filePath(KeyLayout::application());
    const QString folder = QFileInfo(file).path();
    QVERIFY(QDir().mkpath(folder));
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QString resultFolder = folder;
    switch (stand) {
    case Stand::File:
        if (!before.isNull())
            QVERIFY(put(file, before));
        break;
    case Stand::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        break;
    case Stand::Device:
        if (::mknod(QFile::encodeName(folder + QStringLiteral("/null")).constData(), S_IFCHR | 0666, makedev(1, 3)) !=
            0)
            QSKIP("this machine lets no one make a device node");
        QVERIFY(QFile::link(QStringLiteral("null"), file));
        break;
    case Stand::LockFolder:
        QVERIFY(put(file, before));
        QVERIFY(QDir().mkpath(file + QStringLiteral(".lock")));
        break;
    case Stand::FullDisk:
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("-m"), QStringLiteral("mount"), QStringLiteral("-t"),
                               QStringLiteral("tmpfs"), QStringLiteral("none"), folder}) != 0)
            QSKIP("this machine gives no private mount namespace");
        QVERIFY(QDir().rmdir(folder));
        resultFolder = tmp.filePath(QStringLiteral("after"));
        QVERIFY(QDir().mkpath(resultFolder));
        QVERIFY(put(resultFolder + QStringLiteral(".before"), before));
        break;
    }

    const QStringList faultArgs = QStringList(fault).replaceInStrings(QStringLiteral("%f"), file);
    const Outcome outcome = runScript(root, stand, faultArgs, script, resultFolder);
    const QString result = resultFolder + QStringLiteral("/Vantrel.ini");

    struct stat st;
    switch (stand) {
    case Stand::Fifo:
        QVERIFY(::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        break;
    case Stand::Device:
        QVERIFY(QFileInfo(file).isSymLink());
        QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0 && S_ISCHR(st.st_mode));
        break;
    default: {
        QFile f(result);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(result));
        const QByteArray onDisk = f.readAll();
        if (onDisk != after) // a short message: the bytes may be megabytes
            QFAIL(qPrintable(QStringLiteral("the file holds other bytes (%1 instead of %2):\n%3")
                                 .arg(onDisk.size())
                                 .arg(after.size())
                                 .arg(QString::fromUtf8(onDisk.left(2000)))));
    }
    }
    const QString bak = IniSettingsStore::backupPath(result);
    if (backup.isNull()) {
        QVERIFY2(!QFileInfo::exists(bak), "a backup where none was needed");
    } else {
        QFile b(bak);
        QVERIFY2(b.open(QIODevice::ReadOnly), "no backup of the file");
        QCOMPARE(b.readAll(), backup);
    }
    QCOMPARE(temporaryFiles(resultFolder), QStringList());
    if (!message.isEmpty())
        QVERIFY2(outcome.stderrText.contains(message.toUtf8()), outcome.stderrText.constData());
    QVERIFY2(outcome.elapsedMs <= withinMs, qPrintable(QStringLiteral("took %1 ms").arg(outcome.elapsedMs)));
}

void TestStoreFaults::folderIsFlushedAfterTheRename()
{
    // Without flushing the folder, a power cut can undo a rename that has returned.
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("config"));
    const QString log = tmp.filePath(QStringLiteral("trace"));
    const QStringList strace = {QStringLiteral("-y"), QStringLiteral("-e"),
                                QStringLiteral("trace=rename,renameat,renameat2,fsync"), QStringLiteral("-o"), log};
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("strace"), strace + QStringList{qEnvironmentVariable("STORE_SCRIPT"), root,
                                                                 QStringLiteral("start"), QStringLiteral("close")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(f.readAll());
    const QString folder = QDir(root).filePath(QStringLiteral("Vantrel"));
    const qsizetype renamed = trace.indexOf(QRegularExpression(
        QStringLiteral("rename[a-z0-9]*\\(.*\"%1\"\\) = 0").arg(QRegularExpression::escape(folder + "/Vantrel.ini"))));
    QVERIFY2(renamed >= 0, qPrintable(trace));
    const qsizetype flushed = trace.indexOf(
        QRegularExpression(QStringLiteral("fsync\\(\\d+<%1>\\) = 0").arg(QRegularExpression::escape(folder))), renamed);
    QVERIFY2(flushed > renamed, qPrintable(trace));
}

void TestStoreFaults::fileChangingWhileSavedIsReadUntilItSettles_data()
{
    QTest::addColumn<QList<QByteArray>>("writes"); // the other writer's, the first over the file's old bytes
    QTest::addColumn<bool>("endless");             // then one byte more at every read, for ever
    QTest::addColumn<QByteArray>("after");         // the file afterwards; none: what the other writer wrote
    QTest::addColumn<QString>("message");          // what standard error must say

    const auto lastPath = [](const QString& value) {
        return with(fullDocument(), KeyLayout::presetSection(10), KeyLayout::pathKey(10, 7), value);
    };
    const auto renamed = [](const IniCodec::Document& d) {
        return bytesOf(with(d, QStringLiteral("Data"), QStringLiteral("Menu 02"), QStringLiteral("Новое")));
    };
    const auto unended = [](QByteArray bytes) {
        bytes.chop(1);
        return bytes;
    };

    // An editor saving in place, its last line cut at the program's first reads.
    const QByteArray edited = bytesOf(lastPath(QStringLiteral("/srv/pictures")));
    const qsizetype cut = edited.lastIndexOf("/srv/pi") + 7;
    QTest::newRow("an editor half-way, done at a later read")
        << QList<QByteArray>{edited.first(cut), edited.sliced(cut, 3), edited.sliced(cut + 3)} << false
        << renamed(lastPath(QStringLiteral("/srv/pictures"))) << QString();
    // A person's edit, with no line end after it: a file that stays so is meant.
    QTest::newRow("the last value shortened")
        << QList<QByteArray>{unended(bytesOf(lastPath(QStringLiteral("/srv/photo"))))} << false
        << renamed(lastPath(QStringLiteral("/srv/photo"))) << QString();
    QTest::newRow("the last value cleared") << QList<QByteArray>{unended(bytesOf(lastPath(QString())))} << false
                                            << renamed(lastPath(QString())) << QString();
    QTest::newRow("a file that never settles is left alone")
        << QList<QByteArray>{edited.first(cut)} << true << QByteArray() << QStringLiteral("kept changing");
}

void TestStoreFaults::fileChangingWhileSavedIsReadUntilItSettles()
{
    // Another program rewrites the file in place while the program saves. From
    // the save's second read of the file on, strace stops the program at each
    // read while the other writer goes on, so each read sees a further stage of
    // that writer's work.
    QFETCH(QList<QByteArray>, writes);
    QFETCH(bool, endless);
    QFETCH(QByteArray, after);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("config"));
    const QString file = IniSettingsStore(root).filePath(KeyLayout::application());
    const QString log = tmp.filePath(QStringLiteral("trace"));
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(putFile(file, bytesOf(with(fullDocument(), KeyLayout::presetSection(10), KeyLayout::pathKey(10, 7),
                                       QStringLiteral("/srv/photos")))));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("strace"),
                  {QStringLiteral("-qq"), QStringLiteral("-f"), QStringLiteral("-o"), log, QStringLiteral("-P"), file,
                   QStringLiteral("-e"), QStringLiteral("trace=openat"), QStringLiteral("-e"),
                   QStringLiteral("inject=openat:signal=SIGSTOP:when=3+"), QStringLiteral("--"),
                   qEnvironmentVariable("STORE_SCRIPT"), root, QStringLiteral("start"), QStringLiteral("caption"),
                   QStringLiteral("2"), QStringLiteral("Новое"), QStringLiteral("pause"), QStringLiteral("close")});
    QList<pid_t> held;
    // A failed check must not leave the program stopped for good.
    auto release = qScopeGuard([&] {
        for (const pid_t pid : held)
            ::kill(pid, SIGKILL);
    });
    QVERIFY(QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(process.readLine(), QByteArray("paused\n"));

    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    QByteArray written;
    const auto write = [&](const QByteArray& bytes) {
        written += bytes;
        return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    };
    QVERIFY(write(writes.first()));
    qsizetype next = 1;
    process.write("go\n");
    for (;;) {
        QVERIFY(QTest::qWaitFor(
            [&] { return stopsIn(log).size() > held.size() || process.state() == QProcess::NotRunning; }, 30000));
        const QList<pid_t> stops = stopsIn(log);
        if (stops.size() == held.size())
            break; // the program has ended
        held.append(stops.at(held.size()));
        if (next < writes.size())
            QVERIFY(write(writes.at(next++)));
        else if (endless)
            QVERIFY(write("x"));
        QCOMPARE(::kill(held.last(), SIGCONT), 0);
    }
    release.dismiss(); // it has ended
    // A writer the program did not wait for finishes its own save all the same.
    while (next < writes.size())
        QVERIFY(write(writes.at(next++)));
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray onDisk = f.readAll();
    const QByteArray expected = after.isNull() ? written : after;
    const auto lastValue = [](const QByteArray& bytes) {
        return IniCodec::parse(bytes).value(KeyLayout::presetSection(10)).value(KeyLayout::pathKey(10, 7));
    };
    QCOMPARE(lastValue(onDisk), lastValue(expected));
    QCOMPARE(onDisk, expected);
    QCOMPARE(temporaryFiles(QFileInfo(file).path()), QStringList());
    const QByteArray errors = process.readAllStandardError();
    if (message.isEmpty())
        QVERIFY2(!errors.contains("Vantrel:"), errors.constData());
    else
        QVERIFY2(errors.contains(message.toUtf8()), errors.constData());
}

void TestStoreFaults::staleTemporaryFilesGoAtStart_data()
{
    QTest::addColumn<bool>("linked"); // Vantrel.ini a symlink into a dotfiles folder
    QTest::newRow("in the configuration folder") << false;
    QTest::newRow("in the folder a symlinked file points to") << true;
}

void TestStoreFaults::staleTemporaryFilesGoAtStart()
{
    // What a killed save leaves is removed at the next start once it is old and
    // its writer is gone; nothing else is, whatever its name.
    QFETCH(bool, linked);
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("config"));
    const QString folder = root + QStringLiteral("/Vantrel");
    const QString home = linked ? tmp.filePath(QStringLiteral("dotfiles")) : folder;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(putFile(home + QStringLiteral("/Vantrel.ini"), "[Data]\nMenu 01=Kept\n"));
    if (linked)
        QVERIFY(QFile::link(home + QStringLiteral("/Vantrel.ini"), folder + QStringLiteral("/Vantrel.ini")));

    // A save killed just before its rename, for real.
    const QStringList before = filesIn(home);
    runScript(root, Stand::File,
              {QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2"), QStringLiteral("-e"),
               QStringLiteral("inject=rename,renameat,renameat2:signal=KILL:when=1")},
              {QStringLiteral("start"), QStringLiteral("caption"), QStringLiteral("1"), QStringLiteral("Lost"),
               QStringLiteral("close")},
              folder);
    QStringList killed = filesIn(home);
    for (const QString& name : before + QStringList{QStringLiteral("Vantrel.ini.lock")})
        killed.removeOne(name);
    QCOMPARE(killed.size(), 1);
    QCOMPARE(temporaryFiles(home), killed);

    const std::time_t dayAgo = std::time(nullptr) - 86400;
    const utimbuf old{dayAgo, dayAgo};
    QCOMPARE(::utime(QFile::encodeName(home + u'/' + killed.first()).constData(), &old), 0);

    const QString dead = QString::number(endedProcess());
    const QString alive = QString::number(QCoreApplication::applicationPid());
    QVERIFY(dead != QStringLiteral("0"));
    // A person's files beside the settings, all a day old: they stay.
    const QStringList theirs = {QStringLiteral("Vantrel.ini.backup"), QStringLiteral("Vantrel.ini.before"),
                                QStringLiteral("Vantrel.ini.2024v1"), QStringLiteral("Vantrel.ini.Ab12Cd"),
                                QStringLiteral("Vantrel.ini.bak"),    QStringLiteral(".Vantrel.ini.vantrel-tmp-copy"),
                                QStringLiteral("Other.ini.Ab12Cd")};
    for (const QString& name : theirs)
        QVERIFY(putFile(home + u'/' + name, "mine\n", dayAgo));
    // The store's own, left by a save whose writer still runs, or that ended
    // only a minute ago (its writer may be in another process id namespace):
    // they stay too.
    const QStringList unfinished = {QStringLiteral(".Vantrel.ini.vantrel-tmp-%1-0123456789ab").arg(alive),
                                    QStringLiteral(".Vantrel.ini.vantrel-tmp-%1-00000000cafe").arg(dead)};
    QVERIFY(putFile(home + u'/' + unfinished.at(0), "half\n", dayAgo));
    QVERIFY(putFile(home + u'/' + unfinished.at(1), "half\n", std::time(nullptr) - 60));
    if (::geteuid() == 0) {
        const QString otherUser = QStringLiteral(".Vantrel.ini.vantrel-tmp-%1-0000000000ff").arg(dead);
        QVERIFY(putFile(home + u'/' + otherUser, "half\n", dayAgo));
        QCOMPARE(::chown(QFile::encodeName(home + u'/' + otherUser).constData(), 12345, 12345), 0);
    }
    // A killed save of the backup's, beside the backup's name: it goes.
    const QString backupLeftover = QStringLiteral(".Vantrel.ini.bak.vantrel-tmp-%1-abcdef012345").arg(dead);
    QVERIFY(putFile(folder + u'/' + backupLeftover, "half\n", dayAgo));

    QStringList expectedHome = filesIn(home);
    QStringList expectedFolder = filesIn(folder);
    for (QStringList* expected : {&expectedHome, &expectedFolder}) {
        expected->removeOne(killed.first());
        expected->removeOne(backupLeftover);
    }

    runScript(root, Stand::File, {}, {QStringLiteral("start")}, folder);
    QCOMPARE(filesIn(home), expectedHome);
    QCOMPARE(filesIn(folder), expectedFolder);
}

void TestStoreFaults::readOnlyFileIsLeftAlone()
{
    // A file its owner made read-only, in a folder they may write: no save
    // replaces it. Root may write anything, so as root the script runs as nobody.
    QTemporaryDir tmp;
    const QString root = tmp.filePath(QStringLiteral("config"));
    const QString file = root + QStringLiteral("/Vantrel/Vantrel.ini");
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray before = "[Data]\nMenu 01=Protected\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    QStringList command = {qEnvironmentVariable("STORE_SCRIPT"),
                           root,
                           QStringLiteral("start"),
                           QStringLiteral("caption"),
                           QStringLiteral("1"),
                           QStringLiteral("Changed"),
                           QStringLiteral("close")};
    if (::geteuid() == 0) {
        QVERIFY(QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) | QFile::ExeOther | QFile::ReadOther));
        for (const QString& path : {root, root + QStringLiteral("/Vantrel"), file})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} +
                  command;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(command.first(), command.mid(1));
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardError().contains("Permission denied"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "tst_storefaults.moc"
