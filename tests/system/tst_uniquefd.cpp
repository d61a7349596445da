// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/uniquefd.h"

#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <type_traits>
#include <unistd.h>

static_assert(!std::is_copy_constructible_v<UniqueFd> && !std::is_copy_assignable_v<UniqueFd>,
              "two owners of one descriptor would close it twice");

namespace
{
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Two fresh descriptors. Every check of a closed one comes before the next
// open, which could be given the same number again.
struct Pipe
{
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
};
} // namespace

class TestUniqueFd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveHandsTheDescriptorOn();
    void releaseGivesItUpAndResetClosesTheOldOne();
};

void TestUniqueFd::moveHandsTheDescriptorOn()
{
    const Pipe ends;
    QVERIFY(ends.read >= 0 && ends.write >= 0);
    {
        UniqueFd first(ends.read);
        UniqueFd target(ends.write);
        {
            UniqueFd moved(std::move(first));
            // What a move leaves behind is the point here.
            QCOMPARE(first.get(), -1); // NOLINT(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
            QCOMPARE(moved.get(), ends.read);
            // Assigned over, an owner closes what it held and takes the other's.
            target = std::move(moved);
            QVERIFY(!isOpen(ends.write));
            QCOMPARE(target.get(), ends.read);
        }
        // The moved-from owners went, or are still here: neither closed anything.
        QVERIFY(isOpen(ends.read));
    }
    QVERIFY(!isOpen(ends.read));
}

void TestUniqueFd::releaseGivesItUpAndResetClosesTheOldOne()
{
    const Pipe ends;
    QVERIFY(ends.read >= 0 && ends.write >= 0);
    int released = -1;
    {
        UniqueFd owner(ends.read);
        released = owner.release();
        QCOMPARE(released, ends.read);
        QCOMPARE(owner.get(), -1);
    }
    QVERIFY(isOpen(released)); // whoever released it closes it

    UniqueFd owner(released);
    owner.reset(ends.write);
    QVERIFY(!isOpen(ends.read));
    QCOMPARE(owner.get(), ends.write);
    owner.reset(ends.write); // the descriptor it holds already: still held, still open
    QVERIFY(isOpen(ends.write));
    owner.reset();
    QVERIFY(!isOpen(ends.write));
    QVERIFY(!owner.isValid());
}

QTEST_APPLESS_MAIN(TestUniqueFd)
#include "tst_uniquefd.moc"
