/*
 * Checks how a value or failure travels from a Promise through the steps chained on its Future. A
 * step is tied to a context object and runs some time after the promise settles, so the tests
 * build a chain, settle its source, and then wait with waitForSettled or QTest::qWait before
 * looking at the outcome. Failures pass over value steps until recover turns them into a value,
 * and a step whose context is gone leaves everything behind it unsettled. The later tests watch
 * ownership: when a dropped chain is freed, and when a value may be moved instead of copied.
 */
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
    void aSoleReaderTakesTheValueWithoutACopy();
    void everyReaderOfAValueSeesAllOfIt();
};

namespace {

// Counts the copies made of it; a move is not counted.
struct Counted {
    // Shared by all instances and never reset by the type, so a test has to set it to 0 before it
    // counts.
    static inline int copies = 0;
    QString text;
    // The default argument makes this the default constructor too, which the recover step below
    // relies on.
    explicit Counted(QString t = {}) : text(std::move(t)) {}
    Counted(const Counted &other) : text(other.text) { ++copies; }
    Counted &operator=(const Counted &other)
    {
        text = other.text;
        ++copies;
        return *this;
    }
    // Declaring the copy operations suppresses the implicit moves. Without these two defaults a
    // std::move would fall back to the copy constructor and be counted.
    Counted(Counted &&) = default;
    Counted &operator=(Counted &&) = default;
};

} // namespace

void FutureTest::chainsValuesAndNestedFutures()
{
    QObject context;
    Promise<int> source;
    // With 20 the first step gives 40; the second returns a future, which is unwrapped, so the
    // chain ends as a Future<QString> holding "41" and not as a future of a future.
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
    // Nothing has waited yet, so a true here would mean that resolve() ran the step inside its own
    // call.
    QVERIFY(!ran);
    QVERIFY(waitForSettled(done));
    QVERIFY(ran);
}

void FutureTest::failureSkipsStepsAndReachesRecover()
{
    QObject context;
    // Starts true and is cleared only by the value step, so it stays true exactly when that step
    // was passed over.
    bool skipped = true;
    QString seen;
    // The failure skips then(), is seen by onFailed(), which passes it on unchanged, and ends in
    // recover(), whose return value becomes the result.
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
        // Held by a raw pointer so the test can destroy it at a chosen moment, before the value
        // arrives.
        auto *owner = new QObject;
        after = source.future().then(owner, [&ran](int v) { ran = true; return v; });
        // Its own context stays alive, but it waits on a future that never settles, so even
        // finally() must not run.
        after.finally(&survivor, [&finallyRan]() { finallyRan = true; });
        delete owner;
    }
    source.resolve(1);
    // A plain wait, because the future is expected to stay unsettled and there is nothing to wait
    // for; it gives a wrongly kept step time to run.
    QTest::qWait(20);
    QVERIFY(!ran);
    QVERIFY(!after.isSettled());
    QVERIFY(!finallyRan);

    // Also when the owner goes after the value arrived but before the step ran.
    Promise<int> late;
    auto *owner = new QObject;
    auto step = late.future().then(owner, [&ran](int) { ran = true; });
    // The step is now due but has not run, so deleting its context on the next line must still
    // cancel it.
    late.resolve(2);
    delete owner;
    QTest::qWait(20);
    QVERIFY(!ran);
}

void FutureTest::exceptionInAStepBecomesAFailure()
{
    QObject context;
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // giving a different future type. The exception text becomes the failure message.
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
    // A future taken after settling already carries the result, so no wait is needed; the later
    // reject() and the second resolve() changed nothing.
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
    // Checked without waiting: the combined future settles inside the last resolve(), unlike a
    // step added with then().
    QVERIFY(all.isSettled() && !all.isFailed());

    Promise<void> c, d;
    auto failing = core::whenAll({c.future(), d.future()});
    d.reject(Failure::of(QStringLiteral("boom")));
    // c is never settled, so one failure is enough to fail the whole without waiting for the
    // others.
    QVERIFY(failing.isFailed());
    // With nothing to wait for it has to settle at once, or a caller with an empty list would
    // hang.
    QVERIFY(core::whenAll({}).isSettled());
}

// A page that closed mid-request stops its chain; what waits behind the dropped step must be
// freed, not kept alive by its own waiter list.
void FutureTest::chainStoppedByAGoneContextIsFreed()
{
    QObject alive;
    auto closed = std::make_unique<QObject>();
    auto tracker = std::make_shared<int>(0);
    // The tracker is captured by the second step. Once the local pointer is reset, that lambda
    // holds the last reference, so this weak pointer expires exactly when the step is destroyed.
    std::weak_ptr<int> watch = tracker;
    Promise<int> answer;
    answer.future()
        .then(closed.get(), [](int v) { return v; })
        .then(&alive, [tracker](int) {})
        .onFailed(&alive, [](const Failure &) {});
    tracker.reset();
    // The context goes before the answer arrives, so the first step is dropped and the two behind
    // it can never run.
    closed.reset();
    answer.resolve(1);
    QTest::qWait(5);
    QVERIFY(watch.expired());
}

// An answer goes down a chain of steps that take it by value and of steps that only pass it on;
// with one reader at each step it is never copied on the way.
void FutureTest::aSoleReaderTakesTheValueWithoutACopy()
{
    QObject context;
    Counted::copies = 0;
    Future<QString> last;
    {
        // The scope destroys the promise before any step runs, so it cannot count as another
        // holder of the value.
        Promise<Counted> source;
        last = source.future()
                   .onFailed(&context, [](const Failure &) {})
                   .then(&context, [](Counted c) { c.text += QStringLiteral("!"); return c; })
                   .finally(&context, []() {})
                   .recover(&context, [](const Failure &) { return Counted(); })
                   .then(&context, [&context](Counted c) {
                       // The value also has to survive the hand-over from a nested future to the
                       // outer chain without a copy.
                       return Future<Counted>::resolved(std::move(c)).then(&context, [](Counted d) { return d; });
                   })
                   .then(&context, [](Counted c) { return c.text; });
        source.resolve(Counted(QStringLiteral("answer")));
    }
    QVERIFY(waitForSettled(last));
    QCOMPARE(*last.result(), QStringLiteral("answer!"));
    QCOMPARE(Counted::copies, 0);
}

// A value read by several steps, some through a step that passes it on, and through the future
// that still holds it: each reader sees the whole value, whichever runs first.
void FutureTest::everyReaderOfAValueSeesAllOfIt()
{
    QObject context;
    const QStringList words{QStringLiteral("apple"), QStringLiteral("pear")};
    Promise<QStringList> source;
    // Optional, so that the test can let go of its own future while the steps are still waiting.
    std::optional<Future<QStringList>> handle = source.future();
    auto byValue = handle->then(&context, [](QStringList v) { return v.join(QLatin1Char(',')); });
    // finally() takes no value but forwards it, so this reader gets it one step later than the
    // others.
    auto passedOn = handle->finally(&context, []() {}).then(&context, [](QStringList v) { return v.join(QLatin1Char('+')); });
    auto byReference = handle->then(&context, [](const QStringList &v) { return v.size(); });
    auto again = handle->then(&context, [](QStringList v) { return v.join(QLatin1Char(' ')); });
    source.resolve(words);
    QCOMPARE(*handle->result(), words);
    // Dropping this future and replacing the promise leaves only the waiting steps as holders. A
    // by-value step that moved the value out too early would now leave the remaining readers with
    // an empty list.
    handle.reset();
    source = Promise<QStringList>();
    QVERIFY(waitForSettled(byValue));
    QVERIFY(waitForSettled(passedOn));
    QVERIFY(waitForSettled(byReference));
    QVERIFY(waitForSettled(again));
    QCOMPARE(*byValue.result(), QStringLiteral("apple,pear"));
    QCOMPARE(*passedOn.result(), QStringLiteral("apple+pear"));
    QCOMPARE(*byReference.result(), qsizetype(2));
    QCOMPARE(*again.result(), QStringLiteral("apple pear"));

    // A future kept by its reader still holds the value after a step took it by value.
    Future<QStringList> kept = Future<QStringList>::resolved(words);
    auto taken = kept.then(&context, [](QStringList v) { return v.size(); });
    QVERIFY(waitForSettled(taken));
    // The kept future is a second holder, so the by-value step had to receive a copy.
    QCOMPARE(*kept.result(), words);
}

QTEST_MAIN(FutureTest)
#include "tst_future.moc"
