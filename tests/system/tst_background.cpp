// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/background.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace
{
// Work that waits until the test lets it go, as a disk that does not answer.
class Gate
{
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_open.wait(lock, [this] { return m_released; });
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_open.notify_all();
    }
    int waiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_open;
    bool m_released = false;
    int m_waiting = 0;
};

// A gate the work holds itself, so that it outlives the test that made it, and
// is opened when the test ends whatever happened.
struct HeldGate
{
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    ~HeldGate() { gate->release(); }
};

Background::Jobs& jobs()
{
    static Background::Jobs* const set = new Background::Jobs;
    return *set;
}

// Waits until the set's threads have ended and their results have been handed out.
bool allAnswered()
{
    if (!QTest::qWaitFor([] { return jobs().running() == 0; }, 5000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}

// Whoever a result is for, holding its ticket as a member; what it is handed
// is written to memory it owns, so a delivery after it has gone is a use after
// free that the sanitizer build reports.
struct Owner
{
    explicit Owner(const std::shared_ptr<Gate>& gate, int* told)
    {
        ticket = jobs().ask<int>(
            "owned", [gate] { return gate->pass(), 7; },
            [this, told](const int& value) {
                result = value;
                ++*told;
            },
            -1);
    }
    std::optional<int> result;
    Background::Ticket ticket;
};
} // namespace

// The rules every piece of work off the interface thread keeps: a result
// reaches only whoever still holds its ticket, never within the call that
// asked, and one question holds one thread however often it is asked.
class TestBackground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givenUpWorkIsNeverDelivered_data();
    void givenUpWorkIsNeverDelivered();
    void ownerThatGoesIsNeverTold();
    void askersOfOneQuestionShareOneThread();
    void resultArrivesInALaterTurn();
    void workThatThrowsAnswersFailed();
};

void TestBackground::givenUpWorkIsNeverDelivered_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("ticket dropped") << QStringLiteral("drop");
    QTest::newRow("cancel()") << QStringLiteral("cancel");
    QTest::newRow("ticket taken over by a later ask") << QStringLiteral("replace");
    QTest::newRow("answered later, ticket dropped") << QStringLiteral("later");
}

void TestBackground::givenUpWorkIsNeverDelivered()
{
    QFETCH(QString, how);
    QVERIFY(allAnswered());
    HeldGate held;
    std::shared_ptr<Gate> gate = held.gate;
    int givenUp = 0, kept = 0;
    auto ask = [&](int* count) {
        return jobs().ask<int>(
            "question", [gate] { return gate->pass(), 1; }, [count](const int&) { ++*count; }, 0);
    };
    // Another asker of the same question still holds its ticket: giving up one
    // gives up nothing of the other's.
    const Background::Ticket other = ask(&kept);
    QTRY_COMPARE(gate->waiting(), 1);
    {
        // Given up before the event loop turns again.
        Background::Ticket ticket = how == QLatin1String("later")
                                        ? Background::answerLater<int>(1, [&](const int&) { ++givenUp; })
                                        : ask(&givenUp);
        QVERIFY(ticket.isPending());
        if (how == QLatin1String("cancel")) {
            ticket.cancel();
            QVERIFY(!ticket.isPending());
            gate->release(); // and answered while the ticket itself is still there
            QVERIFY(allAnswered());
        } else if (how == QLatin1String("replace")) {
            ticket = Background::answerLater<int>(2, [](const int&) {});
        }
        QCOMPARE(jobs().running(), how == QLatin1String("cancel") ? 0 : 1);
    }
    gate->release();
    QVERIFY(allAnswered());
    QCOMPARE(kept, 1);
    QCOMPARE(givenUp, 0);
}

void TestBackground::ownerThatGoesIsNeverTold()
{
    QVERIFY(allAnswered());
    HeldGate held;
    int told = 0;
    auto staying = std::make_unique<Owner>(held.gate, &told);
    auto going = std::make_unique<Owner>(held.gate, &told);
    QTRY_COMPARE(held.gate->waiting(), 1); // the two owners asked one question
    going.reset();
    held.gate->release();
    QVERIFY(allAnswered());
    QCOMPARE(told, 1);
    QCOMPARE(staying->result, std::optional(7));
    QVERIFY(!staying->ticket.isPending());
}

void TestBackground::askersOfOneQuestionShareOneThread()
{
    QVERIFY(allAnswered());
    HeldGate held;
    std::shared_ptr<Gate> gate = held.gate;
    auto ran = std::make_shared<std::atomic<int>>(0);
    std::vector<int> answers;
    std::vector<Background::Ticket> tickets;
    const auto ask = [&](const QByteArray& key) {
        tickets.push_back(jobs().ask<int>(
            key, [gate, ran] { return gate->pass(), ++*ran; }, [&](const int& value) { answers.push_back(value); }, 0));
    };
    for (int click = 0; click < 100; ++click) {
        ask("one");
        // Those who gave up leave no thread behind either.
        const Background::Ticket dropped = jobs().ask<int>(
            "one", [gate, ran] { return gate->pass(), ++*ran; }, [&](const int&) { answers.push_back(-1); }, 0);
    }
    ask("another");
    // One key, two kinds of result: two questions.
    const Background::Ticket otherKind = jobs().ask<QByteArray>(
        "one", [gate] { return gate->pass(), QByteArray("x"); }, [](const QByteArray&) {}, {});
    QTRY_COMPARE(gate->waiting(), 3);
    QCOMPARE(jobs().running(), 3);
    gate->release();
    QVERIFY(allAnswered());
    QCOMPARE(ran->load(), 2);
    QCOMPARE(int(answers.size()), 101);
    QCOMPARE(std::count(answers.begin(), answers.end(), -1), 0);
    // All who asked "one" heard its one answer (the first or the second thread's).
    QCOMPARE(std::max(std::count(answers.begin(), answers.end(), 1), std::count(answers.begin(), answers.end(), 2)),
             100);
    // Once answered, it is forgotten: the next ask runs it again.
    ask("one");
    QVERIFY(allAnswered());
    QCOMPARE(ran->load(), 3);
    QCOMPARE(answers.back(), 3);
}

void TestBackground::resultArrivesInALaterTurn()
{
    QVERIFY(allAnswered());
    int answers = 0;
    Background::Ticket again;
    const Background::Ticket first = jobs().ask<int>(
        "quick", [] { return 1; },
        [&](const int&) {
            ++answers;
            // Asking anew from the callback runs the question again.
            again = jobs().ask<int>(
                "quick", [] { return 2; }, [&](const int& value) { answers += value * 10; }, 0);
        },
        0);
    const Background::Ticket later = Background::answerLater<int>(5, [&](const int& value) { answers += value * 100; });
    QCOMPARE(answers, 0);
    QTRY_COMPARE(answers, 521);
}

void TestBackground::workThatThrowsAnswersFailed()
{
    QVERIFY(allAnswered());
    std::optional<int> answer;
    const Background::Ticket ticket = jobs().ask<int>(
        "out of memory", []() -> int { throw std::bad_alloc(); }, [&](const int& value) { answer = value; }, -1);
    QTRY_COMPARE(answer, std::optional(-1));
}

QTEST_GUILESS_MAIN(TestBackground)
#include "tst_background.moc"
