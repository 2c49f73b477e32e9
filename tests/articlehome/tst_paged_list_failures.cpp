// Every paged list of the application, on its real page against the loopback server: once the
// first page is in, a refresh and a load-more that the server refuses end with the failure look
// under the list ("刷新失败" for a while, "加载失败" until the next pull-up), never with the
// texts of a list that arrived.

#include "ArticleHomeTestSupport.h"

#include "common/navigation/RouteUtils.h"
#include "common/repository/model/HomeDataInfo.h"
#include "core/base/RefreshController.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/read/article_list/ArticleListPage.h"
#include "widget/SmartRefreshWidget.h"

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
    return [name, arguments](ArticleFixture &fixture, const Answers &) { fixture.navigator->pushNamed(name, arguments); };
}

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
    return Json::array({{{"kindId", 100}, {"kindImage", ""}, {"kindName", "童话"}}});
}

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
    for (int d = 1; d <= count; ++d)
        list.push_back({{"date", "2024-05-" + std::string(d < 10 ? "0" : "") + std::to_string(d)},
                        {"bookInfoList", Json::array({articleJson(d)})}});
    return {{"dataList", list}};
}

// The visible list whose refresh state this test drives; given its controller, the list of
// that controller even when a failure has put the page's error view over it.
SmartRefreshWidget *shownList(QWidget *page, const RefreshController *of = nullptr)
{
    if (!page)
        return nullptr;
    for (auto *list : page->findChildren<SmartRefreshWidget *>())
        if (list->controller() && (of ? list->controller() == of : list->isVisible()))
            return list;
    return nullptr;
}

// What the list shows the moment a pull has ended.
struct Ending {
    QString text;
    bool failureLook = false;
};

} // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Answers)

class PagedListFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void failuresLookLikeFailures_data();
    void failuresLookLikeFailures();

private:
    testsupport::FakeHttpServer m_server;
};

void PagedListFailuresTest::failuresLookLikeFailures_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("failing"); // the list's own requests
    QTest::addColumn<bool>("pullsDown");
    QTest::addColumn<bool>("pullsUp");

    const Json home = homeJson(2, 3);
    QTest::newRow("own notebook words")
        << byRoute(QStringLiteral("/words_list_custom_notebook"),
                   QVariantMap{{"notebookId", "12"}, {"notebookName", QStringLiteral("旅行")}, {"notebookCover", ""}})
        << Answers{{"/userSelfBook/getSelfBookWordsList", Json{{"wordsNum", 40}, {"wordsListData", words(1, 16)}}}}
        << QStringList{"/userSelfBook/getSelfBookWordsList"} << true << true;
    QTest::newRow("plan words")
        << byRoute(QStringLiteral("/page/word/word_study_plan"), QVariantMap{{"planId", 7}, {"bookName", QStringLiteral("计划")}})
        << Answers{{"/userBookPlan/userBookPlanListByPage",
                    Json{{"dataBeans", words(1, 16)}, {"todayAllNum", 40}, {"totalSize", 999}}}}
        << QStringList{"/userBookPlan/userBookPlanListByPage"} << true << true;
    QTest::newRow("plan review")
        << byRoute(QStringLiteral("/page/word/word_study_review"), QVariantMap{{"planId", 7}, {"bookName", QStringLiteral("复习")}})
        << Answers{{"/userBookPlanReview/getPlanReviewDataInfo",
                    Json{{"dateBeans", Json::array({Json{{"showDay", "01月05日"}, {"studyDay", 260105}}})},
                         {"reviewList", Json{{"dataBeans", words(1, 16)}, {"reviewedSize", 0}, {"totalSize", 40}}}}},
                   {"/userBookPlanReview/getPlanReviewList", Json{{"dataBeans", words(1, 16)}, {"totalSize", 40}}}}
        << QStringList{"/userBookPlanReview/getPlanReviewDataInfo", "/userBookPlanReview/getPlanReviewList"} << true << true;
    Json planBooks = Json::array();
    for (int id = 301; id <= 316; ++id)
        planBooks.push_back({{"bookId", id}, {"bookName", "核心词汇"}, {"bookTypeName", "必备词汇"}, {"bookWordsNum", 1600}, {"bookCover", ""}});
    QTest::newRow("plan book chooser")
        << byRoute(QStringLiteral("/page/word/word_study_plan/book_list"), QVariantList{QVariantMap{{"typeId", 3}, {"bookId", 305}}})
        << Answers{{"/homePlan/specialBookTypeList", Json::array({Json{{"typeId", 3}, {"typeName", "初中"}}})},
                   {"/homePlan/specialBookList", Json{{"dataBeans", planBooks}, {"totalSize", 40}}}}
        << QStringList{"/homePlan/specialBookList"} << true << true;
    QTest::newRow("article category")
        << byRoute(QStringLiteral("/page/article/classify"), QVariantMap{{"kindId", qint64(1)}, {"categoryId", qint64(11)}})
        << Answers{{kHomePath, home}, {kKindListPath, Json{{"bookInfoList", articlesJson(1, 20)}}}}
        << QStringList{kKindListPath} << true << true;
    QTest::newRow("past exam")
        << byRoute(QStringLiteral("/page/article/past_exam_classify"))
        << Answers{{kPastExamPath, Json{{"bookInfoList", articlesJson(1, 20)}}}} << QStringList{kPastExamPath} << true << true;
    QTest::newRow("daily update older articles")
        << byRoute(QStringLiteral("/page/article/daily_update"))
        << Answers{{kClockPath, Json{{"timestamp", 1714982400}}},
                   {kDaysPath, Json{{"dataList", Json::array({{{"dateTime", "2024-05-06"}, {"date", "2024-05-06"},
                                                               {"bookInfoList", articlesJson(1, 2)}}})}}},
                   {kHistoryPath, Json{{"dataList", Json::array({{{"dateTime", "往期内容"}, {"bookInfoList", articlesJson(100, 10)}}})}}}}
        << QStringList{kHistoryPath} << false << true;
    QTest::newRow("article home")
        << byRoute(QStringLiteral("/page/article/article_index"))
        << Answers{{kHomePath, home}, {kDailyPath, Json{{"dateTime", "2024-05-06"}, {"bookInfoList", articlesJson(1, 4)}}}}
        << QStringList{kHomePath, kDailyPath} << true << false;
    QTest::newRow("study record")
        << Opener([](ArticleFixture &fixture, const Answers &) {
               fixture.navigator->addPage(core::getPage<browse::StudyRecordRoute>());
               fixture.navigator->pushNamed(browse::StudyRecordRoute::kName);
           })
        << Answers{{"/swStudy/studyRecord", Json{{"persistingDays", 3}, {"readingCount", 4}, {"dubbingNum", 1}, {"answerRate", "80"}}},
                   {"/swStudy/studyReadBookDaysList", studyDays(16)}}
        << QStringList{"/swStudy/studyReadBookDaysList"} << true << true;
    QTest::newRow("reading kinds")
        << Opener([](ArticleFixture &fixture, const Answers &) {
               std::vector<model::home_data_info::AllKindList> kinds;
               for (const auto &json : readKinds())
                   kinds.push_back(model::home_data_info::AllKindList::fromJson(json));
               core::RouteUtils::push(fixture.top(), new browse::ArticleListPage(std::move(kinds), 0));
           })
        << Answers{{"/home-info/getAllKindInfo", Json::array({{{"kindId", 100}, {"kindName", "分类"}, {"kindChildList", Json::array()}}})},
                   {"/home-info/getKindBookList", readBooks(16)}}
        << QStringList{"/home-info/getKindBookList"} << true << true;
}

void PagedListFailuresTest::failuresLookLikeFailures()
{
    QFETCH(Opener, open);
    QFETCH(Answers, answers);
    QFETCH(QStringList, failing);
    QFETCH(bool, pullsDown);
    QFETCH(bool, pullsUp);
    ArticleFixture fixture(m_server);
    bool fail = false;
    m_server.setHandler([&](const testsupport::RecordedRequest &request) -> FakeReply {
        if (fail && failing.contains(request.path))
            return FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙"));
        const auto answer = answers.find(request.path);
        return FakeReply::envelope(answer != answers.end() ? answer->second : Json::object());
    });
    open(fixture, answers);
    QTRY_VERIFY_WITH_TIMEOUT(shownList(fixture.top()) != nullptr, 10000);
    QTRY_VERIFY(m_server.count(failing.back()) + m_server.count(failing.front()) > 0);
    QTRY_COMPARE(shownList(fixture.top())->controller()->phase(), RefreshController::Phase::idle);
    // The first page may build the list anew: the list is looked up once it is in.
    SmartRefreshWidget *list = shownList(fixture.top());
    QVERIFY(list);
    RefreshController *refresh = list->controller();
    QVERIFY(!refresh->noMoreData() || !pullsUp);

    // What the list on screen shows at the moment a pull ends (the refresh mark goes after a
    // while); a list whose indicator closes at once ends twice, the second time with the failure.
    QList<Ending> endings;
    connect(refresh, &RefreshController::phaseChanged, refresh, [&](RefreshController::Phase phase) {
        if (phase != RefreshController::Phase::idle)
            return;
        SmartRefreshWidget *shown = shownList(fixture.top(), refresh);
        endings.append({shown ? shown->indicatorText() : QString(), shown && shown->indicatorShowsFailure()});
    });
    const auto lastEnding = [&endings]() { return endings.isEmpty() ? QString() : endings.back().text; };
    fail = true;
    if (pullsDown) {
        QVERIFY(list->pullDown());
        QTRY_COMPARE_WITH_TIMEOUT(lastEnding(), RefreshController::kHeaderFailed, 10000);
        QVERIFY(endings.back().failureLook);
    }
    if (pullsUp) {
        endings.clear();
        list = shownList(fixture.top(), refresh);
        QVERIFY(list && list->pullUp());
        QTRY_COMPARE_WITH_TIMEOUT(lastEnding(), RefreshController::kFooterFailed, 10000);
        QVERIFY(endings.back().failureLook);
        list = shownList(fixture.top(), refresh);
        QCOMPARE(list->indicatorText(), RefreshController::kFooterFailed); // stays until asked again
        // A further pull-up asks again.
        fail = false;
        const int asked = m_server.count(failing.back());
        QVERIFY(list->pullUp());
        QTRY_VERIFY(m_server.count(failing.back()) > asked);
        QTRY_COMPARE(refresh->phase(), RefreshController::Phase::idle);
        QTRY_VERIFY(shownList(fixture.top(), refresh) && !shownList(fixture.top(), refresh)->indicatorShowsFailure());
    }
}

QTEST_MAIN(PagedListFailuresTest)
#include "tst_paged_list_failures.moc"
