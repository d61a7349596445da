// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/disklook.h"
#include "filesystem/pathprobe.h"
#include "shared/stall.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

// Looks at the disk off the interface thread: one thread for each path that
// does not answer, however often it is asked for, and the disk kept for as long
// as a look at it runs.
class TestDiskLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deadDiskHoldsOneThreadPerPath();
    void lookKeepsItsDiskUntilItEnds();
};

void TestDiskLook::deadDiskHoldsOneThreadPerPath()
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("dead")) && QDir(root).mkdir(QStringLiteral("dead too")));
    const QString dead = root + QStringLiteral("/dead"), otherDead = root + QStringLiteral("/dead too");
    QTRY_COMPARE(DiskLook::running(), 0); // earlier tests' threads have ended
    int answers = 0;
    {
        Stall stall(QFile::encodeName(dead)); // both dead paths start with it
        std::vector<DiskLook::Ticket> asked;
        for (int click = 0; click < 200; ++click) {
            asked.push_back(
                PathProbe::kindOf(stall.disk(), click % 2 ? dead : otherDead, [&](PathProbe::Kind) { ++answers; }));
            // Clicks that gave up their open leave no thread behind either.
            DiskLook::Ticket dropped = PathProbe::kindOf(stall.disk(), dead, [&](PathProbe::Kind) { ++answers; });
        }
        QTRY_COMPARE(stall.held(), 2);
        QCOMPARE(DiskLook::running(), 2);
        // A healthy folder is never refused because others are stuck.
        PathProbe::Kind healthy = PathProbe::Kind::Other;
        bool answered = false;
        const DiskLook::Ticket look = PathProbe::kindOf(stall.disk(), root, [&](PathProbe::Kind kind) {
            healthy = kind;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(healthy, PathProbe::Kind::Folder);
        // The dead path on another disk is another look, which answers as that
        // disk does, however stuck the look at it on this disk is.
        bool otherDisk = false;
        const DiskLook::Ticket elsewhere =
            PathProbe::kindOf(std::make_shared<const SystemDisk>(), dead,
                              [&](PathProbe::Kind kind) { otherDisk = kind == PathProbe::Kind::Folder; });
        QTRY_VERIFY(otherDisk);
        QCOMPARE(stall.held(), 2);
        QCOMPARE(answers, 0);
        stall.release();
        // Every ask still held gets the one answer of its path.
        QTRY_COMPARE(answers, 200);
    }
    QTRY_COMPARE(DiskLook::running(), 0);
}

// A look at a dead mount outlives whoever asked: its disk goes only when the
// look has ended, whoever else let go of it first.
void TestDiskLook::lookKeepsItsDiskUntilItEnds()
{
    QTemporaryDir dir;
    const QString dead = QDir(dir.path()).canonicalPath();
    auto disk = std::make_shared<StalledDisk>(QFile::encodeName(dead));
    const std::weak_ptr<const DiskAccess> watch = disk;
    StalledDisk& stalled = *disk;
    std::optional<PathProbe::Kind> answer;
    const DiskLook::Ticket look = PathProbe::kindOf(disk, dead, [&](PathProbe::Kind kind) { answer = kind; });
    QTRY_COMPARE(stalled.held(), 1);
    disk.reset();
    QVERIFY(!watch.expired()); // the stuck look holds it
    stalled.release();
    QVERIFY(looksAnswered());
    QCOMPARE(answer, std::optional(PathProbe::Kind::Folder));
    QTRY_VERIFY(watch.expired()); // and it goes with the last look at it
}

QTEST_GUILESS_MAIN(TestDiskLook)
#include "tst_disklook.moc"
