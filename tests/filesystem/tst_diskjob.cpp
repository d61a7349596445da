// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem/diskjob.h"
#include "filesystem/pathprobe.h"
#include "shared/stall.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

// Disk jobs off the interface thread: one thread for each path that
// does not answer, however often it is asked for, and the disk kept for as long
// as a job on it runs.
class TestDiskJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deadDiskHoldsOneThreadPerPath();
    void jobKeepsItsDiskUntilItEnds();
};

void TestDiskJob::deadDiskHoldsOneThreadPerPath()
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("dead")) && QDir(root).mkdir(QStringLiteral("dead too")));
    const QString dead = root + QStringLiteral("/dead"), otherDead = root + QStringLiteral("/dead too");
    QTRY_COMPARE(DiskJob::running(), 0); // earlier tests' threads have ended
    int answers = 0;
    {
        Stall stall(QFile::encodeName(dead)); // both dead paths start with it
        std::vector<Background::Ticket> asked;
        for (int click = 0; click < 200; ++click) {
            asked.push_back(
                PathProbe::kindOf(stall.disk(), click % 2 ? dead : otherDead, [&](PathProbe::Kind) { ++answers; }));
            // Clicks that gave up their open leave no thread behind either.
            Background::Ticket dropped = PathProbe::kindOf(stall.disk(), dead, [&](PathProbe::Kind) { ++answers; });
        }
        QTRY_COMPARE(stall.held(), 2);
        QCOMPARE(DiskJob::running(), 2);
        // A healthy folder is never refused because others are stuck.
        PathProbe::Kind healthy = PathProbe::Kind::Other;
        bool answered = false;
        const Background::Ticket job = PathProbe::kindOf(stall.disk(), root, [&](PathProbe::Kind kind) {
            healthy = kind;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(healthy, PathProbe::Kind::Folder);
        // The dead path on another disk is another job, which answers as that
        // disk does, however stuck the job on it is on this disk.
        bool otherDisk = false;
        const Background::Ticket elsewhere =
            PathProbe::kindOf(std::make_shared<const SystemDisk>(), dead,
                              [&](PathProbe::Kind kind) { otherDisk = kind == PathProbe::Kind::Folder; });
        QTRY_VERIFY(otherDisk);
        QCOMPARE(stall.held(), 2);
        QCOMPARE(answers, 0);
        stall.release();
        // Every ask still held gets the one answer of its path.
        QTRY_COMPARE(answers, 200);
    }
    QTRY_COMPARE(DiskJob::running(), 0);
}

// A job on a dead mount outlives whoever asked: its disk goes only when the
// job has ended, whoever else let go of it first.
void TestDiskJob::jobKeepsItsDiskUntilItEnds()
{
    QTemporaryDir dir;
    const QString dead = QDir(dir.path()).canonicalPath();
    auto disk = std::make_shared<StalledDisk>(QFile::encodeName(dead));
    const std::weak_ptr<const DiskAccess> watch = disk;
    StalledDisk& stalled = *disk;
    std::optional<PathProbe::Kind> answer;
    const Background::Ticket job = PathProbe::kindOf(disk, dead, [&](PathProbe::Kind kind) { answer = kind; });
    QTRY_COMPARE(stalled.held(), 1);
    disk.reset();
    QVERIFY(!watch.expired()); // the stuck job holds it
    stalled.release();
    QVERIFY(jobsAnswered());
    QCOMPARE(answer, std::optional(PathProbe::Kind::Folder));
    QTRY_VERIFY(watch.expired()); // and it goes with the last job on it
}

QTEST_GUILESS_MAIN(TestDiskJob)
#include "tst_diskjob.moc"
