// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/localpath.h"
#include "look/fonts.h"
#include "shared/folderwait.h"
#include "shared/stall.h"
#include "widgets/drivelist.h"
#include "widgets/folderlist.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Checks a list that shows a folder's ancestors and then its subfolders, and a companion list of
// mounted volumes, against real folders in a temporary tree. initTestCase builds that tree once
// and the tests share it, so its names and their sort order fix the row offsets used below. Moves
// finish asynchronously: a test waits through moveTo or settled, or polls with QTRY_COMPARE,
// before it checks the result. Where the time before an answer matters, a Stall supplies the disk
// and holds reads back until it lets go. One data row needs an unprivileged user, so under root it
// starts this program again as one.
class TestFolderList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs the slots in the order declared. This one compares the complete list, so it has
    // to stay ahead of the test that can leave a folder named locked in the shared tree.
    void listsAncestorsThenSortedSubfolders();
    void unreadableFolderLeavesTheListAsItWas_data();
    void unreadableFolderLeavesTheListAsItWas();
    void activationMovesAndSignals_data();
    void activationMovesAndSignals();
    void activatingTheCurrentFolderChangesNothing();
    void volumeOfTheCurrentFolderStartsThere();
    void nameThatIsNotUtf8IsListedAndOpensAgain();
    void folderThatIsSlowToReadLeavesTheListWorking();
    void startsWhereItCanWhileTheCurrentFolderDoesNotAnswer_data();
    void startsWhereItCanWhileTheCurrentFolderDoesNotAnswer();
    void volumesThatDoNotAnswerAreListedAsSuch();

private:
    static void runAsAnotherUser(const QString& testAndRow);

    // Deletes the tree when the test object is destroyed.
    QTemporaryDir m_tmp;
    QString m_root; // holds alpha, Alpha, Beta, gamma, .hidden, .Config, link -> gamma, file.txt
    // Handed to the lists in tests that need no delay; the stalling tests pass stall.disk()
    // instead.
    const std::shared_ptr<const DiskAccess> m_disk = std::make_shared<const SystemDisk>();
};

void TestFolderList::initTestCase()
{
    Fonts::registerSubstitutions();
    // A failure here in initTestCase keeps the tests from running, so they can rely on the tree
    // being complete.
    QVERIFY(m_tmp.isValid());
    QDir dir(m_tmp.path());
    // Creates root and gamma on the way to inner.
    QVERIFY(dir.mkpath(QStringLiteral("root/gamma/inner")));
    // alpha and Alpha differ only in case, which needs a case-sensitive file system and shows how
    // the sort breaks a tie.
    for (const char* name : {"alpha", "Alpha", "Beta", ".hidden", ".Config"})
        QVERIFY(dir.mkpath(QStringLiteral("root/") + QLatin1String(name)));
    m_root = dir.filePath(QStringLiteral("root"));
    // The link's target comes first and its own path second.
    QVERIFY(QFile::link(m_root + QStringLiteral("/gamma"), m_root + QStringLiteral("/link")));
    QFile file(m_root + QStringLiteral("/file.txt"));
    // A plain file: it must not show up among the subfolders, and it later serves as a target that
    // exists but is no folder.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestFolderList::listsAncestorsThenSortedSubfolders()
{
    FolderList list(m_disk);
    QVERIFY(moveTo(list, m_root + QStringLiteral("/"))); // a trailing slash names the same folder
    QCOMPARE(list.path(), m_root);

    // The ancestors are built from the path itself, whatever its depth. For /tmp/x/root the split
    // gives tmp, x, root, and with "/" in front there are four rows, so the current folder is row
    // 3.
    QStringList expected = m_root.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    expected.prepend(QStringLiteral("/"));
    const int current = int(expected.size()) - 1;
    // Hidden folders can be chosen too: after the visible ones, sorted alike.
    expected << QStringLiteral("Alpha") << QStringLiteral("alpha") << QStringLiteral("Beta") << QStringLiteral("gamma")
             << QStringLiteral("link") << QStringLiteral(".Config") << QStringLiteral(".hidden");
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown << list.entryText(row);
    QCOMPARE(shown, expected);
    // Subfolders start one row below this, so current + 3 is Beta and current + 6 is .Config, the
    // first hidden one.
    QCOMPARE(list.currentFolderRow(), current);
    QCOMPARE(list.entryPath(0), QStringLiteral("/"));
    QCOMPARE(list.entryPath(current - 1), QFileInfo(m_root).path());
    QCOMPARE(list.entryPath(current), m_root);
    QCOMPARE(list.entryPath(current + 3), m_root + QStringLiteral("/Beta"));
    QCOMPARE(list.entryPath(current + 6), m_root + QStringLiteral("/.Config"));
    QCOMPARE(list.currentIndex().row(), current);

    // At the root there are no ancestors above the current folder, so it is row 0. A child's path
    // must come out with one slash, not two.
    QVERIFY(moveTo(list, QStringLiteral("/")));
    QCOMPARE(list.currentFolderRow(), 0);
    QCOMPARE(list.entryPath(1), QStringLiteral("/") + list.entryText(1));
}

void TestFolderList::unreadableFolderLeavesTheListAsItWas_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("vanished") << QStringLiteral("vanished") << false;
    QTest::newRow("a file") << QStringLiteral("file.txt") << false;
    // Neither the target nor its parent exists, unlike the first row, where only the last part is
    // missing.
    QTest::newRow("empty path of a missing child") << QStringLiteral("gamma/missing/deeper") << false;
    QTest::newRow("no permission") << QStringLiteral("locked") << true;
}

void TestFolderList::unreadableFolderLeavesTheListAsItWas()
{
    QFETCH(QString, target);
    QFETCH(bool, needsPermissions);
    // Permission bits do not stop root, so the folder would open and the row would fail. In the
    // second run the effective user is no longer 0, so this branch is not taken again.
    if (needsPermissions && ::geteuid() == 0) {
        // Root reads every folder: the row runs as another user, in a run of its own.
        runAsAnotherUser(QStringLiteral("unreadableFolderLeavesTheListAsItWas:") + QTest::currentDataTag());
        // QSKIP and QVERIFY inside the helper return from the helper alone, so the row has to end
        // here by itself.
        return;
    }
    const QString path = m_root + QLatin1Char('/') + target;
    if (needsPermissions) {
        // The folder stays in the shared tree after this row. It sorts after link, so the offsets
        // of Alpha to link that other tests use still hold.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }

    FolderList list(m_disk);
    QVERIFY(moveTo(list, m_root));
    const int rows = list.count();
    // Created after the successful move, so that move is not counted and the expected count is 0.
    QSignalSpy changed(&list, &FolderList::pathChanged);
    QVERIFY(!moveTo(list, path));
    QCOMPARE(list.path(), m_root);
    QCOMPARE(list.count(), rows);
    QCOMPARE(list.entryText(list.currentFolderRow() + 1), QStringLiteral("Alpha"));
    QCOMPARE(changed.count(), 0);

    // The same through the list itself: an entry whose folder went away meanwhile.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/zz gone")));
    QVERIFY(moveTo(list, m_root));
    changed.clear();
    // "zz gone" sorts last among the visible folders, with .Config and .hidden behind it: with 12
    // rows the hidden ones are 10 and 11, and it is row 9.
    const int last = list.count() - 3; // the two hidden folders come after it
    QCOMPARE(list.entryText(last), QStringLiteral("zz gone"));
    // The list has already read the entry, so the row is still there to activate although its
    // folder is gone.
    QVERIFY(QDir().rmdir(m_root + QStringLiteral("/zz gone")));
    list.activateRow(last);
    // Waits for the attempt to finish; checked earlier, an unchanged path would prove nothing.
    QVERIFY(settled(list));
    QCOMPARE(list.path(), m_root);
    QCOMPARE(changed.count(), 0);
    if (needsPermissions)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs one row of this program as nobody, through setpriv as root may: the row
// passes here only if it passed there.
void TestFolderList::runAsAnotherUser(const QString& testAndRow)
{
    constexpr int Nobody = 65534;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("root reads every folder, and there is no setpriv to run the row as another user");
    QProcess run;
    // Messages from setpriv and the test's own output then arrive in one text, which both checks
    // below search.
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test takes function:row as an argument and runs just that row. The new process builds its
    // own temporary tree, which its user owns and can therefore lock.
    run.start(setpriv, {QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
                        QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), testAndRow});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    // Where root may not change its user (a container without the capability),
    // setpriv says so and runs nothing.
    static const QRegularExpression refused(QStringLiteral("^setpriv: set(res[ug]id|groups) failed"),
                                            QRegularExpression::MultilineOption);
    if (output.contains(refused))
        QSKIP(qPrintable(QStringLiteral("root reads every folder, and setpriv could not run the row as user %1: %2")
                             .arg(Nobody)
                             .arg(output.trimmed())));
    // The exit code alone is not enough, since a skipped row also ends with 0; hence the search
    // for the PASS line below.
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(output));
    // Splits at the first colon: "test:no permission" gives the row "no permission", and section 0
    // gives the function name. Together they form "test(no permission)" as Qt Test prints it.
    const QString row = testAndRow.section(u':', 1);
    QVERIFY2(
        output.contains(QStringLiteral("PASS   : TestFolderList::%1(%2)").arg(testAndRow.section(u':', 0, 0), row)),
        qPrintable(output));
}

void TestFolderList::activationMovesAndSignals_data()
{
    QTest::addColumn<QString>("how");
    // Offsets follow the sorted names: Alpha 1, alpha 2, Beta 3, gamma 4, link 5. The parent is
    // the row just above, -1.
    QTest::addColumn<int>("offset"); // row relative to the current folder's
    QTest::addColumn<QString>("expected");
    const QString parent = QFileInfo(m_root).path();
    QTest::newRow("double click on a subfolder") << QStringLiteral("double click") << 4 << m_root + "/gamma";
    QTest::newRow("Enter on a subfolder") << QStringLiteral("enter") << 1 << m_root + "/Alpha";
    // The expected path ends in link, not gamma: the list keeps the name that was chosen and does
    // not resolve it.
    QTest::newRow("keypad Enter on a symlinked folder") << QStringLiteral("keypad") << 5 << m_root + "/link";
    QTest::newRow("double click on the parent") << QStringLiteral("double click") << -1 << parent;
}

void TestFolderList::activationMovesAndSignals()
{
    QFETCH(QString, how);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    FolderList list(m_disk);
    list.resize(249, 400);
    list.show();
    // The rows need their layout on screen before visualRect can give a point to click.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(moveTo(list, m_root));
    QSignalSpy changed(&list, &FolderList::pathChanged);
    const QModelIndex index = list.model()->index(list.currentFolderRow() + offset, 0);
    if (how == QStringLiteral("double click")) {
        const QPoint at = list.visualRect(index).center();
        // A user's double click begins with a single one. The count of 1 below also shows that the
        // whole sequence moves the list once.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    } else {
        list.setCurrentIndex(index);
        // Return is the main key; Enter with the keypad modifier is the one on the number pad.
        // Both must activate the current row.
        QTest::keyClick(&list, how == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Enter,
                        how == QStringLiteral("enter") ? Qt::NoModifier : Qt::KeypadModifier);
    }
    // The move ends after the event has been handled, so the signal is polled for rather than
    // expected at once.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), expected);
    QCOMPARE(list.path(), expected);
    QCOMPARE(list.entryText(list.currentFolderRow()), QFileInfo(expected).fileName());
}

void TestFolderList::activatingTheCurrentFolderChangesNothing()
{
    FolderList list(m_disk);
    QVERIFY(moveTo(list, m_root));
    QSignalSpy changed(&list, &FolderList::pathChanged);
    list.activateRow(list.currentFolderRow());
    QVERIFY(settled(list));
    // Moving by path to the folder already shown succeeds too, and is just as silent as activating
    // its row.
    QVERIFY(moveTo(list, m_root));
    QCOMPARE(changed.count(), 0);
}

void TestFolderList::volumeOfTheCurrentFolderStartsThere()
{
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is changed for this one call and put
    // back before the results are checked.
    QVERIFY(QDir::setCurrent(m_root));
    const QList<DriveList::Volume> volumes = DriveList::mountedVolumes();
    QVERIFY(QDir::setCurrent(before));

    QVERIFY(!volumes.isEmpty());
    QCOMPARE(volumes.first().root, QStringLiteral("/"));
    int holders = 0;
    // One volume, the one holding the current folder, starts at that folder; the others start at
    // their own root. Counting the holders catches both none and several.
    for (const DriveList::Volume& volume : volumes) {
        if (volume.folder == m_root)
            ++holders;
        else
            QCOMPARE(volume.folder, volume.root);
    }
    QCOMPARE(holders, 1);

    DriveList drives(m_disk);
    QCOMPARE(drives.count(), volumes.size());
    FolderList list(m_disk); // starts at the process's current folder
    QVERIFY(settled(list));
    QCOMPARE(list.path(), QDir::currentPath());
}

void TestFolderList::nameThatIsNotUtf8IsListedAndOpensAgain()
{
    QTemporaryDir tmp;
    const QByteArray root = QFile::encodeName(QDir(tmp.path()).canonicalPath());
    const QByteArray latin1 = root + "/caf\xe9";      // a name written on a Latin-1 system
    const QByteArray mixed = root + "/\xc3\xbc \xff"; // valid UTF-8, then a stray byte
    // mkdir takes the bytes as they are, while a QString path would be encoded first. The outer
    // folder must come before its inner one, as mkdir creates a single level.
    for (const QByteArray& folder : {latin1, mixed, latin1 + "/inner"})
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);

    FolderList list(m_disk);
    QVERIFY(moveTo(list, LocalPath::decode(root)));
    // Two subfolders follow the current row: with the current folder at row 2 the rows run from 0
    // to 4, which makes 5.
    QCOMPARE(list.count(), list.currentFolderRow() + 3);
    QStringList named;
    for (int row = list.currentFolderRow() + 1; row < list.count(); ++row)
        named << list.entryText(row);
    QCOMPARE(named, (QStringList{LocalPath::decode("caf\xe9"), LocalPath::decode("\xc3\xbc \xff")}));
    QVERIFY(named[1].startsWith(QStringLiteral("ü "))); // the valid part reads as text

    // Chosen, its path names the same bytes, and that path lists the folder again.
    QSignalSpy changed(&list, &FolderList::pathChanged);
    list.activateRow(list.currentFolderRow() + 1);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(LocalPath::encode(list.path()), latin1);
    QCOMPARE(list.entryText(list.currentFolderRow() + 1), QStringLiteral("inner"));
    // The path as a receiver of the signal would keep it; a fresh list must be able to open it
    // without help from the first.
    const QString stored = changed.at(0).at(0).toString();
    FolderList again(m_disk);
    QVERIFY(moveTo(again, stored));
    QCOMPARE(LocalPath::encode(again.entryPath(again.currentFolderRow() + 1)), latin1 + "/inner");
}

void TestFolderList::folderThatIsSlowToReadLeavesTheListWorking()
{
    Stall stall(QFile::encodeName(m_root + QStringLiteral("/gamma")));
    FolderList list(stall.disk());
    QVERIFY(moveTo(list, m_root));
    const int rows = list.count();
    QSignalSpy changed(&list, &FolderList::pathChanged);
    list.activateRow(list.currentFolderRow() + 4); // gamma
    // Makes sure the read of gamma has begun and is being held before the state in between is
    // checked.
    QTRY_COMPARE(stall.held(), 1);
    // While gamma is read, the list stays as it was, says where it is going and
    // shows a busy cursor; nothing has failed.
    QCOMPARE(list.path(), m_root);
    QCOMPARE(list.targetPath(), m_root + QStringLiteral("/gamma"));
    QCOMPARE(list.count(), rows);
    QTRY_COMPARE(list.viewport()->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(changed.count(), 0);

    // A later move gives it up: its answer, when it comes, moves nothing.
    list.activateRow(list.currentFolderRow() + 1); // Alpha
    QTRY_COMPARE(list.path(), m_root + QStringLiteral("/Alpha"));
    QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);
    stall.release();
    // Gamma's late answer has to be delivered before the path is compared, or the check could pass
    // just because it had not come yet.
    QVERIFY(jobsAnswered());
    QCOMPARE(list.path(), m_root + QStringLiteral("/Alpha"));
    // The one signal is for Alpha; the abandoned move to gamma adds none.
    QCOMPARE(changed.count(), 1);
}

void TestFolderList::startsWhereItCanWhileTheCurrentFolderDoesNotAnswer_data()
{
    QTest::addColumn<QString>("stalled"); // below m_root
    QTest::addColumn<QString>("shownMeanwhile");
    QTest::addColumn<Qt::CursorShape>("cursorMeanwhile");
    // The home folder is Alpha, the current folder gamma.
    QTest::newRow("current folder stalled") << "/gamma"
                                            << "/Alpha" << Qt::ArrowCursor;
    // An empty stalled path becomes "/" below, which holds back home as well, so no folder can be
    // shown and the cursor stays busy.
    QTest::newRow("every place stalled") << ""
                                         << "" << Qt::BusyCursor;
}

void TestFolderList::startsWhereItCanWhileTheCurrentFolderDoesNotAnswer()
{
    QFETCH(QString, stalled);
    QFETCH(QString, shownMeanwhile);
    QFETCH(Qt::CursorShape, cursorMeanwhile);
    const QString before = QDir::currentPath();
    const QByteArray home = qgetenv("HOME");
    QVERIFY(QDir::setCurrent(m_root + QStringLiteral("/gamma")));
    qputenv("HOME", QFile::encodeName(m_root + QStringLiteral("/Alpha")));
    // A failed check returns from the test early, so the guard restores the process-wide folder
    // and HOME on each way out.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(before);
        qputenv("HOME", home);
    });
    Stall stall(stalled.isEmpty() ? QByteArray("/") : QFile::encodeName(m_root + stalled));
    FolderList list(stall.disk());
    QTRY_COMPARE(list.viewport()->cursor().shape(), cursorMeanwhile);
    QTRY_COMPARE(list.path(), shownMeanwhile.isEmpty() ? QString() : m_root + shownMeanwhile);
    // Still true when home is already shown, because the read of the current folder is pending.
    QVERIFY(list.isReading());
    // The current folder, once it answers, is where the list starts after all.
    stall.release();
    QTRY_COMPARE(list.path(), m_root + QStringLiteral("/gamma"));
    QCOMPARE(list.viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestFolderList::volumesThatDoNotAnswerAreListedAsSuch()
{
    std::optional<Stall> stall(std::in_place, "/"); // every volume at once
    DriveList drives(stall->disk());
    QList<DriveList::Volume> listed = drives.volumes(); // as listed before any answer, not a view of the list
    // With no volumes the loops below would pass without having checked anything.
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed.first().root, QStringLiteral("/"));
    QTRY_COMPARE(stall->held(), listed.size()); // each asked at once, one thread each
    for (int i = 0; i < listed.size(); ++i) {
        QVERIFY(!listed.at(i).answering);
        QCOMPARE(drives.itemText(i), listed.at(i).root + QStringLiteral("  (not answering)"));
    }
    // As they answer, each shows as any volume does.
    stall.reset();
    QTRY_VERIFY(std::all_of(drives.volumes().cbegin(), drives.volumes().cend(),
                            [](const DriveList::Volume& v) { return v.answering; }));
    for (int i = 0; i < drives.count(); ++i)
        QVERIFY(!drives.itemText(i).endsWith(QStringLiteral("(not answering)")));
}

// The generated main also parses the function:row argument that runAsAnotherUser passes. The moc
// output is included after it because the class is declared in this source file.
QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
