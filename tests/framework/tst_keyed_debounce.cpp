/*
 * Checks KeyedDebounce on a clock that the tests advance by hand, so due times are tested to the
 * millisecond without real waiting. The debounce calls are static, so init() installs the manual
 * timer source before each test and cleanup() takes it out again with a null pointer. A test
 * queues lambdas under string keys, moves the clock and looks at which of them ran.
 */
#include "ManualTimerSource.h"
#include "core/utils/KeyedDebounce.h"

#include <QTest>

#include <memory>

using namespace core;
using namespace std::chrono_literals;

class KeyedDebounceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { KeyedDebounce::setTimerSource(&m_timers); }
    void cleanup() { KeyedDebounce::setTimerSource(nullptr); }

    void burstRunsOnlyTheLastActionAfterItsOwnInterval();
    void keysAreIndependent();
    void cancelledKeysNeverRun();
    void actionOfAGoneContextIsDropped();
    void actionMayQueueItsKeyAgain();

private:
    testsupport::ManualTimerSource m_timers;
    QObject m_owner;
};

void KeyedDebounceTest::burstRunsOnlyTheLastActionAfterItsOwnInterval()
{
    QStringList ran;
    KeyedDebounce::debounce("next", 500ms, &m_owner, [&] { ran << "first"; });
    m_timers.advance(300ms);
    KeyedDebounce::debounce("next", 500ms, &m_owner, [&] { ran << "second"; });
    m_timers.advance(300ms);
    // Counted from the first call, the three calls come at 0, 300 and 600 ms, so the action is due
    // at 1100 ms. The checks below fall at 1099 and 1100 ms.
    KeyedDebounce::debounce("next", 500ms, &m_owner, [&] { ran << "third"; });
    // 499 ms after the last call nothing has run, though the first call's interval is long over.
    m_timers.advance(499ms);
    QVERIFY(ran.isEmpty());
    QVERIFY(KeyedDebounce::isPending("next"));
    m_timers.advance(1ms);
    QCOMPARE(ran, QStringList{"third"});
    QVERIFY(!KeyedDebounce::isPending("next"));
    // The long extra advance shows that the replaced actions were dropped, not merely delayed.
    m_timers.advance(5s);
    QCOMPARE(ran, QStringList{"third"});
}

void KeyedDebounceTest::keysAreIndependent()
{
    QStringList ran;
    KeyedDebounce::debounce("a", 300ms, &m_owner, [&] { ran << "a"; });
    KeyedDebounce::debounce("b", 300ms, &m_owner, [&] { ran << "b"; });
    m_timers.advance(200ms);
    // Queuing b again at 200 ms moves it from 300 to 500 ms, while a stays due at 300 ms.
    KeyedDebounce::debounce("b", 300ms, &m_owner, [&] { ran << "b2"; });
    m_timers.advance(100ms);
    QCOMPARE(ran, QStringList{"a"});
    m_timers.advance(200ms);
    QCOMPARE(ran, (QStringList{"a", "b2"}));
    QCOMPARE(KeyedDebounce::pendingCount(), 0);
}

void KeyedDebounceTest::cancelledKeysNeverRun()
{
    int runs = 0;
    KeyedDebounce::debounce("x", 300ms, &m_owner, [&] { ++runs; });
    KeyedDebounce::debounce("y", 300ms, &m_owner, [&] { ++runs; });
    // Adding 10 instead of 1 makes the total tell which actions ran: exactly 10 means z alone.
    KeyedDebounce::debounce("z", 300ms, &m_owner, [&] { runs += 10; });
    KeyedDebounce::cancel(QStringList{"x", "y"});
    m_timers.advance(1s);
    QCOMPARE(runs, 10);
    // A key cancelled and queued again runs once, at the new call's time.
    KeyedDebounce::debounce("x", 300ms, &m_owner, [&] { ++runs; });
    m_timers.advance(100ms);
    KeyedDebounce::cancel("x");
    KeyedDebounce::debounce("x", 300ms, &m_owner, [&] { ++runs; });
    // This reaches 350 ms after the cancelled call, past its due time of 300 ms, while the new one
    // is due at 400 ms.
    m_timers.advance(250ms);
    QCOMPARE(runs, 10);
    m_timers.advance(50ms);
    QCOMPARE(runs, 11);
}

void KeyedDebounceTest::actionOfAGoneContextIsDropped()
{
    int runs = 0;
    auto owner = std::make_unique<QObject>();
    KeyedDebounce::debounce("gone", 300ms, owner.get(), [&] { ++runs; });
    // The lambda touches only runs, which is still alive, so a wrongly kept action would show up
    // as a count of 1.
    owner.reset();
    m_timers.advance(300ms);
    QCOMPARE(runs, 0);
    QVERIFY(!KeyedDebounce::isPending("gone"));
}

void KeyedDebounceTest::actionMayQueueItsKeyAgain()
{
    int runs = 0;
    // The lambda names itself, so it needs a declared std::function and a capture by reference. It
    // runs at 100, 200 and 300 ms, all within the single advance below, and the third run queues
    // nothing.
    std::function<void()> again = [&] {
        if (++runs < 3)
            KeyedDebounce::debounce("again", 100ms, &m_owner, again);
    };
    KeyedDebounce::debounce("again", 100ms, &m_owner, again);
    m_timers.advance(1s);
    QCOMPARE(runs, 3);
}

QTEST_GUILESS_MAIN(KeyedDebounceTest)
#include "tst_keyed_debounce.moc"
