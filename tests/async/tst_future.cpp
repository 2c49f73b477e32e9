#include "AsyncTestSupport.h"
#include "core/async/Future.h"

#include <QTest>

using core::Failure;
using core::Future;
using core::Promise;
using testsupport::waitForSettled;

class FutureTest : public QObject {
    Q_OBJECT
private slots:
    void chainsValuesAndNestedFutures();
    void stepsNeverRunInsideTheCallThatSettles();
    void failureSkipsStepsAndReachesRecover();
    void stepOfADestroyedContextIsDropped();
    void exceptionInAStepBecomesAFailure();
    void firstSettlementWins();
    void whenAllWaitsForEveryOneOrFailsFirst();
    void chainStoppedByAGoneContextIsFreed();
};

void FutureTest::chainsValuesAndNestedFutures()
{
    QObject context;
    Promise<int> source;
    auto chained = source.future()
                       .then(&context, [](int v) { return v * 2; })
                       .then(&context, [&context](int v) {
                           return Future<int>::resolved(v + 1).then(&context, [](int x) { return QString::number(x); });
                       });
    source.resolve(20);
    QVERIFY(waitForSettled(chained));
    QCOMPARE(*chained.result(), QStringLiteral("41"));
}

void FutureTest::stepsNeverRunInsideTheCallThatSettles()
{
    QObject context;
    Promise<void> source;
    bool ran = false;
    auto done = source.future().then(&context, [&ran]() { ran = true; });
    source.resolve();
    QVERIFY(!ran);
    QVERIFY(waitForSettled(done));
    QVERIFY(ran);
}

void FutureTest::failureSkipsStepsAndReachesRecover()
{
    QObject context;
    bool skipped = true;
    QString seen;
    auto recovered = Future<int>::failed(Failure::of(QStringLiteral("网络请求失败"), QStringLiteral("network")))
                         .then(&context, [&skipped](int v) { skipped = false; return v; })
                         .onFailed(&context, [&seen](const Failure &f) { seen = f.code; })
                         .recover(&context, [](const Failure &) { return -1; });
    QVERIFY(waitForSettled(recovered));
    QVERIFY(skipped);
    QCOMPARE(seen, QStringLiteral("network"));
    QCOMPARE(*recovered.result(), -1);
}

void FutureTest::stepOfADestroyedContextIsDropped()
{
    Promise<int> source;
    bool ran = false;
    bool finallyRan = false;
    QObject survivor;
    Future<int> after;
    {
        auto *owner = new QObject;
        after = source.future().then(owner, [&ran](int v) { ran = true; return v; });
        after.finally(&survivor, [&finallyRan]() { finallyRan = true; });
        delete owner;
    }
    source.resolve(1);
    QTest::qWait(20);
    QVERIFY(!ran);
    QVERIFY(!after.isSettled());
    QVERIFY(!finallyRan);

    // Also when the owner goes after the value arrived but before the step ran.
    Promise<int> late;
    auto *owner = new QObject;
    auto step = late.future().then(owner, [&ran](int) { ran = true; });
    late.resolve(2);
    delete owner;
    QTest::qWait(20);
    QVERIFY(!ran);
}

void FutureTest::exceptionInAStepBecomesAFailure()
{
    QObject context;
    auto f = Future<int>::resolved(1).then(&context, [](int) -> int { throw std::runtime_error("bad bean"); });
    QVERIFY(waitForSettled(f));
    QVERIFY(f.isFailed());
    QCOMPARE(f.failure()->code, QStringLiteral("exception"));
    QCOMPARE(f.failure()->message, QStringLiteral("bad bean"));
}

void FutureTest::firstSettlementWins()
{
    Promise<int> p;
    p.resolve(1);
    p.reject(Failure::of(QStringLiteral("late")));
    p.resolve(2);
    QCOMPARE(*p.future().result(), 1);
    QVERIFY(!p.future().isFailed());
}

void FutureTest::whenAllWaitsForEveryOneOrFailsFirst()
{
    Promise<void> a, b;
    auto all = core::whenAll({a.future(), b.future()});
    a.resolve();
    QVERIFY(!all.isSettled());
    b.resolve();
    QVERIFY(all.isSettled() && !all.isFailed());

    Promise<void> c, d;
    auto failing = core::whenAll({c.future(), d.future()});
    d.reject(Failure::of(QStringLiteral("boom")));
    QVERIFY(failing.isFailed());
    QVERIFY(core::whenAll({}).isSettled());
}

// A page that closed mid-request stops its chain; what waits behind the dropped step must be
// freed, not kept alive by its own waiter list.
void FutureTest::chainStoppedByAGoneContextIsFreed()
{
    QObject alive;
    auto closed = std::make_unique<QObject>();
    auto tracker = std::make_shared<int>(0);
    std::weak_ptr<int> watch = tracker;
    Promise<int> answer;
    answer.future()
        .then(closed.get(), [](int v) { return v; })
        .then(&alive, [tracker](int) {})
        .onFailed(&alive, [](const Failure &) {});
    tracker.reset();
    closed.reset();
    answer.resolve(1);
    QTest::qWait(5);
    QVERIFY(watch.expired());
}

QTEST_MAIN(FutureTest)
#include "tst_future.moc"
