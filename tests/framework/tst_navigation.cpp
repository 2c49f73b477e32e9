/*
 * Runs the navigator, its route observer, the per-page controllers and the event bus against a
 * real event loop. init() builds a window with a root navigator showing the "/" page; the tests
 * then push and pop routes and use the QTRY macros where a result comes only after the event loop
 * has run. The route observer, event bus and registries are reached through static accessors and
 * outlive a single test, so cleanup() resets the controller registry once the window is gone.
 * Small pages and controllers defined here stand for real ones, and a fake service holds back
 * answers so that a page can be closed while its request is open.
 */
#include "AsyncTestSupport.h"
#include "FakeService.h"
#include "common/navigation/RouteUtils.h"
#include "core/base/BaseView.h"
#include "core/base/BaseViewRoute.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"

#include <QLabel>
#include <QTest>

using namespace core;

namespace {

// Q_OBJECT gives the class its own meta-object name. Without it className() would report QWidget,
// and the tests expect the name "PlainPage".
class PlainPage : public QWidget {
    Q_OBJECT
};

class OtherPage : public QWidget {
    Q_OBJECT
};

// A page controller whose load answers with the route argument it was built from.
class BookController : public BaseController {
    Q_OBJECT
public:
    // The parameter hides the member of the same name: the initializer moves the parameter into
    // the member.
    explicit BookController(QString book) : book(std::move(book)) {}
    QString book;

protected:
    Future<void> loadData() override
    {
        // The state is set before the already resolved future is returned, so this load is
        // complete by the time loadData() returns.
        showSuccess();
        return Future<void>::resolved();
    }
};

class BookView : public BaseView<BookController> {
    Q_OBJECT
public:
    // The label copies the book's text when it is built, so a later change of book would not show
    // in it.
    QWidget *buildWidget() override { return new QLabel(controller()->book); }
};

// Both page() and controller() make a new object on each call. That is what lets two "/book"
// routes be open at once with different arguments.
class BookRoute : public BaseViewRoute<BookController> {
public:
    QString name() const override { return QStringLiteral("/book"); }
    QWidget *page() const override { return new BookView; }
    BookController *controller(const QVariant &arguments) const override
    {
        return new BookController(arguments.toString());
    }
};

// Asks a (held) fake server for its word list; counts the answers that reach it.
int g_answers = 0;

class WordListController : public BaseController {
    Q_OBJECT
public:
    QStringList words;

protected:
    Future<void> loadData() override
    {
        // Passing this as the context ties the callback to the controller's lifetime, which
        // matters because the lambda captures this. pageClosedMidRequestGetsNoAnswer() relies on
        // the callback not running after the controller is deleted.
        return core::channel::ServiceRegistry::instance()
            .invokeMethod(QStringLiteral("quorvane/test_words"), QStringLiteral("list"))
            .then(this, [this](const QVariant &answer) {
                ++g_answers;
                // The words must be stored before showSuccess(), because buildWidget() reads them
                // when the content is built.
                words = answer.toStringList();
                showSuccess();
            });
    }
};

class WordListView : public BaseView<WordListController> {
    Q_OBJECT
public:
    // These views are pushed directly and not by route name, so the view brings its own factory
    // for the controller.
    WordListView() : BaseView<WordListController>([]() { return new WordListController; }) {}
    QWidget *buildWidget() override { return new QLabel(controller()->words.join(QLatin1Char(' '))); }
};

// Collects the route announcements of the event bus.
struct RouteEvents : QObject {
    QStringList names;
    RouteEvents()
    {
        // The subscription is bound to this object and ends with it. An event without a route name
        // is recorded as an empty string, which is why the expected lists below contain QString().
        EventBusHelper::eventBus().on<OnRouteChangeEvent>(this, [this](const OnRouteChangeEvent &e) {
            names.append(e.value.value_or(QString()));
        });
    }
};

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pushAnnouncesTypeThenRouteName();
    void popAnswersThePushAndUncoversThePageBelow();
    void popUntilPopsExactlyOne();
    void popUntilByNameReturnsToTheTabPage();
    void firstRouteIsNeverPopped();
    void stackedPagesOfOneTypeKeepTheirOwnControllers();
    void pageClosedMidRequestGetsNoAnswer();
    void pageRouteRule_data();
    void pageRouteRule();
    void popupsAreKeptApartFromPages();
    void eventBusDeliversLaterToSubscribersPresentAtFire();
    void subscriptionEndsWithItsReceiver();

private:
    std::unique_ptr<QWidget> m_window;
    // The tests never delete this pointer. init() sets it again for each new window, so it must
    // not be used after cleanup().
    Navigator *m_navigator = nullptr;
};

void NavigationTest::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(834, 556);
    m_navigator = RouteUtils::createRootNavigator(m_window.get());
    m_navigator->resize(834, 556);
    // Both names are registered before the first pushNamed(), which looks its page up by name.
    m_navigator->addPage(GetPage{QStringLiteral("/"), [](Route *) { return new QLabel(QStringLiteral("tabs")); }, {}});
    m_navigator->addPage(getPage<BookRoute>());
    m_navigator->pushNamed(QStringLiteral("/"));
    m_window->show();
    QTest::qWait(1); // drains the announcement of the first route
}

void NavigationTest::cleanup()
{
    // The window goes first so that pages and controllers are torn down while the registry still
    // holds its entries. The short wait lets deferred deletions run before the registry is
    // emptied.
    m_window.reset();
    QTest::qWait(1);
    ControllerRegistry::instance().reset();
}

void NavigationTest::pushAnnouncesTypeThenRouteName()
{
    RouteEvents events;
    RouteUtils::push(nullptr, new PlainPage);
    QVERIFY(events.names.isEmpty()); // delivered later, never inside push
    // Pushing a page without a route name gives two announcements: the class name first, then an
    // empty string for the absent name. The named push further down gives just one.
    QTRY_COMPARE(events.names, (QStringList{QStringLiteral("PlainPage"), QString()}));

    events.names.clear();
    m_navigator->pushNamed(QStringLiteral("/book"), QStringLiteral("b1"));
    QTRY_COMPARE(events.names, QStringList{QStringLiteral("/book")});
    QCOMPARE(RouteUtils::routeObserver().currentRoute()->name(), QStringLiteral("/book"));
    // The three page routes are "/", the unnamed PlainPage and "/book".
    QCOMPARE(RouteUtils::routeObserver().pageRoutes().size(), 3);
}

void NavigationTest::popAnswersThePushAndUncoversThePageBelow()
{
    auto *page = new PlainPage;
    // A QPointer turns null when its object is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<PlainPage> guard(page);
    // The future returned by push() settles when the page is popped and carries the value handed
    // to pop().
    auto result = RouteUtils::push(nullptr, page);
    QVERIFY(page->isVisible());
    // Subscribing only after the push keeps the push's own announcements out of the list, since
    // the bus delivers to those subscribed at the time of the fire. What remains are the two from
    // the pop.
    RouteEvents events;
    RouteUtils::pop(page, QStringLiteral("done"));
    // The page is hidden at once, inside pop(), although the object itself is deleted later.
    QVERIFY(!page->isVisible());
    QVERIFY(testsupport::waitForSettled(result));
    QCOMPARE(result.result()->toString(), QStringLiteral("done"));
    QTRY_COMPARE(events.names, (QStringList{QString(), QStringLiteral("/")}));
    QVERIFY(guard.isNull()); // deleted from the event loop after the pop
    QCOMPARE(m_navigator->depth(), 1);
    QVERIFY(m_navigator->topRoute()->widget()->isVisible());
}

void NavigationTest::popUntilPopsExactlyOne()
{
    RouteUtils::push(nullptr, new PlainPage);
    auto *top = new OtherPage;
    RouteUtils::push(nullptr, top);
    QCOMPARE(m_navigator->depth(), 3);
    // Despite the name, one call removes a single route: the depth goes from 3 to 2 and the
    // PlainPage below comes to the top.
    RouteUtils::popUntil(top);
    QCOMPARE(m_navigator->depth(), 2);
    QCOMPARE(RouteUtils::pageTypeName(m_navigator->topRoute()->widget()), QStringLiteral("PlainPage"));
}

void NavigationTest::popUntilByNameReturnsToTheTabPage()
{
    RouteUtils::push(nullptr, new PlainPage);
    m_navigator->pushNamed(QStringLiteral("/book"), QStringLiteral("b1"));
    RouteUtils::push(nullptr, new OtherPage);
    // With no name given, the call unwinds to "/" and passes the named "/book" route on the way,
    // taking the depth from 4 to 1.
    RouteUtils::popUntilByName(nullptr);
    QCOMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->topRoute()->name(), QStringLiteral("/"));
}

void NavigationTest::firstRouteIsNeverPopped()
{
    // With one route left pop() answers false and popUntil() does nothing, so the navigator is
    // never left empty.
    QVERIFY(!m_navigator->pop());
    RouteUtils::popUntil(nullptr);
    QCOMPARE(m_navigator->depth(), 1);
}

// Two pages of one type, each with its own controller from its own route arguments; closing
// the upper one leaves the lower one's controller working.
void NavigationTest::stackedPagesOfOneTypeKeepTheirOwnControllers()
{
    m_navigator->pushNamed(QStringLiteral("/book"), QStringLiteral("first"));
    auto *lower = qobject_cast<BookView *>(m_navigator->topRoute()->widget());
    m_navigator->pushNamed(QStringLiteral("/book"), QStringLiteral("second"));
    auto *upper = qobject_cast<BookView *>(m_navigator->topRoute()->widget());
    QVERIFY(lower && upper);
    // Taken as QPointers before the pop, because the upper controller is deleted with its route
    // and a raw pointer would dangle.
    QPointer<BookController> lowerController = lower->controller();
    QPointer<BookController> upperController = upper->controller();
    QVERIFY(lowerController && upperController && lowerController != upperController);
    QCOMPARE(lowerController->book, QStringLiteral("first"));
    QCOMPARE(upperController->book, QStringLiteral("second"));

    RouteUtils::pop(upper);
    QTRY_VERIFY(upperController.isNull());
    QVERIFY(!lowerController.isNull());
    QCOMPARE(lower->controller(), lowerController.data());
    // Loading again after the upper page is gone proves that the lower controller is still usable,
    // although both had the same type and route name.
    QVERIFY(testsupport::waitForSettled(lowerController->safeLoadData()));
    QCOMPARE(lowerController->loadState(), LoadState::success);
    auto *content = qobject_cast<QLabel *>(lower->currentBody());
    QVERIFY(content);
    QCOMPARE(content->text(), QStringLiteral("first"));
}

// The learner leaves the page while its request is in flight: the answer arrives after the
// page and its controller are gone and reaches neither.
void NavigationTest::pageClosedMidRequestGetsNoAnswer()
{
    testsupport::FakeService server(QStringLiteral("quorvane/test_words"));
    // Held requests stay unanswered until release() is called, which gives the test time to close
    // a page in between.
    server.hold(QStringLiteral("list"));
    g_answers = 0;
    auto *first = new WordListView;
    RouteUtils::push(nullptr, first);
    QPointer<WordListController> firstController = first->controller();
    auto *second = new WordListView;
    RouteUtils::push(nullptr, second);
    QVERIFY(second->controller() != firstController);
    // Both views send a request of their own, so two answers have to be released later.
    QTRY_COMPARE(server.count(QStringLiteral("list")), 2);

    RouteUtils::pop(second);
    QTRY_COMPARE(m_navigator->depth(), 2);
    // Gives the popped page's deferred deletion a chance to run before the answers go out.
    // Otherwise its controller might still be alive to receive one.
    QTest::qWait(1);
    // Both releases must succeed, including the one whose asker has gone: the server still
    // answers, and the answer is dropped on the receiving side.
    QVERIFY(server.release(QStringLiteral("list"), QStringList{QStringLiteral("apple")}));
    QVERIFY(server.release(QStringLiteral("list"), QStringList{QStringLiteral("banana")}));
    QTRY_COMPARE(g_answers, 1);
    // QTRY_COMPARE stops as soon as the count reaches 1, so this wait leaves time for a wrong
    // second answer to arrive.
    QTest::qWait(20);
    QCOMPARE(g_answers, 1); // only the page still open got its answer
    QCOMPARE(firstController->loadState(), LoadState::success);
    core::channel::ServiceRegistry::instance().reset();
}

void NavigationTest::pageRouteRule_data()
{
    QTest::addColumn<RouteType>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isPage");
    // Material and framework pages count as pages whatever their name, while dialogs and bottom
    // sheets do not, even with a leading slash. For the type other the name decides: it must start
    // with a slash and must not contain dialog, popup or sheet in any letter case. So "/settings"
    // is a page, while "settings" and "/MyDiaLog" are not.
    QTest::newRow("standard page without name") << RouteType::materialPage << QString() << true;
    QTest::newRow("framework page") << RouteType::frameworkPage << QStringLiteral("/a_dialog") << true;
    QTest::newRow("dialog with page name") << RouteType::dialog << QStringLiteral("/page") << false;
    QTest::newRow("bottom sheet") << RouteType::modalBottomSheet << QStringLiteral("/x") << false;
    QTest::newRow("other, slash name") << RouteType::other << QStringLiteral("/settings") << true;
    QTest::newRow("other, no slash") << RouteType::other << QStringLiteral("settings") << false;
    QTest::newRow("other, no name") << RouteType::other << QString() << false;
    QTest::newRow("other, mixed-case Dialog") << RouteType::other << QStringLiteral("/MyDiaLog") << false;
    QTest::newRow("other, popup") << RouteType::other << QStringLiteral("/word_POPUP") << false;
    QTest::newRow("other, sheet") << RouteType::other << QStringLiteral("/shareSheet") << false;
}

void NavigationTest::pageRouteRule()
{
    QFETCH(RouteType, type);
    QFETCH(QString, name);
    QFETCH(bool, isPage);
    // The route is only classified and never pushed, so an empty page builder is enough.
    Route route(type, RouteSettings{name, {}}, {});
    QCOMPARE(AppRouteObserver::isPageRoute(&route), isPage);
}

void NavigationTest::popupsAreKeptApartFromPages()
{
    const auto popupNamed = [](const QString &name) {
        return new Route(RouteType::popup, RouteSettings{name, {}}, [](Route *) { return new QWidget; });
    };
    auto &observer = RouteUtils::routeObserver();
    Route *unnamed = popupNamed(QString());
    m_navigator->push(unnamed);
    // An unnamed popup is tracked in popupRoutes() but does not count for containPopup(). The
    // current route stays "/" because popups are kept out of the page list.
    QVERIFY(!RouteUtils::containPopup());
    QCOMPARE(observer.popupRoutes().size(), 1);
    QCOMPARE(observer.currentRoute()->name(), QStringLiteral("/"));

    Route *menu = popupNamed(QStringLiteral("/popup_menu"));
    m_navigator->push(menu);
    QVERIFY(RouteUtils::containPopup());
    // This pops only the named menu. The unnamed popup is still open, yet containPopup() is false
    // again.
    m_navigator->pop();
    QVERIFY(!RouteUtils::containPopup());

    // Removed rather than popped: forgotten just the same, and the page below stays on screen.
    m_navigator->removeRoute(unnamed);
    QVERIFY(observer.popupRoutes().isEmpty());
    QCOMPARE(observer.pageRoutes().size(), 1);
    QVERIFY(m_navigator->topRoute()->widget()->isVisible());
}

void NavigationTest::eventBusDeliversLaterToSubscribersPresentAtFire()
{
    auto &bus = EventBusHelper::eventBus();
    QObject early;
    QObject late;
    QList<int> earlySeen;
    QList<int> lateSeen;
    bus.on<ChangeNewWordStatusEvent>(&early, [&earlySeen](const ChangeNewWordStatusEvent &e) {
        // Packs both fields into one number, so word 7 with status 1 is recorded as 71.
        earlySeen.append(e.wordsBasicId * 10 + e.newWordStatus);
    });
    ChangeNewWordStatusEvent added;
    added.wordsBasicId = 7;
    added.newWordStatus = 1;
    bus.fire(added);
    // Subscribes after the fire but before the event loop delivers it, so this receiver must miss
    // the first event and see only the second.
    bus.on<ChangeNewWordStatusEvent>(&late, [&lateSeen](const ChangeNewWordStatusEvent &e) {
        lateSeen.append(e.wordsBasicId);
    });
    QVERIFY(earlySeen.isEmpty());
    bus.fire(ChangeUnitStudyWordsEvent{}); // another type reaches neither
    QTRY_COMPARE(earlySeen, QList<int>{71});
    // An empty list proves little on its own, so the loop runs a little longer to let a wrong
    // delivery show up.
    QTest::qWait(5);
    QVERIFY(lateSeen.isEmpty());

    bus.fire(added);
    QTRY_COMPARE(lateSeen, QList<int>{7});
    QCOMPARE(earlySeen.size(), 2);
}

void NavigationTest::subscriptionEndsWithItsReceiver()
{
    auto &bus = EventBusHelper::eventBus();
    int seen = 0;
    auto receiver = std::make_unique<QObject>();
    bus.on<CustomKeyboardWillCloseEvent>(receiver.get(), [&seen](const auto &) { ++seen; });
    QObject other;
    // The two receivers add 1 and 100, so a nonzero total would tell which of them was wrongly
    // called.
    EventSubscription cancelled = bus.on<CustomKeyboardWillCloseEvent>(&other, [&seen](const auto &) { seen += 100; });
    // The event is already queued when both subscriptions end, so the checks below cover delivery
    // time and not just the moment of firing.
    bus.fire(CustomKeyboardWillCloseEvent{});
    receiver.reset(); // gone after the fire, before the delivery
    cancelled.cancel();
    QVERIFY(!cancelled.isActive());
    QTest::qWait(10);
    QCOMPARE(seen, 0);
}

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
