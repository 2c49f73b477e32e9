// Every paged list of the application, on its real page against the loopback server: once the
// first page is in, a refresh and a load-more that the server refuses end with the failure look
// under the list ("刷新失败" for a while, "加载失败" until the next pull-up), never with the
// texts of a list that arrived, and in view (not behind an empty state put over the list).

#include "ArticleHomeTestSupport.h"

#include "common/controller/UserInfoController.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/model/HomeDataInfo.h"
#include "core/base/RefreshController.h"
#include "core/widgets/PageStateViews.h"
#include "main.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/bookshelf/BookShelfLastReadTabPage.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/bookshelf/collect/CollectTabViews.h"
#include "page/learn/LearnPage.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyPage.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookWordsTab.h"
#include "page/user/UserPage.h"
#include "page/user/UserPageController.h"
#include "page/user/feedback/SuggestionRecordPage.h"
#include "widget/SmartRefreshWidget.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace articletest;
using core::RefreshController;
using core::SmartRefreshWidget;

namespace {

using Answers = std::map<QString, Json>;
// Opens the page of a row on the fixture's navigator.
using Opener = std::function<void(ArticleFixture &fixture, const Answers &answers)>;

Opener byRoute(const QString &name, const QVariant &arguments = {})
{
    // The name and arguments are captured by value because the opener runs later, when the test
    // function fetches its row and the data function has long returned.
    return [name, arguments](ArticleFixture &fixture, const Answers &) { fixture.navigator->pushNamed(name, arguments); };
}

// A learner is logged in, as the application's login leaves the user controller (the
// bookshelf and user-centre lists ask only for a logged-in learner).
void logInLearner()
{
    auto *user = core::ControllerRegistry::instance().put(new core::UserInfoController);
    // The controller's start-up is waited for before the learner is entered below, so the values
    // are set on a controller that has finished initialising.
    const auto ready = user->initialized();
    QVERIFY(QTest::qWaitFor([ready]() { return ready.isSettled(); }, 5000));
    net::user_detail::UserDetail detail;
    detail.domainId = QStringLiteral("42");
    detail.token = QStringLiteral("token");
    // The learner's details and the login flag are separate fields, and nothing here derives one
    // from the other, so both have to be set.
    user->user = std::optional(detail);
    user->isLogin = true;
}

// With any, the login state is left as it is; with loggedIn, logInLearner runs before the page is
// made.
enum class Learner { any, loggedIn };

// Opens a page object made on the spot, pushed over the fixture's top page.
Opener pushed(std::function<QWidget *()> make, Learner learner = Learner::any)
{
    return [make, learner](ArticleFixture &fixture, const Answers &) {
        if (learner == Learner::loggedIn)
            logInLearner();
        // The page is built when the row is opened, not when it is declared: by then the fixture
        // exists and the learner, where needed, is logged in, so the page's constructor already
        // finds both.
        core::RouteUtils::push(fixture.top(), make());
    };
}

// The ids run from first to first + count - 1, so words(1, 16) has 1 to 16 and no id twice.
Json words(int first, int count)
{
    Json list = Json::array();
    for (int id = first; id < first + count; ++id)
        list.push_back({{"wordName", "internationalization"},
                        {"wordTranslateList", Json::array({"n. 国际化"})},
                        {"wordVoiceEn", ""},
                        {"wordSymbolEn", "ˌɪntəˌnæʃənəlaɪˈzeɪʃn"},
                        {"wordsBasicId", id}});
    return list;
}

Json readKinds()
{
    // Json::array keeps the outer level a list although it holds one kind. The row "reading kinds"
    // turns these entries into model objects for the page's constructor instead of serving them.
    return Json::array({{{"kindId", 100}, {"kindImage", ""}, {"kindName", "童话"}}});
}

// A bare array without a total, unlike the answers that carry 40 as their full size.
Json readBooks(int count)
{
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"bookId", id}, {"bookName", "Book " + std::to_string(id)}, {"bookUrl", ""}, {"wordNum", 1200},
                        {"bookDesc", "A graded reader."}, {"bookTagList", Json::array({"A1"})}});
    return list;
}

Json studyDays(int count)
{
    Json list = Json::array();
    // Days below 10 get a leading zero, so 9 gives 2024-05-09 and 10 gives 2024-05-10. The count
    // has to stay within the 31 days of May to give real dates. Each day holds one article, so 16
    // days are 16 entries.
    for (int d = 1; d <= count; ++d)
        list.push_back({{"date", "2024-05-" + std::string(d < 10 ? "0" : "") + std::to_string(d)},
                        {"bookInfoList", Json::array({articleJson(d)})}});
    return {{"dataList", list}};
}

// A chapter's, a textbook unit's or the new-word book's words, in their own answers' shapes.
Json chapterWords(int count)
{
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"wordsBasicId", 1000 + id}, {"wordName", "internationalization"}, {"wordSymbolEn", "wɜːd"},
                        {"wordTranslate", "n. 国际化"}, {"wordVoiceEn", ""}, {"newWordStatus", 0}});
    return list;
}

Json textbookWords(int count)
{
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"autoId", id}, {"wordsBasicId", 5000 + id}, {"wordName", "internationalization"},
                        {"wordSymbolEn", "wɜːd"}, {"wordTranslateList", Json::array({"n. 国际化"})}, {"wordVoiceEn", ""},
                        {"newWordStatus", 0}});
    // The total of 40 is more than the 16 words handed over by the row that uses this, so the list
    // expects more and a pull-up has something to ask for.
    return {{"bookCourseWordsListDtoList", list}, {"wordsTotal", 40}};
}

Json newWords(int count)
{
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"wordsBasicId", id}, {"wordName", "internationalization"}, {"wordSymbolEn", "wɜːd"},
                        {"wordTranslate", "n. 国际化"}, {"wordVoiceEn", ""}, {"showDateStr", "2024-06-03"}});
    // The full size has its own name in this answer, allWordNum, but does the same work: 40
    // against 16 words leaves the list unfinished.
    return {{"allWordNum", 40}, {"wordList", list}};
}

Json feedbackRecords(int count)
{
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"autoId", id}, {"content", "反馈" + std::to_string(id)}, {"contentFileList", Json::array()},
                        {"createDatetime", "2026-12-01 10:00:00"}, {"type", 1}, {"status", 0}});
    return {{"feedBackList", list}, {"total", 40}};
}

// Books of the bookshelf's lists (recently read, collected) of `bookType`.
Json shelfBooks(int count, int bookType)
{
    // The type is written into each book, so one helper serves the rows for books and for
    // articles. The answer is a bare array.
    Json list = Json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"bookId", id}, {"bookName", "书籍 " + std::to_string(id)}, {"bookType", bookType}});
    return list;
}

// Collected phrases or sentence patterns: entries of article 9 with their own data.
Json collectedEntries(int count, bool phrases)
{
    Json list = Json::array();
    // All entries belong to article 9, so orderNum is what tells them apart; it stands both in the
    // entry and in its data.
    for (int n = 1; n <= count; ++n) {
        // The two kinds share the entry around them and differ in dataJson: a phrase has its
        // English and Chinese text, a pattern also has an explanation.
        const Json data = phrases ? Json{{"phrEn", "phrase " + std::to_string(n)}, {"phrCn", "短语"}, {"orderNum", n}}
                                  : Json{{"patternSenEn", "It is ... that ..."}, {"patternSenCn", "强调句"},
                                         {"enlightenment", "强调"}, {"orderNum", n}};
        list.push_back({{"bookId", 9}, {"orderNum", n}, {"dataJson", data}});
    }
    return {{"dataList", list}};
}

// The visible list whose refresh state this test drives; given its controller, the list of
// that controller even when a failure has put the page's error view over it.
SmartRefreshWidget *shownList(QWidget *page, const RefreshController *of = nullptr)
{
    // The test polls this function while pages come and go, so a page that is not there yet is an
    // ordinary answer and not an error.
    if (!page)
        return nullptr;
    // Lists without a controller are passed over. Without `of` the first visible list wins; with
    // it the controller decides and visibility does not matter, so a list hidden behind an error
    // view is still found.
    for (auto *list : page->findChildren<SmartRefreshWidget *>())
        if (list->controller() && (of ? list->controller() == of : list->isVisible()))
            return list;
    return nullptr;
}

// What the list shows the moment a pull has ended.
struct Ending {
    QString text;
    bool failureLook = false;
    // The learner sees it: the list is on screen, or the page's error view lies over it.
    bool inView = false;
};

// Both places count because a page may answer a failed refresh in either way: with the mark on its
// list or with an error view in place of the list. A failure shown in neither would be lost on the
// learner.
bool failureInView(QWidget *page, const SmartRefreshWidget *list)
{
    if (list && list->isVisible())
        return true;
    const auto errors = page ? page->findChildren<core::ErrorStateView *>() : QList<core::ErrorStateView *>();
    return std::any_of(errors.begin(), errors.end(), [](const QWidget *error) { return error->isVisible(); });
}

} // namespace

// The test data table stores its columns as QVariant, so Opener and Answers must be known to the
// meta-type system before addColumn and QFETCH can use them. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Answers)

class PagedListFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // The account endpoints are held statically, beyond the life of a single page, so they are
    // emptied again once the tests are over.
    void cleanupTestCase() { core::UserInfoController::setAccountApi({}); }
    void failuresLookLikeFailures_data();
    void failuresLookLikeFailures();

private:
    testsupport::FakeHttpServer m_server;
};

void PagedListFailuresTest::initTestCase()
{
    QVERIFY(m_server.listen());
    // The user controller reaches its endpoints as the running application wires them.
    core::UserInfoController::setAccountApi(app::userAccountApi());
}

// A row says how to open a page, what the server answers by path, which requests are to fail and
// which pulls the list supports. The first answers must leave a list with pullsUp unfinished, and
// the last path in failing must be the one a pull-up asks, because the test counts requests on it.
void PagedListFailuresTest::failuresLookLikeFailures_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("failing"); // the list's own requests
    QTest::addColumn<bool>("pullsDown");
    QTest::addColumn<bool>("pullsUp");

    const Json home = homeJson(2, 3);
    // 16 of 40 words arrive, so the list knows that more exist and accepts a pull-up.
    QTest::newRow("own notebook words")
        << byRoute(QStringLiteral("/words_list_custom_notebook"),
                   QVariantMap{{"notebookId", "12"}, {"notebookName", QStringLiteral("旅行")}, {"notebookCover", ""}})
        << Answers{{"/userSelfBook/getSelfBookWordsList", Json{{"wordsNum", 40}, {"wordsListData", words(1, 16)}}}}
        << QStringList{"/userSelfBook/getSelfBookWordsList"} << true << true;
    // The two totals differ on purpose of the data, 40 for today and 999 overall, and either is
    // above the 16 words delivered.
    QTest::newRow("plan words")
        << byRoute(QStringLiteral("/page/word/word_study_plan"), QVariantMap{{"planId", 7}, {"bookName", QStringLiteral("计划")}})
        << Answers{{"/userBookPlan/userBookPlanListByPage",
                    Json{{"dataBeans", words(1, 16)}, {"todayAllNum", 40}, {"totalSize", 999}}}}
        << QStringList{"/userBookPlan/userBookPlanListByPage"} << true << true;
    // Two requests feed this list: the first brings the days together with a page of words, the
    // second brings words alone. Both must fail, whichever a pull uses, and the second stands last
    // because the test counts the pull-up's request on it.
    QTest::newRow("plan review")
        << byRoute(QStringLiteral("/page/word/word_study_review"), QVariantMap{{"planId", 7}, {"bookName", QStringLiteral("复习")}})
        << Answers{{"/userBookPlanReview/getPlanReviewDataInfo",
                    Json{{"dateBeans", Json::array({Json{{"showDay", "01月05日"}, {"studyDay", 260105}}})},
                         {"reviewList", Json{{"dataBeans", words(1, 16)}, {"reviewedSize", 0}, {"totalSize", 40}}}}},
                   {"/userBookPlanReview/getPlanReviewList", Json{{"dataBeans", words(1, 16)}, {"totalSize", 40}}}}
        << QStringList{"/userBookPlanReview/getPlanReviewDataInfo", "/userBookPlanReview/getPlanReviewList"} << true << true;
    Json planBooks = Json::array();
    // Sixteen books, 301 to 316, so that book 305, which the route arguments name, is among them.
    for (int id = 301; id <= 316; ++id)
        planBooks.push_back({{"bookId", id}, {"bookName", "核心词汇"}, {"bookTypeName", "必备词汇"}, {"bookWordsNum", 1600}, {"bookCover", ""}});
    QTest::newRow("plan book chooser")
        << byRoute(QStringLiteral("/page/word/word_study_plan/book_list"), QVariantList{QVariantMap{{"typeId", 3}, {"bookId", 305}}})
        << Answers{{"/homePlan/specialBookTypeList", Json::array({Json{{"typeId", 3}, {"typeName", "初中"}}})},
                   {"/homePlan/specialBookList", Json{{"dataBeans", planBooks}, {"totalSize", 40}}}}
        << QStringList{"/homePlan/specialBookList"} << true << true;
    // The ids are wrapped as qint64 so that the QVariant holds that type and not int.
    QTest::newRow("article category")
        << byRoute(QStringLiteral("/page/article/classify"), QVariantMap{{"kindId", qint64(1)}, {"categoryId", qint64(11)}})
        << Answers{{kHomePath, home}, {kKindListPath, Json{{"bookInfoList", articlesJson(1, 20)}}}}
        << QStringList{kKindListPath} << true << true;
    QTest::newRow("past exam")
        << byRoute(QStringLiteral("/page/article/past_exam_classify"))
        << Answers{{kPastExamPath, Json{{"bookInfoList", articlesJson(1, 20)}}}} << QStringList{kPastExamPath} << true << true;
    // The clock answer is 08:00 UTC on 2024-05-06, in seconds, the date of the one day group. The
    // list has no pull-down here, and its history page is a full 10 articles, so it does not count
    // as the last one.
    QTest::newRow("daily update older articles")
        << byRoute(QStringLiteral("/page/article/daily_update"))
        << Answers{{kClockPath, Json{{"timestamp", 1714982400}}},
                   {kDaysPath, Json{{"dataList", Json::array({{{"dateTime", "2024-05-06"}, {"date", "2024-05-06"},
                                                               {"bookInfoList", articlesJson(1, 2)}}})}}},
                   {kHistoryPath, Json{{"dataList", Json::array({{{"dateTime", "往期内容"}, {"bookInfoList", articlesJson(100, 10)}}})}}}}
        << QStringList{kHistoryPath} << false << true;
    // The home page is filled by two requests and has no further pages, so both fail and the
    // pull-up part is skipped.
    QTest::newRow("article home")
        << byRoute(QStringLiteral("/page/article/article_index"))
        << Answers{{kHomePath, home}, {kDailyPath, Json{{"dateTime", "2024-05-06"}, {"bookInfoList", articlesJson(1, 4)}}}}
        << QStringList{kHomePath, kDailyPath} << true << false;
    QTest::newRow("study record")
        << Opener([](ArticleFixture &fixture, const Answers &) {
               // The route is added to the navigator before it is pushed by name, as the name has
               // to be known by then.
               fixture.navigator->addPage(core::getPage<browse::StudyRecordRoute>());
               fixture.navigator->pushNamed(browse::StudyRecordRoute::kName);
           })
        << Answers{{"/swStudy/studyRecord", Json{{"persistingDays", 3}, {"readingCount", 4}, {"dubbingNum", 1}, {"answerRate", "80"}}},
                   {"/swStudy/studyReadBookDaysList", studyDays(16)}}
        << QStringList{"/swStudy/studyReadBookDaysList"} << true << true;
    QTest::newRow("reading kinds")
        << Opener([](ArticleFixture &fixture, const Answers &) {
               std::vector<model::home_data_info::AllKindList> kinds;
               // The page takes finished model objects, so the kinds go through the same fromJson
               // as an answer would and are then moved into the page.
               for (const auto &json : readKinds())
                   kinds.push_back(model::home_data_info::AllKindList::fromJson(json));
               core::RouteUtils::push(fixture.top(), new browse::ArticleListPage(std::move(kinds), 0));
           })
        << Answers{{"/home-info/getAllKindInfo", Json::array({{{"kindId", 100}, {"kindName", "分类"}, {"kindChildList", Json::array()}}})},
                   {"/home-info/getKindBookList", readBooks(16)}}
        << QStringList{"/home-info/getKindBookList"} << true << true;
    QTest::newRow("library")
        << pushed([]() { return new browse::LearnPage; })
        << Answers{{"/home-info/getStudyAllKindInfo",
                    Json::array({{{"kindId", 1}, {"kindName", "分类"},
                                  {"kindChildList", Json::array({{{"kindId", 11}, {"kindName", "子类"}, {"parentId", 1}}})}}})},
                   {"/home-info/getKindBookList", readBooks(16)}}
        << QStringList{"/home-info/getKindBookList"} << true << true;
    QTest::newRow("book chapter words")
        << pushed([]() { return new reader::BookWordStudyPage(7, 100); })
        << Answers{{"/book-info/catalogueWordPageList", chapterWords(16)}}
        << QStringList{"/book-info/catalogueWordPageList"} << true << true;
    // This list has no pull-down, so the row goes straight to the pull-up; 16 of 40 words leave it
    // something to load.
    QTest::newRow("textbook unit words")
        << pushed([]() { return new textbook::TextbookWordsTab(42, 102, QStringLiteral("Unit 2")); })
        << Answers{{"/textbook/getBookCourseWordsListByPage", textbookWords(16)}}
        << QStringList{"/textbook/getBookCourseWordsListByPage"} << false << true;
    QTest::newRow("feedback history")
        << pushed([]() { return new usercenter::SuggestionRecordPage; })
        << Answers{{"/feedback/pageFeedback", feedbackRecords(16)}} << QStringList{"/feedback/pageFeedback"} << false
        << true;
    QTest::newRow("user tab")
        << pushed(
               []() {
                   // The page's controller is registered before the page is created. Both happen
                   // inside the opener, after the login, so the controller too starts with the
                   // learner in place.
                   core::ControllerRegistry::instance().put(new usercenter::UserPageController);
                   return new usercenter::UserPage;
               },
               Learner::loggedIn)
        << Answers{{"/person-info/userMenu", Json::array({{{"menuType", 6}, {"iconUrl", ""}, {"menuName", "更多设置"}}})},
                   {"/user-info/getUserDetail", Json{{"nickName", "小明同学"}, {"domainId", "42"}, {"token", "token"}}},
                   {"/user-info/judgeUserJumpWx", Json{{"showAddWxAlert", 0}}}}
        << QStringList{"/person-info/userMenu", "/user-info/getUserDetail"} << true << false;
    // The same page class serves this row and the next. The first argument picks the kind, and
    // with it the request: 2 asks for articles grouped by day, 1 for a flat list of books.
    QTest::newRow("recently read articles")
        << pushed([]() { return new bookshelf::BookShelfLastReadTabPage(2, true); }, Learner::loggedIn)
        << Answers{{"/user-collect-info/lastSwReadBookDaysList", studyDays(16)}}
        << QStringList{"/user-collect-info/lastSwReadBookDaysList"} << true << true;
    QTest::newRow("recently read books")
        << pushed([]() { return new bookshelf::BookShelfLastReadTabPage(1, true); }, Learner::loggedIn)
        << Answers{{"/user-collect-info/lastReadBookList", shelfBooks(16, 1)}}
        << QStringList{"/user-collect-info/lastReadBookList"} << true << true;
    // Both types ask the same path and differ in the bookType of the page and of its answer. The
    // opener captures the type by value because it runs after this loop has ended.
    for (const int bookType : {1, 2})
        QTest::addRow("collected %s", bookType == 1 ? "books" : "articles")
            << pushed([bookType]() { return new bookshelf::UserCollectTabPage(bookType, true); }, Learner::loggedIn)
            << Answers{{"/user-collect-info/collectBookList", shelfBooks(16, bookType)}}
            << QStringList{"/user-collect-info/collectBookList"} << true << true;
    // This row and the next share the shape of the answer; the flag passed to collectedEntries
    // chooses phrases or sentence patterns.
    QTest::newRow("collected phrases")
        << pushed([]() { return new bookshelf::PhraseTabView(true); }, Learner::loggedIn)
        << Answers{{"/swCollect/phraseCollectList", collectedEntries(16, true)}}
        << QStringList{"/swCollect/phraseCollectList"} << true << true;
    QTest::newRow("collected sentence patterns")
        << pushed([]() { return new bookshelf::SentenceTabView(true); }, Learner::loggedIn)
        << Answers{{"/swCollect/sentenceCollectList", collectedEntries(16, false)}}
        << QStringList{"/swCollect/sentenceCollectList"} << true << true;
    QTest::newRow("new-word book")
        << pushed([]() { return new bookshelf::BookShelfWordWidget; }, Learner::loggedIn)
        << Answers{{"/user-new-word/userNewWordPageList", newWords(16)}}
        << QStringList{"/user-new-word/userNewWordPageList"} << true << true;
}

void PagedListFailuresTest::failuresLookLikeFailures()
{
    QFETCH(Opener, open);
    QFETCH(Answers, answers);
    QFETCH(QStringList, failing);
    QFETCH(bool, pullsDown);
    QFETCH(bool, pullsUp);
    ArticleFixture fixture(m_server);
    // The handler below reads this flag at each request, so the server can be turned to failing
    // and back without a new handler.
    bool fail = false;
    m_server.setHandler([&](const testsupport::RecordedRequest &request) -> FakeReply {
        // Just the list's own paths are refused, so the rest of the page keeps working and what is
        // seen comes from the list's failure. The refusal is an envelope without data, with code
        // 500 and a message.
        if (fail && failing.contains(request.path))
            return FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙"));
        const auto answer = answers.find(request.path);
        // Paths the row does not mention get an empty object, so side requests of a page are
        // answered too and do not disturb the test.
        return FakeReply::envelope(answer != answers.end() ? answer->second : Json::object());
    });
    open(fixture, answers);
    QTRY_VERIFY_WITH_TIMEOUT(shownList(fixture.top()) != nullptr, 10000);
    // A row may name two requests and the first page may use either, so both ends of the list are
    // added up. A single path is counted twice, which does no harm as the sum is compared with 0.
    QTRY_VERIFY(m_server.count(failing.back()) + m_server.count(failing.front()) > 0);
    // Some lists load their first page without a pull: its answer must be in before the pull
    // whose ending is looked at, or that pull is dropped and ends with the first page's.
    QVERIFY(nettest::waitForRequestsToEnd(10000));
    // The list may be built anew meanwhile: none shown for a moment is a retry, not a crash.
    const auto shownListIsIdle = [&fixture]() {
        SmartRefreshWidget *shown = shownList(fixture.top());
        return shown && shown->controller() && shown->controller()->phase() == RefreshController::Phase::idle;
    };
    QTRY_VERIFY(shownListIsIdle());
    // The first page may build the list anew: the list is looked up once it is in.
    SmartRefreshWidget *list = shownList(fixture.top());
    QVERIFY(list);
    RefreshController *refresh = list->controller();
    // Checks the row's data rather than the page: if the first answer had already ended the list,
    // there would be no next page for the pull-up to fail on.
    QVERIFY(!refresh->noMoreData() || !pullsUp);

    // What the list on screen shows at the moment a pull ends (the refresh mark goes after a
    // while); a list whose indicator closes at once ends twice, the second time with the failure.
    QList<Ending> endings;
    connect(refresh, &RefreshController::phaseChanged, refresh, [&](RefreshController::Phase phase) {
        if (phase != RefreshController::Phase::idle)
            return;
        // Looked up through the controller, because by this moment the failure may have covered or
        // hidden the list, and a search for a visible one would miss it.
        SmartRefreshWidget *shown = shownList(fixture.top(), refresh);
        // With no list to be found the entry has an empty text and no failure look. It is still
        // recorded, but it cannot pass for the expected ending.
        endings.append({shown ? shown->indicatorText() : QString(), shown && shown->indicatorShowsFailure(),
                        failureInView(fixture.top(), shown)});
    });
    // The last ending is the one that counts, as a pull can end twice. Before any ending this
    // gives an empty string, so the waits below keep polling.
    const auto lastEnding = [&endings]() { return endings.isEmpty() ? QString() : endings.back().text; };
    // Set after the first page is in and the handler for endings is connected, so each recorded
    // ending belongs to a pull that the server refuses.
    fail = true;
    if (pullsDown) {
        QVERIFY(list->pullDown());
        // The text is taken from the record made at the end of the pull and not from the list now:
        // the refresh mark disappears after a while, and a slow poll could miss it.
        QTRY_COMPARE_WITH_TIMEOUT(lastEnding(), RefreshController::kHeaderFailed, 10000);
        QVERIFY(endings.back().failureLook);
        QVERIFY(endings.back().inView);
    }
    if (pullsUp) {
        // Without this the entries of the pull-down would still be there, and the checks after the
        // wait are meant for the pull-up alone.
        endings.clear();
        // The refused refresh may have replaced the list widget, so the old pointer is not used
        // again; the controller finds the present one.
        list = shownList(fixture.top(), refresh);
        QVERIFY(list && list->pullUp());
        QTRY_COMPARE_WITH_TIMEOUT(lastEnding(), RefreshController::kFooterFailed, 10000);
        QVERIFY(endings.back().failureLook);
        QVERIFY(endings.back().inView);
        list = shownList(fixture.top(), refresh);
        QCOMPARE(list->indicatorText(), RefreshController::kFooterFailed); // stays until asked again
        // A further pull-up asks again.
        fail = false;
        // Read before the pull, so that a request sent at once is counted as new.
        const int asked = m_server.count(failing.back());
        QVERIFY(list->pullUp());
        QTRY_VERIFY(m_server.count(failing.back()) > asked);
        // The server answers normally again, so this pull has to run to its end before the look of
        // the list is judged.
        QTRY_COMPARE(refresh->phase(), RefreshController::Phase::idle);
        // The list is looked up on each try, since new data may rebuild it. The first half keeps
        // the second from using a null pointer while no list is there.
        QTRY_VERIFY(shownList(fixture.top(), refresh) && !shownList(fixture.top(), refresh)->indicatorShowsFailure());
    }
}

QTEST_MAIN(PagedListFailuresTest)
#include "tst_paged_list_failures.moc"
