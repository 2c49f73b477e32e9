/*
 * Runs scripted page controllers through the controller registry and checks their lifetime, their
 * load states and what makes them load again. Each test picks an outcome, registers a controller,
 * which starts its first load at once, lets the event loop run until the guarded load ends, then
 * reads the state or the load count. The registries, the snackbar and the app lifecycle are
 * process-wide singletons, so fakes and spies are set up before the controller and the registries
 * are reset after each test.
 */
#include "common/http/NetFailure.h"
#include "AsyncTestSupport.h"
#include "FakeClock.h"
#include "FakeService.h"
#include "core/base/BaseController.h"
#include "core/base/ControllerRegistry.h"
#include "core/base/Snackbar.h"
#include "core/channel/ChannelNames.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace core;
namespace names = core::channel::names;

namespace {

// How a scripted load ends.
enum class Outcome { success, empty, errorNoMessage, raisesText, raisesNetwork, raisesDecryption, raisesServer, raisesNotConfigured, throws, hold, silent };

// Counted outside the controllers because the tests read it after those objects are deleted. Only
// PageController adds to it; closing an OtherController leaves it unchanged.
int g_closed = 0;

// A controller whose load ends as the test scripted it. The outcome is read afresh at each load,
// so a test can change it between two loads of the same object.
class PageController : public BaseController {
    Q_OBJECT
public:
    Outcome outcome = Outcome::success;
    int loads = 0;
    // Belongs to the latest load that ran with Outcome::hold. Resolve it only after such a load
    // has started, since loadData replaces it.
    Promise<void> held;

    void onClose() override
    {
        ++g_closed;
        BaseController::onClose();
    }

protected:
    Future<void> loadData() override
    {
        // Counted before the outcome is acted on, so a load that throws or fails counts too.
        ++loads;
        switch (outcome) {
        case Outcome::success:
            showSuccess();
            break;
        case Outcome::empty:
            showEmpty();
            break;
        case Outcome::errorNoMessage:
            showError();
            break;
        case Outcome::raisesText:
            return Future<void>::failed(textFailure(QStringLiteral("暂无权限")));
        case Outcome::raisesNetwork:
            return Future<void>::failed(Failure::of(QStringLiteral("timeout"), QStringLiteral("network")));
        case Outcome::raisesDecryption:
            return Future<void>::failed(
                Failure::of(QStringLiteral("解密失败！原始错误: bad padding"), net::failure_code::kDecrypt));
        case Outcome::raisesServer:
            return Future<void>::failed(Failure::of(QStringLiteral("书籍不存在"), net::failure_code::kServer));
        case Outcome::raisesNotConfigured:
            return Future<void>::failed(Failure::of(QStringLiteral("api_host"), net::failure_code::kConfiguration));
        case Outcome::throws:
            // Leaves by exception before a future exists, unlike the failed futures above; the
            // caller has to cope with both ways of failing.
            throw std::runtime_error("decode");
        case Outcome::hold:
            // A fresh promise for each held load, so that a second one does not get the future an
            // earlier test step already resolved.
            held = Promise<void>();
            return held.future();
        case Outcome::silent:
            // The future still resolves below, but no show function was called: the load is over
            // while the state stays at loading.
            break;
        }
        return Future<void>::resolved();
    }
};

// A second type, used to show that lookup goes by type as well as by tag and that lazy builders
// work for any registered type.
class OtherController : public Controller {
    Q_OBJECT
};

// Waits until the controller's guarded load has ended.
bool waitIdle(PageController *c)
{
    // Spins the event loop for at most 2 seconds and returns false on timeout, so callers wrap it
    // in QVERIFY.
    return QTest::qWaitFor([c]() { return !c->loadRunning(); }, 2000);
}

// The outcome has to be set before put, because put starts the first load. The result is the new
// object itself, not what put returns, so use a type and tag that are still free: put deletes a
// duplicate and this pointer would then dangle.
PageController *initialised(Outcome outcome, const QString &tag = {})
{
    auto *c = new PageController;
    c->outcome = outcome;
    ControllerRegistry::instance().put(c, tag);
    return c;
}

} // namespace

// Tests with a _data partner run once per row, and init and cleanup run around each row, so no row
// sees controllers or counts from the one before.
class ControllerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void putFindAndTagsKeepInstancesApart();
    void secondRegistrationLeavesTheFirstInForce();
    void lazyPutBuildsOnFirstFindAndFenixRebuilds();
    void permanentSurvivesRouteAndPlainRemove();
    void routeRemovalDeletesOnlyItsControllers();

    void loadEndsInState_data();
    void loadEndsInState();
    void safeLoadIsIgnoredWhileALoadRuns();
    void reloadOnResume_data();
    void reloadOnResume();
    void reloadOnConnectivity_data();
    void reloadOnConnectivity();
    void closedControllerGetsNoLateAnswer();
    void closeEndsLifecycleAndConnectivityReactions();
};

void ControllerTest::init()
{
    g_closed = 0;
}

void ControllerTest::cleanup()
{
    // Drops controllers a test left registered, permanent ones included, so the next test can use
    // the same types and tags again.
    ControllerRegistry::instance().reset();
    core::channel::ServiceRegistry::instance().reset();
}

void ControllerTest::putFindAndTagsKeepInstancesApart()
{
    auto &registry = ControllerRegistry::instance();
    auto *first = initialised(Outcome::success, QStringLiteral("#a"));
    auto *second = initialised(Outcome::success, QStringLiteral("#b"));
    QCOMPARE(registry.find<PageController>(QStringLiteral("#a")), first);
    QCOMPARE(registry.find<PageController>(QStringLiteral("#b")), second);
    // A lookup without a tag does not fall back to a tagged instance.
    QCOMPARE(registry.find<PageController>(), nullptr);
    QCOMPARE(registry.find<OtherController>(QStringLiteral("#a")), nullptr);

    // QPointer turns null when its object is destroyed, which shows that remove deletes the
    // controller before it returns.
    QPointer<PageController> gone(first);
    QVERIFY(registry.remove<PageController>(QStringLiteral("#a")));
    QVERIFY(gone.isNull());
    QCOMPARE(g_closed, 1);
    QCOMPARE(registry.find<PageController>(QStringLiteral("#b")), second);
    QVERIFY(!registry.remove<PageController>(QStringLiteral("#a")));
}

void ControllerTest::secondRegistrationLeavesTheFirstInForce()
{
    auto &registry = ControllerRegistry::instance();
    auto *first = initialised(Outcome::success);
    // The registry keeps the first object, hands it back and deletes the newcomer, so callers must
    // go on with the pointer put returns.
    QPointer<PageController> duplicate(new PageController);
    QCOMPARE(registry.put(duplicate.data()), first);
    QVERIFY(duplicate.isNull());

    int built = 0;
    registry.lazyPut<OtherController>([&built]() { ++built; return new OtherController; });
    // This builder aborts the whole run if it is ever called, so the find below passes only when
    // the first builder was kept.
    registry.lazyPut<OtherController>([]() -> OtherController * { qFatal("replaced the first builder"); });
    QVERIFY(registry.find<OtherController>());
    QCOMPARE(built, 1);
}

void ControllerTest::lazyPutBuildsOnFirstFindAndFenixRebuilds()
{
    auto &registry = ControllerRegistry::instance();
    int built = 0;
    registry.lazyPut<PageController>([&built]() { ++built; return new PageController; });
    // The last argument makes this registration outlive the removal of its instance. The shared
    // counter ends at 3: one plain build, one for the first "#f" and one for its rebuild.
    registry.lazyPut<PageController>([&built]() { ++built; return new PageController; }, QStringLiteral("#f"), true);
    QCOMPARE(built, 0);

    PageController *plain = registry.find<PageController>();
    QVERIFY(plain && plain->isInitialized());
    QCOMPARE(plain->loads, 1); // onInit started the first load
    QCOMPARE(registry.find<PageController>(), plain);
    QCOMPARE(built, 1);

    // Without the flag, removal drops the builder along with the instance, so the next find
    // returns null instead of building again.
    QVERIFY(registry.remove<PageController>());
    QVERIFY(!registry.isRegistered<PageController>());
    QCOMPARE(registry.find<PageController>(), nullptr);

    QPointer<PageController> fenix = registry.find<PageController>(QStringLiteral("#f"));
    QVERIFY(registry.remove<PageController>(QStringLiteral("#f")));
    QVERIFY(fenix.isNull());
    QVERIFY(registry.isRegistered<PageController>(QStringLiteral("#f")));
    PageController *reborn = registry.find<PageController>(QStringLiteral("#f"));
    QVERIFY(reborn);
    QCOMPARE(built, 3);
}

void ControllerTest::permanentSurvivesRouteAndPlainRemove()
{
    auto &registry = ControllerRegistry::instance();
    registry.setCurrentRoute(QStringLiteral("#route1"));
    auto *kept = new PageController;
    // The third argument marks it permanent. Neither the end of its route nor a plain remove may
    // close it; only the remove with the force argument does, and the closing count of 1 at the
    // end shows nothing closed it earlier.
    registry.put(kept, {}, true);
    registry.routeRemoved(QStringLiteral("#route1"));
    QVERIFY(!registry.remove<PageController>());
    QCOMPARE(registry.find<PageController>(), kept);
    QVERIFY(registry.remove<PageController>({}, true));
    QCOMPARE(g_closed, 1);
}

void ControllerTest::routeRemovalDeletesOnlyItsControllers()
{
    auto &registry = ControllerRegistry::instance();
    // Registered before any route is set and first built while "#route2" is current. It goes with
    // the route of its first lookup, so removing "#route1" leaves it alone and removing "#route2"
    // deletes it.
    registry.lazyPut<OtherController>([]() { return new OtherController; });
    registry.setCurrentRoute(QStringLiteral("#route1"));
    QPointer<PageController> onFirst = initialised(Outcome::success, QStringLiteral("#route1"));
    registry.setCurrentRoute(QStringLiteral("#route2"));
    QPointer<PageController> onSecond = initialised(Outcome::success, QStringLiteral("#route2"));
    QPointer<OtherController> firstLookedUpOnSecond = registry.find<OtherController>();

    registry.routeRemoved(QStringLiteral("#route1"));
    QVERIFY(onFirst.isNull());
    QVERIFY(!onSecond.isNull());
    QVERIFY(!firstLookedUpOnSecond.isNull());

    registry.routeRemoved(QStringLiteral("#route2"));
    QVERIFY(onSecond.isNull());
    QVERIFY(firstLookedUpOnSecond.isNull());
    // Two PageControllers closed; the OtherController is deleted as well but is not counted.
    QCOMPARE(g_closed, 2);
}

// Message and retryable are compared only in error rows; in the others they are fillers.
void ControllerTest::loadEndsInState_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<LoadState>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retryable");
    QTest::newRow("success") << Outcome::success << LoadState::success << QString() << true;
    QTest::newRow("empty") << Outcome::empty << LoadState::empty << QString() << true;
    QTest::newRow("error without message") << Outcome::errorNoMessage << LoadState::error
                                           << QStringLiteral("加载失败，请稍后重试") << true;
    QTest::newRow("raised text shown unchanged") << Outcome::raisesText << LoadState::error << QStringLiteral("暂无权限")
                                                 << true;
    // The failure's own text, "timeout", is replaced by a general message, while text, decryption
    // and server failures keep theirs.
    QTest::newRow("client failure") << Outcome::raisesNetwork << LoadState::error << QStringLiteral("网络请求失败")
                                    << true;
    QTest::newRow("decryption failure keeps its text")
        << Outcome::raisesDecryption << LoadState::error << QStringLiteral("解密失败！原始错误: bad padding") << true;
    QTest::newRow("server refusal shows its message") << Outcome::raisesServer << LoadState::error
                                                      << QStringLiteral("书籍不存在") << true;
    // The one row without a retry. The failure carries "api_host", but the learner sees the fixed
    // text instead.
    QTest::newRow("no server configured: no retry")
        << Outcome::raisesNotConfigured << LoadState::error << net::kServerNotConfiguredText << false;
    QTest::newRow("throw before first wait") << Outcome::throws << LoadState::error << QStringLiteral("网络请求失败")
                                             << true;
    QTest::newRow("load that never reports") << Outcome::silent << LoadState::loading << QString() << true;
}

void ControllerTest::loadEndsInState()
{
    QFETCH(Outcome, outcome);
    QFETCH(LoadState, state);
    QFETCH(QString, message);
    QFETCH(bool, retryable);
    // Has to listen before the controller is registered, since the first load starts there and its
    // snackbar could otherwise be missed.
    QSignalSpy snackbar(&Snackbar::instance(), &Snackbar::shown);
    // An expected message that never arrives fails the test, so this also checks that these
    // failures are logged. The list holds the outcomes that raise or throw, not the one that calls
    // showError itself.
    if (outcome == Outcome::raisesText || outcome == Outcome::raisesNetwork || outcome == Outcome::throws
        || outcome == Outcome::raisesDecryption || outcome == Outcome::raisesServer
        || outcome == Outcome::raisesNotConfigured)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^API Error:")));
    auto *c = initialised(outcome);
    QVERIFY(waitIdle(c));
    QCOMPARE(c->loadState(), state);
    QCOMPARE(textOf(c->loadState()), textOf(state));
    if (state == LoadState::error) {
        QCOMPARE(c->errorMessage(), message);
        QCOMPARE(c->errorRetryable(), retryable);
        // One load error gives exactly one snackbar, with the same text as the page's error
        // message.
        QCOMPARE(snackbar.size(), 1);
        QCOMPARE(snackbar.first().at(0).toString(), QStringLiteral("提示"));
        QCOMPARE(snackbar.first().at(1).toString(), message);
    } else {
        QCOMPARE(snackbar.size(), 0);
    }
}

void ControllerTest::safeLoadIsIgnoredWhileALoadRuns()
{
    auto *c = initialised(Outcome::hold);
    QVERIFY(c->loadRunning());
    // The first load is still held, so this call must neither start a second load nor wait for the
    // first.
    auto dropped = c->safeLoadData();
    QVERIFY(dropped.isSettled()); // returns at once, not queued
    QCOMPARE(c->loads, 1);

    c->held.resolve();
    QVERIFY(waitIdle(c));
    // Switched before the next call, because another held load would never settle by itself.
    c->outcome = Outcome::success;
    auto next = c->safeLoadData();
    QVERIFY(testsupport::waitForSettled(next));
    QCOMPARE(c->loads, 2);
    QCOMPARE(c->loadState(), LoadState::success);
}

// Each row gives the first load's ending, the time passed on the fake clock, the lifecycle change
// and whether a second load follows. Error and empty reload on resume, content does not.
void ControllerTest::reloadOnResume_data()
{
    QTest::addColumn<Outcome>("first");
    QTest::addColumn<bool>("finishLoad");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<AppLifecycleState>("change");
    QTest::addColumn<bool>("reloads");
    const auto resumed = AppLifecycleState::resumed;
    QTest::newRow("error reloads") << Outcome::raisesText << true << 0LL << resumed << true;
    QTest::newRow("empty reloads") << Outcome::empty << true << 0LL << resumed << true;
    QTest::newRow("content stays") << Outcome::success << true << 5000LL << resumed << false;
    // The load has ended but the state still says loading. The limit is inclusive: 1999 ms keeps
    // the state, 2000 ms in the next row reloads.
    QTest::newRow("loading under 2 s stays") << Outcome::silent << true << 1999LL << resumed << false;
    QTest::newRow("loading 2 s after start reloads") << Outcome::silent << true << 2000LL << resumed << true;
    // 5000 ms is well past the limit, yet the guarded load is still running, so no second one
    // starts. That is why finishLoad is false here: waiting for it would time out.
    QTest::newRow("running load is not doubled") << Outcome::hold << false << 5000LL << resumed << false;
    QTest::newRow("paused is ignored") << Outcome::empty << true << 0LL << AppLifecycleState::paused << false;
    QTest::newRow("inactive is ignored") << Outcome::raisesText << true << 0LL << AppLifecycleState::inactive << false;
}

void ControllerTest::reloadOnResume()
{
    QFETCH(Outcome, first);
    QFETCH(bool, finishLoad);
    QFETCH(qint64, elapsedMs);
    QFETCH(AppLifecycleState, change);
    QFETCH(bool, reloads);
    // Built before the controller so that the first load starts on fake time and the advance below
    // counts from that start.
    testsupport::FakeClock clock;
    if (first == Outcome::raisesText)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^API Error:")));
    auto *c = initialised(first);
    if (finishLoad)
        QVERIFY(waitIdle(c));
    clock.advanceMs(elapsedMs);
    AppLifecycle::instance().notify(change);
    // Compared without waiting: a reload has to reach loadData within the notify call.
    QCOMPARE(c->loads, reloads ? 2 : 1);
}

// One event can carry several connection kinds. "none" anywhere in the list blocks the reload,
// even beside "wifi", and "bluetooth" alone does not count as being online.
void ControllerTest::reloadOnConnectivity_data()
{
    QTest::addColumn<Outcome>("first");
    QTest::addColumn<QVariant>("kinds");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("wifi after error") << Outcome::raisesText << QVariant(QStringList{"wifi"}) << true;
    QTest::newRow("ethernet when empty") << Outcome::empty << QVariant(QStringList{"ethernet"}) << true;
    QTest::newRow("mobile and vpn") << Outcome::empty << QVariant(QStringList{"mobile", "vpn"}) << true;
    QTest::newRow("content stays") << Outcome::success << QVariant(QStringList{"wifi"}) << false;
    QTest::newRow("none") << Outcome::raisesText << QVariant(QStringList{"none"}) << false;
    QTest::newRow("none wins over wifi") << Outcome::raisesText << QVariant(QStringList{"wifi", "none"}) << false;
    QTest::newRow("bluetooth alone") << Outcome::raisesText << QVariant(QStringList{"bluetooth"}) << false;
}

void ControllerTest::reloadOnConnectivity()
{
    QFETCH(Outcome, first);
    QFETCH(QVariant, kinds);
    QFETCH(bool, reloads);
    // Stands in for the connectivity channel and must exist before the controller is registered,
    // so that the controller can listen to it from the start.
    testsupport::FakeService connectivity(names::methods(names::kConnectivity));
    if (first == Outcome::raisesText)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^API Error:")));
    auto *c = initialised(first);
    QVERIFY(waitIdle(c));
    connectivity.sendEvent(kinds);
    QCOMPARE(c->loads, reloads ? 2 : 1);
}

// The page asks the server (a held fake call) and closes before the answer: the answer's
// step, which names the controller as its context, never runs.
void ControllerTest::closedControllerGetsNoLateAnswer()
{
    testsupport::FakeService api(QStringLiteral("quorvane/test_api"));
    // Set before the controller is registered, because registering it starts the load that makes
    // this call.
    api.hold(QStringLiteral("fetch"));
    // Shared with the controller so that the count can still be read after the controller is
    // deleted.
    auto answered = std::make_shared<int>(0);

    class AskingController : public BaseController {
    public:
        std::shared_ptr<int> answered;
        QString text;

    protected:
        Future<void> loadData() override
        {
            return core::channel::ServiceRegistry::instance()
                .invokeMethod(QStringLiteral("quorvane/test_api"), QStringLiteral("fetch"))
                .then(this, [this](const QVariant &v) {
                    ++*answered;
                    text = v.toString(); // would touch freed memory if the step ran
                    showSuccess();
                });
        }
    };
    auto *asking = new AskingController;
    asking->answered = answered;
    auto &registry = ControllerRegistry::instance();
    registry.setCurrentRoute(QStringLiteral("#page"));
    registry.put(asking, QStringLiteral("#page"));
    // The call must have reached the fake before the page closes, or there would be no pending
    // answer to release.
    QVERIFY(QTest::qWaitFor([&api]() { return api.count(QStringLiteral("fetch")) == 1; }, 2000));

    registry.routeRemoved(QStringLiteral("#page"));
    QVERIFY(api.release(QStringLiteral("fetch"), QStringLiteral("late")));
    // Gives a late step time to run on the event loop; without the wait the count would be 0
    // whether or not the step was cancelled.
    QTest::qWait(50);
    QCOMPARE(*answered, 0);
}

void ControllerTest::closeEndsLifecycleAndConnectivityReactions()
{
    testsupport::FakeService connectivity(names::methods(names::kConnectivity));
    // Empty is a state that reloads on both resume and wifi, so a count that stays at 1 shows the
    // reactions ended, not that the state ruled them out.
    auto *c = initialised(Outcome::empty);
    QVERIFY(waitIdle(c));
    // Keep the object alive past onClose to see that nothing reaches it any more.
    c->onClose();
    AppLifecycle::instance().notify(AppLifecycleState::resumed);
    connectivity.sendEvent(QStringList{QStringLiteral("wifi")});
    QCOMPARE(c->loads, 1);
}

// Classes with Q_OBJECT are defined in this source file, so the moc output has to be included
// after them.
QTEST_MAIN(ControllerTest)
#include "tst_controllers.moc"
