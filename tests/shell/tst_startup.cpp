// The start-up order, the app-wide controller registrations and the life-cycle reactions.

#include "AsyncTestSupport.h"
#include "FakeService.h"
#include "PreferenceFixture.h"
#include "app/AppLifecycleObserver.h"
#include "app/AppRoot.h"
#include "app/AppStartup.h"
#include "app/GetControllerUtils.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "common/local/CredentialStore.h"
#include "common/navigation/Navigator.h"
#include "common/service/DesktopWindowService.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ChannelNames.h"
#include "core/device/DeviceUtil.h"
#include "core/device/ScreenAdaptation.h"
#include "page/tab_page/TabPage.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WriteController.h"

#include <QTest>
#include <QVBoxLayout>

using namespace core;
namespace names = core::channel::names;
using testsupport::FakeService;
using testsupport::waitForSettled;

// Runs the application's start-up with fake channels and replaceable hooks, then checks the step
// order, the registered controllers and the reactions to life-cycle changes. The controller
// registry, window service, account API and credential store are set process-wide, so init() and
// cleanup() put them into a known state around each test. Promises held by the test decide when an
// awaited step may finish, which makes the order visible.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void runsInOrderAndStartsTheUiLast();
    void registersTheAppWideControllers();
    void foregroundRefreshesTheUserAndQuitClosesTheDatabase();
    void deviceInformationOfThisBuild();

private:
    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    std::unique_ptr<FakeService> m_window;
    std::unique_ptr<FakeService> m_screen;
    std::unique_ptr<FakeService> m_package;
};

void StartupTest::init()
{
    m_prefs = std::make_unique<testsupport::PreferenceFixture>();
    // Replaced before any test code runs, so that start-up and user data work on a fresh in-memory
    // store.
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    m_window = std::make_unique<FakeService>(names::methods(names::kWindowManager));
    m_screen = std::make_unique<FakeService>(names::methods(names::kScreenGeometry));
    m_package = std::make_unique<FakeService>(names::methods(names::kPackageInfo));
    m_package->answer(QStringLiteral("getAll"), QVariantMap{{QStringLiteral("appName"), QStringLiteral("Quorvane")},
                                                            {QStringLiteral("version"), QStringLiteral("1.2.3")},
                                                            {QStringLiteral("packageName"), QStringLiteral("app.quorvane")}});
    ControllerRegistry::instance().reset();
    DesktopWindowService::instance().reset();
    ScreenAdaptation::instance().reset();
}

void StartupTest::cleanup()
{
    ControllerRegistry::instance().reset();
    DesktopWindowService::instance().reset();
    // Drops the API a test may have installed: its lambda refers to a counter on that test's
    // stack, which is gone by now.
    UserInfoController::setAccountApi({});
    m_window.reset();
    m_screen.reset();
    m_package.reset();
    m_prefs.reset();
}

void StartupTest::runsInOrderAndStartsTheUiLast()
{
    QWidget content;
    new QVBoxLayout(&content);
    content.resize(1251, 834);
    content.show();

    // The hooks return futures of these two promises, so the test decides when each step ends.
    // database is resolved halfway through; keyboard stays open to the end.
    Promise<void> database;
    Promise<void> keyboard;
    int overrides = 0;
    StartupHooks hooks;
    hooks.installHttpOverrides = [&overrides]() { ++overrides; };
    hooks.initDatabase = [database]() { return database.future(); };
    hooks.initKeyboard = [keyboard]() { return keyboard.future(); };
    AppStartup startup(&content, hooks);
    const auto running = startup.run();

    // The window waits for the database, the last of the awaited steps.
    QTRY_VERIFY(startup.steps().contains(QStringLiteral("database")));
    QTest::qWait(30);
    QVERIFY(!startup.steps().contains(QStringLiteral("window")));
    QCOMPARE(m_window->count(QStringLiteral("waitUntilReadyToShow")), 0);

    database.resolve();
    QVERIFY(waitForSettled(running));
    QVERIFY(!running.isFailed());
    // A step is listed when it begins, not when it ends: "database" appeared above while its
    // promise was open, and "keyboard" stands here although it never settles.
    QCOMPARE(startup.steps(),
             QStringList({"binding", "httpOverrides", "lifecycleObserver", "systemOverlay", "controllers",
                          "screenSize", "deviceInfo", "preferences", "database", "keyboard", "window",
                          "orientations", "ui"}));
    QCOMPARE(overrides, 1);
    QCOMPARE(m_window->methods().last(), QStringLiteral("focus"));
    // The keyboard manager is still starting while the first page shows.
    QVERIFY(!keyboard.isSettled());

    // There are two navigators. The outer one shows AppRoot under "/", and AppRoot holds an inner
    // one whose first page is the TabPage.
    Navigator *root = startup.rootNavigator();
    QVERIFY(root);
    QCOMPARE(root->topRoute()->name(), QStringLiteral("/"));
    auto *appRoot = qobject_cast<AppRoot *>(root->topRoute()->widget());
    QVERIFY(appRoot);
    QVERIFY(qobject_cast<TabPage *>(appRoot->innerNavigator()->topRoute()->widget()));
}

void StartupTest::registersTheAppWideControllers()
{
    auto &registry = ControllerRegistry::instance();
    QVERIFY(waitForSettled(GetControllerUtils::instance().lazyInitAllController()));
    // The player is prepared as soon as registration ends, while the user controller is only
    // registered and waits for its first use.
    QVERIFY(registry.isPrepared<media::TxVodPlayerGetController>());
    QVERIFY(registry.isRegistered<UserInfoController>());
    QVERIFY(!registry.isPrepared<UserInfoController>());
    QCOMPARE(registry.keys().size(), 14);

    // Word-study step controllers come back after deletion; the spelling controller does not.
    QVERIFY(registry.find<wordstudy::WriteController>());
    // The same steps, find, remove and find again, run for both controllers; only the last result
    // differs.
    registry.remove<wordstudy::WriteController>();
    QVERIFY(registry.find<wordstudy::WriteController>());
    QVERIFY(registry.find<wordstudy::SpellController>());
    registry.remove<wordstudy::SpellController>();
    QVERIFY(!registry.find<wordstudy::SpellController>());

    // A second registration keeps the running player.
    auto *player = registry.find<media::TxVodPlayerGetController>();
    QVERIFY(waitForSettled(GetControllerUtils::instance().lazyInitAllController()));
    QCOMPARE(registry.find<media::TxVodPlayerGetController>(), player);
}

void StartupTest::foregroundRefreshesTheUserAndQuitClosesTheDatabase()
{
    int detailCalls = 0;
    UserAccountApi api;
    api.getUserDetail = [&detailCalls]() {
        ++detailCalls;
        return Future<net::user_detail::UserDetail>::resolved({});
    };
    UserInfoController::setAccountApi(api);
    QVERIFY(waitForSettled(GetControllerUtils::instance().lazyInitAllController()));
    auto *user = UserInfoController::to();
    net::user_detail::UserDetail detail;
    detail.domainId = QStringLiteral("d-1");
    // Saving must not fetch the details itself: the counter is still 0 when it is checked below.
    QVERIFY(waitForSettled(user->saveUserInfo(detail)));

    int closes = 0;
    AppLifecycleObserver observer([&closes]() { ++closes; });
    // None of these three states may refresh the user or close the database; the wait gives a late
    // reaction time to show.
    for (auto quiet : {AppLifecycleState::inactive, AppLifecycleState::hidden, AppLifecycleState::paused})
        AppLifecycle::instance().notify(quiet);
    QTest::qWait(20);
    QCOMPARE(detailCalls, 0);
    QCOMPARE(closes, 0);

    AppLifecycle::instance().notify(AppLifecycleState::resumed);
    QTRY_COMPARE(detailCalls, 1);
    AppLifecycle::instance().notify(AppLifecycleState::detached);
    // Checked at once, without the retry used for the refresh, so the close callback has to run
    // inside notify().
    QCOMPARE(closes, 1);
}

void StartupTest::deviceInformationOfThisBuild()
{
    QVERIFY(waitForSettled(DeviceUtil::initAppAllInfo()));
    // Version and package name come from the answer scripted in init(). Brand, type and model are
    // not part of that answer, so the build itself must supply them.
    QCOMPARE(DeviceUtil::appVersion, QStringLiteral("1.2.3"));
    QCOMPARE(DeviceUtil::packageName, QStringLiteral("app.quorvane"));
    QCOMPARE(DeviceUtil::appBrand(), QStringLiteral("ios"));
    QCOMPARE(DeviceUtil::deviceType, 1);
    const auto model = DeviceUtil::getDeviceModel();
    QVERIFY(waitForSettled(model));
    // result() is dereferenced, so the future has to be settled first.
    QCOMPARE(*model.result(), QStringLiteral("other"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
