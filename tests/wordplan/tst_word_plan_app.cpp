// The whole program with its real host: the three word-plan routes opened by name through the
// application's route table against the loopback fake, and a test page that places the
// word-plan card and wires it the way the bookshelf does (dialog, chooser, plan and review
// lists). Run it under a display (Xvfb) as well as offscreen.
#include "WholeProgramSupport.h"
#include "WordPlanTestSupport.h"

#include "MainWindow.h"
#include "common/utils/MediaDirectories.h"
#include "core/channel/ServiceRegistry.h"
#include "page/bookshelf/update_plan_logic/UpdatePlanDialog.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "page/word/word_study_plan/widget/PlanProgressGauge.h"
#include "page/word/word_study_plan/widget/WordStudyEntry.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"
#include "widget/AssetIconView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace notebook;
using testsupport::routeNamed;
using plantest::FakeReply;
using plantest::Json;

namespace {

// These paths key the canned replies below. The plan page and book list paths are also used to
// look up the last request received, so each must match what the page under test asks for.
const QString kPlanPage = QStringLiteral("/userBookPlan/userBookPlanListByPage");
const QString kCalendar = QStringLiteral("/userBookPlanReview/getPlanReviewDataInfo");
const QString kTypes = QStringLiteral("/homePlan/specialBookTypeList");
const QString kBooks = QStringLiteral("/homePlan/specialBookList");
const QString kOptions = QStringLiteral("/homePlan/selectBookPlanSettingInfo");

} // namespace

// One slot walks the whole journey in a single window. It opens each route by name, then opens the
// same routes and the plan dialog from a card on a test page. Every block closes what it opened,
// because the waits find routes by name and a leftover route would satisfy the next one too early.
class WordPlanAppTest : public QObject {
    Q_OBJECT
private slots:
    void routesOpenByNameAndTheCardOpensThem();
};

void WordPlanAppTest::routesOpenByNameAndTheCardOpensThem()
{
    core::channel::ServiceRegistry::instance().reset();
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    nettest::configure(server.url().toString());
    QStringList toasts;
    QObject guard;
    // The stored user comes back as an already resolved future, so no request waits for login
    // storage.
    net::DioInstance::instance().setServices({
        []() { return core::Future<std::optional<net::StoredUser>>::resolved(net::StoredUser{"tk", "u1"}); },
        []() {},
        [&toasts](const QString &text) { toasts << text; },
        []() {},
        []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("desktop"); },
    });
    // Documents and cache are redirected below a temporary folder before the window exists.
    // QTemporaryDir removes the tree when it goes out of scope.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    media::MediaDirectories::overrideForTesting(folder.path() + QStringLiteral("/docs"), folder.path() + QStringLiteral("/cache"));
    // The reply sizes are what the pages are checked against later: five plan words here, then one
    // calendar day, one book type and one book.
    server.route(kPlanPage, FakeReply::envelope(Json{{"dataBeans", plantest::planWords(1, 5)}, {"todayAllNum", 5}}));
    server.route(kCalendar,
                 FakeReply::envelope(Json{{"dateBeans", Json::array({Json{{"showDay", "01月04日"}, {"studyDay", 260104}}})},
                                          {"reviewList", Json{{"dataBeans", plantest::planWords(11, 3)}, {"totalSize", 3}}}}));
    server.route(kTypes, FakeReply::envelope(Json::array({Json{{"typeId", 2}, {"typeName", "初中"}}})));
    server.route(kBooks, FakeReply::envelope(Json{{"dataBeans", Json::array({Json{{"bookId", 8}, {"bookName", "核心词"}}})}}));
    // defaultNumIndex 1 points at the second pair, 20 and 15. The dialog step further down waits
    // for that index.
    server.route(kOptions, FakeReply::envelope(Json{{"setUpList", Json::array({Json::array({10, 30}), Json::array({20, 15})})},
                                                    {"defaultNumIndex", 1}}));

    // Declared after the server and the folder, so it is destroyed before them and its pages never
    // outlive what they load from.
    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The navigator state appears only once the window has built its start page. The null test
    // comes first so that depth() is not called on a missing state.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState() &&
                                 core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    core::PlatformDialog::setLoginProbe([]() { return true; });
    // Compared again after the three named routes, to prove that each push was matched by exactly
    // one close.
    const int depthBefore = navigator->depth();

    // Each route by its name: the real page, loaded from the fake server, then closed.
    navigator->pushNamed(WordsListPlanRoute::kName, QVariantMap{{"planId", 4}, {"bookName", QStringLiteral("计划学习")}});
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, WordsListPlanRoute::kName), 5000);
    // The cast gives null if the name leads to a different page, so the check that follows also
    // proves that the route table built the right type.
    auto *plan = dynamic_cast<WordsListPlanView *>(routeNamed(navigator, WordsListPlanRoute::kName)->widget());
    QVERIFY(plan);
    QTRY_VERIFY_WITH_TIMEOUT(plan->controller()->words()().size() == 5, 5000);
    // The plan id is pushed as the integer 4 but must reach the server as the string "4".
    QCOMPARE(server.last(kPlanPage).json()["planId"].get<std::string>(), std::string("4"));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("wordplan_app_plan_list")).isEmpty());
    navigator->pop();
    // Closing is waited for rather than assumed, so the next lookup starts from a stack without
    // this route.
    QTRY_VERIFY(!routeNamed(navigator, WordsListPlanRoute::kName));

    navigator->pushNamed(WordsListReviewRoute::kName, QVariantMap{{"planId", 4}, {"bookName", QStringLiteral("计划复习")}});
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, WordsListReviewRoute::kName), 5000);
    auto *review = dynamic_cast<WordsListReviewView *>(routeNamed(navigator, WordsListReviewRoute::kName)->widget());
    QVERIFY(review);
    // One entry in dateBeans gives one date tab.
    QTRY_VERIFY_WITH_TIMEOUT(review->dateTabs().size() == 1, 5000);
    navigator->pop();
    QTRY_VERIFY(!routeNamed(navigator, WordsListReviewRoute::kName));

    // This route takes its arguments as a list holding one map, while the other two take the map
    // itself.
    navigator->pushNamed(BookListRoute::kName, QVariantList{QVariantMap{{"typeId", 2}, {"bookId", 8}}});
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, BookListRoute::kName), 5000);
    auto *chooser = dynamic_cast<BookListView *>(routeNamed(navigator, BookListRoute::kName)->widget());
    QVERIFY(chooser);
    QTRY_VERIFY_WITH_TIMEOUT(chooser->bookCards().size() == 1, 5000);
    // The chooser is left through its own back button, found by object name, so the button's
    // wiring is tested along with the route.
    auto *back = chooser->findChild<core::AssetIconButton *>(QStringLiteral("bookListBack"));
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(!routeNamed(navigator, BookListRoute::kName));
    QCOMPARE(navigator->depth(), depthBefore);

    // A test page wires the card as the bookshelf does.
    auto *logic = core::ControllerRegistry::instance().put(new UpdatePlanLogic, {}, true);
    WordStudyEntry::LoginPlanBookInfoBean book;
    book.bookId = 8;
    book.bookName = QStringLiteral("核心词");
    book.readTypeId = 2;
    book.studyNum = 12;
    book.bookWordsNum = 48;
    WordStudyEntry::HomeTodayPlanBookInfoBean today;
    today.planId = 4;
    today.todayAllNum = 5;
    // Both of today's counts are above zero. A count of 0 would make the matching button silent,
    // and both buttons are clicked below.
    today.todayReviewDataNum = 3;
    int reloads = 0;
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // The callbacks hold the page through a QPointer, which turns null if the page is deleted
    // before they run.
    QPointer<QWidget> host(page);
    auto *entry = new WordStudyEntry(
        [&, host]() {
            showUpdatePlanDialog(host, today, book,
                                 [&reloads]() {
                                     ++reloads;
                                     return core::Future<void>::resolved();
                                 },
                                 logic->dialogOpen, logic->selectedIndex, *logic, logic->wheelScrollViewController);
        },
        book, today,
        [&, host]() {
            // An absent id falls back to 1. Here the bean gives bookId 8 and typeId 2, so the
            // fallback is not used.
            BookListRoute::toPage(host, QVariantList{QVariantMap{{"bookId", qint64(book.bookId.value_or(1))},
                                                                 {"typeId", qint64(book.readTypeId.value_or(1))}}});
        },
        [&, host]() {
            WordsListPlanRoute::toPage(host, QVariantMap{{"bookName", QStringLiteral("计划学习")},
                                                          {"planId", qint64(today.planId.value_or(1))}});
        },
        [&, host]() {
            WordsListReviewRoute::toPage(host, QVariantMap{{"planId", qint64(today.planId.value_or(1))},
                                                            {"bookName", QStringLiteral("计划复习")}});
        });
    column->addWidget(entry);
    column->addStretch();
    core::RouteUtils::push(navigator, page);
    QTRY_VERIFY(entry->isVisible());

    QTest::mouseClick(entry->editChip(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, kUpdatePlanRouteName), 5000);
    // The index arrives with the options reply, after the dialog is already open, hence the
    // retrying compare.
    QTRY_COMPARE(logic->selectedIndex(), 1);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("wordplan_app_dialog")).isEmpty());
    auto *dialog = routeNamed(navigator, kUpdatePlanRouteName)->widget()->findChild<UpdatePlanDialogView *>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!routeNamed(navigator, kUpdatePlanRouteName));

    QTest::mouseClick(entry->cover()->switchBadge(), Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, BookListRoute::kName), 5000);
    // Comparing the dumped text makes the match exact: the card's readTypeId 2 becomes typeId,
    // paging starts at 1 with 16 per page, and the book id is not sent.
    QTRY_COMPARE(server.last(kBooks).json().dump(), Json({{"typeId", 2}, {"pageNo", 1}, {"pageSize", 16}}).dump());
    navigator->pop();
    QTRY_VERIFY(!routeNamed(navigator, BookListRoute::kName));

    QTest::mouseClick(entry->newLearnButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, WordsListPlanRoute::kName), 5000);
    navigator->pop();
    QTRY_VERIFY(!routeNamed(navigator, WordsListPlanRoute::kName));

    QTest::mouseClick(entry->reviewButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, WordsListReviewRoute::kName), 5000);
    navigator->pop();
    QTRY_VERIFY(!routeNamed(navigator, WordsListReviewRoute::kName));
    // The dialog was closed with its close button, so the reload callback must not have run.
    QCOMPARE(reloads, 0);
    navigator->pop();
    core::ControllerRegistry::instance().remove<UpdatePlanLogic>({}, true);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(WordPlanAppTest)
#include "tst_word_plan_app.moc"
