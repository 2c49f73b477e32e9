/*
 * Tests what a page shows in its loading, empty, error and success states, along with the
 * empty-page variants, the refresh list and the lifetime of page controllers. RecordController
 * returns a future that the test settles itself, so a load stays open as long as a test needs and
 * states can be set directly through the show calls. init() puts a navigator with a "/" page in a
 * visible window, because the tests take snapshots and click real buttons. Several tests then
 * remove a page and check through a QPointer that its controller went with it.
 */
#include "AsyncTestSupport.h"
#include "LayoutCheck.h"
#include "common/navigation/RouteUtils.h"
#include "common/route/PlaceholderPage.h"
#include "core/base/BaseView.h"
#include "core/widgets/PageStateViews.h"
#include "widget/GetBindWidget.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>

#include <algorithm>

using namespace core;

namespace {

// A page whose loads are answered by the test.
class RecordController : public BaseController {
    Q_OBJECT
public:
    // Counts how often a load was started, which is how the tests tell a reload from a mere change
    // of state.
    int loads = 0;
    Promise<void> pending;

protected:
    Future<void> loadData() override
    {
        ++loads;
        // Each load gets a new promise. With a single one, a reload after resolve() would hand
        // back a future that is already finished.
        pending = Promise<void>();
        return pending.future();
    }
};

class RecordView : public BaseView<RecordController> {
    Q_OBJECT
public:
    RecordView() : BaseView<RecordController>([]() { return new RecordController; }) {}
    QString pageTitle() const override { return QStringLiteral("学习记录"); }
    QWidget *buildWidget() override
    {
        auto *list = new QLabel(QStringLiteral("Unit 1  Hello!\nUnit 2  My family"));
        // The tests find the content by this object name, which sets it apart from the state views
        // that can take its place as the current body.
        list->setObjectName(QStringLiteral("recordContent"));
        list->setAlignment(Qt::AlignCenter);
        list->setStyleSheet(QStringLiteral("font-size: 18px;"));
        return list;
    }
};

class RecordStatePage : public BaseState<RecordController> {
    Q_OBJECT
public:
    RecordStatePage() : BaseState<RecordController>([]() { return new RecordController; }) {}
    QWidget *buildWidget() override { return new QLabel(QStringLiteral("tabs")); }
};

class BoundController : public Controller {
    Q_OBJECT
};

} // namespace

class StatePagesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void viewFollowsTheFourLoadStates();
    void retryReloadsAndBackPops();
    void emptyPageVariants_data();
    void emptyPageVariants();
    void loginVariantOpensTheLoginPage();
    void statePicturesLoad_data();
    void statePicturesLoad();
    void getBindWidgetDeletesItsControllerWhenGone();
    void statefulPageDeletesItsControllerWhenGone();
    void smartRefreshStartsOnePullAtATime();

private:
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};

void StatePagesTest::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(834, 556);
    m_navigator = RouteUtils::createRootNavigator(m_window.get());
    m_navigator->resize(834, 556);
    // The page is pushed as a ready widget with its name in the settings, so nothing has to be
    // registered with the navigator.
    m_navigator->pushPage(new QLabel(QStringLiteral("tabs")), RouteSettings{QStringLiteral("/"), {}});
    m_window->show();
    // Snapshots and simulated clicks need a window that is really on screen, so the test waits
    // until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void StatePagesTest::cleanup()
{
    // Pages and controllers go with the window first and get a turn of the event loop for deferred
    // deletions. Only then is the shared registry cleared.
    m_window.reset();
    QTest::qWait(1);
    ControllerRegistry::instance().reset();
}

void StatePagesTest::viewFollowsTheFourLoadStates()
{
    auto *view = new RecordView;
    RouteUtils::push(nullptr, view);
    RecordController *c = view->controller();
    QVERIFY(c);
    QCOMPARE(c->loads, 1); // the route's first lookup made it and started the load
    QVERIFY(qobject_cast<PageLoadingWidget *>(view->currentBody()));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_state_loading"));

    // The promise of the first load is never resolved in this test. The states change only through
    // these direct calls, and the view swaps its body at once, without a turn of the event loop.
    c->showEmpty();
    auto *empty = qobject_cast<EmptyStateView *>(view->currentBody());
    QVERIFY(empty);
    QVERIFY(empty->findChild<QLabel *>()->text() == QStringLiteral("暂无数据"));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_state_empty"));

    c->showError(QStringLiteral("加载失败"));
    auto *error = qobject_cast<ErrorStateView *>(view->currentBody());
    QVERIFY(error);
    QCOMPARE(error->message(), QStringLiteral("加载失败"));
    QCOMPARE(error->retryButton()->text(), QStringLiteral("重新加载"));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_state_error"));

    c->showSuccess();
    // This pointer is compared again after another round of loading and success, so the content
    // widget must be kept while a state view is shown.
    auto *content = view->currentBody();
    QCOMPARE(content->objectName(), QStringLiteral("recordContent"));
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_state_success"));
    c->showLoading();
    c->showSuccess();
    QCOMPARE(view->currentBody(), content); // the content is built once

    // An empty message falls back to the view's own default text.
    ErrorStateView noMessage(QString(), {});
    QCOMPARE(noMessage.message(), QStringLiteral("加载失败"));
}

void StatePagesTest::retryReloadsAndBackPops()
{
    auto *view = new RecordView;
    RouteUtils::push(nullptr, view);
    QPointer<RecordController> c = view->controller();
    // The first load is finished before the retry, so the count of 2 below can only come from a
    // newly started load.
    c->pending.resolve();
    QTRY_VERIFY(!c->loadRunning());
    c->showError();
    auto *error = qobject_cast<ErrorStateView *>(view->currentBody());
    // showError() without an argument supplies this longer text, which differs from the default
    // that ErrorStateView uses for an empty message.
    QCOMPARE(error->message(), QStringLiteral("加载失败，请稍后重试"));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // The click starts the reload synchronously. Its promise stays open, so the page is closed
    // below while a load is running.
    QCOMPARE(c->loads, 2);

    // The back control pops the page; its controller goes with the route, mid-load.
    QTest::mouseClick(view->findChild<QWidget *>(QStringLiteral("appBarBack")), Qt::LeftButton);
    QCOMPARE(m_navigator->depth(), 1);
    QTRY_VERIFY(c.isNull());
}

void StatePagesTest::emptyPageVariants_data()
{
    QTest::addColumn<bool>("needLogin");
    QTest::addColumn<bool>("noInternet");
    QTest::addColumn<EmptyPage::Variant>("variant");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << false << false << EmptyPage::Variant::plain << QStringLiteral("暂无单词");
    QTest::newRow("login") << true << false << EmptyPage::Variant::login << QStringLiteral("暂无内容 请登录");
    // With both flags set the login variant takes precedence, so a user who must log in is not
    // shown the network message.
    QTest::newRow("login wins") << true << true << EmptyPage::Variant::login << QStringLiteral("暂无内容 请登录");
    QTest::newRow("no network") << false << true << EmptyPage::Variant::noInternet << QStringLiteral("暂时无法连接网络");
}

void StatePagesTest::emptyPageVariants()
{
    QFETCH(bool, needLogin);
    QFETCH(bool, noInternet);
    QFETCH(EmptyPage::Variant, variant);
    QFETCH(QString, text);
    EmptyPage page(QStringLiteral("暂无单词"), needLogin, noInternet);
    page.resize(375, 300);
    QCOMPARE(page.variant(), variant);
    // The message passed in appears only in the plain variant; the login and network variants
    // replace it with texts of their own.
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("emptyPageMessage"))->text(), text);
    if (variant == EmptyPage::Variant::noInternet) {
        QCOMPARE(page.actionButton()->text(), QStringLiteral("重试"));
        QTest::mouseClick(page.actionButton(), Qt::LeftButton); // no onRetry: nothing happens
        int retried = 0;
        // The retry callback is the optional last argument. The page above leaves it out, so its
        // button has nothing to call.
        EmptyPage withRetry({}, false, true, [&retried]() { ++retried; });
        QTest::mouseClick(withRetry.actionButton(), Qt::LeftButton);
        QCOMPARE(retried, 1);
    }
}

void StatePagesTest::statePicturesLoad_data()
{
    QTest::addColumn<bool>("needLogin");
    QTest::addColumn<bool>("noInternet");
    QTest::newRow("login") << true << false;
    QTest::newRow("no network") << false << true;
    // With both flags false the row stands for PageEmptyWidget, which statePicturesLoad() handles
    // in a branch of its own.
    QTest::newRow("dubbing empty") << false << false;
}

// Each state view's picture is in the resources (a missing one leaves a blank box).
void StatePagesTest::statePicturesLoad()
{
    QFETCH(bool, needLogin);
    QFETCH(bool, noInternet);
    if (!needLogin && !noInternet) {
        PageEmptyWidget empty;
        const QList<QLabel *> labels = empty.findChildren<QLabel *>();
        // This view shows its picture as a pixmap in one of several labels, so one label with a
        // non-null pixmap is enough.
        const bool pictured = std::any_of(labels.begin(), labels.end(),
                                          [](QLabel *label) { return !label->pixmap().isNull(); });
        QVERIFY(pictured);
        return;
    }
    EmptyPage page({}, needLogin, noInternet);
    auto *picture = page.findChild<QSvgWidget *>();
    QVERIFY(picture);
    // The QSvgWidget exists even when its file could not be loaded, so finding it proves nothing.
    // Only the renderer knows whether it holds a valid picture.
    QVERIFY(picture->renderer()->isValid());
}

void StatePagesTest::loginVariantOpensTheLoginPage()
{
    auto *page = new EmptyPage(QStringLiteral("暂无数据"), true, false);
    RouteUtils::push(nullptr, page);
    testsupport::snapshotAndCheck(m_window.get(), QStringLiteral("framework_empty_login"));
    QTest::mouseClick(page->actionButton(), Qt::LeftButton);
    // The click pushes the login route synchronously, so it is already on top here. The cast
    // yields null if any other page was opened.
    auto *login = qobject_cast<PlaceholderPage *>(m_navigator->topRoute()->widget());
    QVERIFY(login);
    QCOMPARE(login->routeName(), QStringLiteral("/login"));
}

void StatePagesTest::getBindWidgetDeletesItsControllerWhenGone()
{
    auto &registry = ControllerRegistry::instance();
    QPointer<BoundController> bound = registry.put(new BoundController);
    // The widget is bound to the registered controller and takes it along when destroyed, out of
    // both memory and the registry. The unrelated label below stays alive and must not prevent
    // that.
    auto bind = std::make_unique<GetBindWidget>(bound, new QLabel(QStringLiteral("single")));
    QLabel otherView(QStringLiteral("still shows it"));
    QCOMPARE(bind->registryKey(), QStringLiteral("BoundController"));
    bind.reset();
    // Checked straight after the reset with no event loop in between, so the controller has to be
    // deleted immediately and not by a deferred delete.
    QVERIFY(bound.isNull());
    QVERIFY(!registry.isRegistered<BoundController>());
}

void StatePagesTest::statefulPageDeletesItsControllerWhenGone()
{
    auto page = std::make_unique<RecordStatePage>();
    // With no route to supply a controller, it comes from the factory given to the BaseState
    // constructor.
    page->attachToRoute(nullptr); // embedded outside any route
    QPointer<RecordController> c = page->controller();
    QVERIFY(c);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("appBar")));
    page.reset();
    QVERIFY(c.isNull());
    QVERIFY(!ControllerRegistry::instance().isRegistered<RecordController>());
}

void StatePagesTest::smartRefreshStartsOnePullAtATime()
{
    // Declared before the list that points to it, so it is destroyed after the list. The same
    // order is used for second and more below.
    RefreshController refresh;
    int refreshes = 0;
    int loads = 0;
    SmartRefreshOptions options;
    options.onRefresh = [&refreshes]() { ++refreshes; };
    options.onLoadMore = [&loads]() { ++loads; };
    SmartRefreshWidget list(&refresh, new QListWidget, options);
    QVERIFY(list.pullDownEnabled() && list.pullUpEnabled());
    QVERIFY(list.pullDown());
    // Refreshing and loading more exclude each other: pullUp() answers false until
    // refreshCompleted() ends the running refresh.
    QVERIFY(!list.pullUp()); // a refresh is running
    refresh.refreshCompleted();
    QVERIFY(list.pullUp());
    // Ends the running load and also marks the data as exhausted, so a further pullUp() is refused
    // although nothing is running.
    refresh.loadNoData();
    QVERIFY(!list.pullUp()); // no more data
    QCOMPARE(refreshes, 1);
    QCOMPARE(loads, 1);

    SmartRefreshOptions loadOnly = options;
    // The copied options keep the same callbacks, so the last pullUp() raises loads to 2. That is
    // why both counters are compared before this point.
    loadOnly.pullDownEnabled = false;
    RefreshController second;
    SmartRefreshWidget more(&second, new QListWidget, loadOnly);
    QVERIFY(!more.pullDown());
    QVERIFY(more.pullUp());
}

QTEST_MAIN(StatePagesTest)
#include "tst_state_pages.moc"
