// SPDX-License-Identifier: GPL-3.0-or-later
#include "savesequence.h"
#include "settings/inicodec.h"
#include "shared/tempconfig.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <thread>

// Kills a program that saves through the settings store at random moments, over
// and over, and checks the file after every kill: it parses, and it holds
// exactly the values of the last save that returned, or of the one in flight.
class TestCrashSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWhileSavingLeavesOldOrNewValues();

private:
    static IniCodec::Document after(IniCodec::Document document, int run, int lastStep)
    {
        for (int index = 0; index <= lastStep; ++index) {
            const SaveSequence::Step step = SaveSequence::step(run, index);
            document[step.section][step.key] = step.value;
        }
        return document;
    }
};

void TestCrashSafety::killedWhileSavingLeavesOldOrNewValues()
{
    constexpr int Runs = 200;
    TempConfig config;
    QRandomGenerator random(20261221);
    IniCodec::Document expected;
    int killedMidway = 0;

    for (int run = 0; run < Runs; ++run) {
        QProcess driver;
        driver.start(qEnvironmentVariable("SAVE_DRIVER"), {config.dir.path(), QString::number(run)});
        QVERIFY2(driver.waitForReadyRead(10000), "the save driver did not start");
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(20000)));
        driver.kill();
        QVERIFY(driver.waitForFinished(10000));
        QCOMPARE(driver.exitStatus(), QProcess::CrashExit); // killed, not failed on its own

        const QList<QByteArray> lines = driver.readAllStandardOutput().split('\n');
        QCOMPARE(lines.first(), QByteArray("ready"));
        int acknowledged = -1;
        for (const QByteArray& line : lines.mid(1))
            if (!line.isEmpty())
                acknowledged = line.toInt();

        const IniCodec::Document old = after(expected, run, acknowledged);
        const IniCodec::Document next = after(expected, run, acknowledged + 1);
        const IniCodec::Document onDisk = IniCodec::parse(config.fileBytes());
        QVERIFY2(onDisk == old || onDisk == next,
                 qPrintable(QStringLiteral("run %1: the file holds neither the state after save %2 nor after save %3")
                                .arg(run)
                                .arg(acknowledged)
                                .arg(acknowledged + 1)));
        if (onDisk == next && acknowledged >= 0)
            ++killedMidway;
        // A fresh store, as at the next start, reads the same.
        for (auto section = onDisk.cbegin(); section != onDisk.cend(); ++section)
            for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
                QCOMPARE(config.stored(section.key(), entry.key()), entry.value());
        expected = onDisk;
    }
    qInfo("%d of %d kills came after a save had reached the disk but before it was reported", killedMidway, Runs);
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
