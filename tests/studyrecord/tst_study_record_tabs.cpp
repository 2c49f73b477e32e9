// The four study-record tabs: request bodies per tab and period, paging (day groups counted
// by day), failures, empty groups and "暂无数据", the period switch (also over a request still
// running), what a tap opens and what each tab does when that page closes, and screenshots.

#include "../articlehome/ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "core/base/RefreshController.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/StudyRecordTabs.h"
#include "page/article/study_record/StudyRecordView.h"
#include "widget/SmartRefreshWidget.h"
#include "core/widgets/PageStateViews.h"
#include "widget/StatePages.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"

#include <QPushButton>

#include <map>
#include <set>

using namespace articletest;
using namespace browse;

// One page of the server, by what the tab asks.
struct ServedPage {
    // Tests fill this struct by position, as in `{0, -1, true}` for a failure or `{16, 16, false,
    // true}` for a held page, so the order of the fields must not change.
    int entries = 0;         // day groups or articles
    int articlesInAll = -1;  // day groups only: articles over all groups (-1: one per group)
    // Wins over the other fields: the handler returns status 500 before it looks at them.
    bool fail = false;
    // The reply is kept back until the test calls release(), which leaves the tab's request
    // running for as long as the test needs.
    bool hold = false;
};
// Needed for the ServedPage columns in paging_data. Qt wants this macro outside any namespace,
// which is why the struct is not in the anonymous one below.
Q_DECLARE_METATYPE(ServedPage)

namespace {

// The handlers answer this path with success in each test, because the tabs appear only after the
// figures have loaded.
const QString kRecordPath = QStringLiteral("/swStudy/studyRecord");
const QString kDaysListPath = QStringLiteral("/swStudy/studyReadBookDaysList");
const QString kBookListPath = QStringLiteral("/swStudy/studyBookList");
const QString kErrorRecordName = QStringLiteral("/page/article/study_record/error_record");
const QString kDubbingName = QStringLiteral("/page/article/study_record/dubbing_detail");

// `articles` articles from id `first`, spread over `days` day groups as evenly as they go
// (earlier days take the rest); `days` 0 gives an empty list.
Json dayGroups(int days, int articles, int first = 1)
{
    Json list = Json::array();
    int id = first;
    for (int d = 0; d < days; ++d) {
        // With 9 articles over 5 days, 9 / 5 is 1 and 4 are left, so the days hold 2, 2, 2, 2 and
        // 1. With no days the loop body never runs, so there is no division by zero.
        const int here = articles / days + (d < articles % days ? 1 : 0);
        // The day is padded to two digits and counted up within one month, so more than 31 groups
        // would give dates that do not exist.
        Json group = {{"date", "2024-05-" + std::string(d + 1 < 10 ? "0" : "") + std::to_string(d + 1)},
                      {"bookInfoList", articlesJson(id, here)}};
        // Ids run on from one group to the next, so no article appears twice on a page.
        id += here;
        list.push_back(group);
    }
    return list;
}

// Tells the tabs' requests apart from those for the figures, both when serving and when reading
// the log.
bool isListPath(const QString &path) { return path == kDaysListPath || path == kBookListPath; }

} // namespace

// A test usually calls serve(), then open(), which waits for the figures, then showTab(), which
// waits for the tab's own request. It then clears the log, acts, and compares the list requests as
// exact strings. The server is shared by all tests, so each one installs its own handler before it
// opens the page.
class StudyRecordTabsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void requestBodies_data();
    void requestBodies();
    void paging_data();
    void paging();
    void failures();
    void emptyGroups();
    void periodSwitch();
    void switchOverRunningRequest();
    void pullDownDuringLoadMore();
    void tapsAndReturns_data();
    void tapsAndReturns();
    void snapshots_data();
    void snapshots();

private:
    // Serves the figures and the list pages: `pages` by "pageNo" (day groups for the day-group
    // paths, articles for the other); a page not listed answers with nothing.
    void serve(std::map<int, ServedPage> pages, std::function<ServedPage(const Json &body)> custom = {})
    {
        // The handler keeps its own copies of `pages` and `custom`. Calling serve() again replaces
        // it, which is how a test changes the answers while the page is open. If `custom` is
        // given, `pages` is not looked at.
        m_server.setHandler([pages, custom](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path == kRecordPath)
                return FakeReply::envelope(Json{{"persistingDays", 3}, {"readingCount", 12}, {"dubbingNum", 2},
                                                {"answerRate", "80"}});
            if (!isListPath(request.path))
                return FakeReply::withStatus(404);
            const Json body = request.json();
            // For a page that is not listed this stays at its defaults, so the reply is a success
            // with an empty list and not an error.
            ServedPage served;
            if (custom) {
                served = custom(body);
            } else {
                const auto it = pages.find(body.value("pageNo", 0));
                if (it != pages.end())
                    served = it->second;
            }
            if (served.fail)
                return FakeReply::withStatus(500);
            // Page 1 starts at id 1 and page 2 at id 101, so pages do not overlap as long as one
            // holds at most 100 articles.
            const int first = (body.value("pageNo", 1) - 1) * 100 + 1;
            FakeReply reply;
            // A negative `articlesInAll` means one article per group. The other path ignores the
            // field and takes `entries` as its number of articles.
            if (request.path == kDaysListPath)
                reply = FakeReply::envelope(Json{{"dataList", dayGroups(served.entries,
                                                                        served.articlesInAll < 0 ? served.entries
                                                                                               : served.articlesInAll,
                                                                        first)}});
            else
                reply = FakeReply::envelope(Json{{"bookInfoList", articlesJson(first, served.entries)}});
            if (served.hold)
                reply.held();
            return reply;
        });
    }

    // The pointers stay null if the page does not open or its figures do not load in time, so each
    // test checks `tabs` before using the rest.
    struct Opened {
        StudyRecordView *view = nullptr;
        StudyRecordContent *content = nullptr;
        StudyRecordTabContent *tabs = nullptr;
    };

    Opened open(ArticleFixture &fixture)
    {
        fixture.navigator->addPage(core::getPage<StudyRecordRoute>());
        // Two of the pages that a tap can open are replaced by plain widgets that note their name
        // and arguments in `fixture.opened`. The tests then check what was asked for without
        // loading the real pages.
        for (const QString &name : {kErrorRecordName, kDubbingName}) {
            core::GetPage fake;
            fake.name = name;
            // The name is captured by value because the loop variable is gone when the page is
            // built. The fixture is captured by reference, so it has to be alive whenever a page
            // is opened.
            fake.page = [&fixture, name](core::Route *route) {
                fixture.opened.append({name, route->arguments()});
                return new QWidget;
            };
            fixture.navigator->addPage(fake);
        }
        Opened opened;
        opened.view = fixture.open<StudyRecordView>(StudyRecordRoute::kName);
        if (!opened.view)
            return opened;
        // QTRY_VERIFY cannot be used here: it leaves with a plain `return`, and this function has
        // to return a value.
        if (!QTest::qWaitFor([&]() { return opened.view->controller()->loadState() == core::LoadState::success; }, 5000))
            return opened;
        // Both widgets belong to the success state, so looking for them any earlier would find
        // nothing.
        opened.content = opened.view->findChild<StudyRecordContent *>();
        opened.tabs = opened.view->findChild<StudyRecordTabContent *>();
        return opened;
    }

    // The list requests, as compact bodies, in order.
    QStringList listBodies() const
    {
        // Each entry has its path in front, so one string comparison covers path, page, period and
        // study state, and the list covers the order and the number of requests.
        QStringList bodies;
        for (const auto &request : m_server.requests())
            if (isListPath(request.path))
                bodies << request.path + " " + text(request.json());
        return bodies;
    }

    // Builds the text that listBodies() is compared with, character by character, so key order and
    // spacing matter. `recordStatus` is 0 for all time and 1 for today.
    static QString body(const QString &path, int page, int recordStatus, int studyStatus)
    {
        return QStringLiteral(R"(%1 {"pageNo":%2,"pageSize":16,"recordStatus":%3,"studyStatus":%4})")
            .arg(path)
            .arg(page)
            .arg(recordStatus)
            .arg(studyStatus);
    }

    // Counts what paging counts: day groups on the first two tabs, articles on the others. Groups
    // without articles are included, since `groups()` still holds them.
    static int entryCount(StudyRecordTabState *state)
    {
        if (!state->member().dayGroups)
            return int(state->articles().size());
        return int(state->groups().size());
    }

    // Shows a tab by its chip and waits until its request has ended.
    static StudyRecordTabView *showTab(const Opened &opened, int index)
    {
        opened.tabs->tabChips()[index]->click();
        // A tab has no view until it is first shown, so this is read after the click. A request
        // that does not end within five seconds gives null, which the caller's QVERIFY reports.
        StudyRecordTabView *tab = opened.tabs->tab(index);
        if (tab && !QTest::qWaitFor([tab]() { return !tab->state()->isLoading(); }, 5000))
            return nullptr;
        return tab;
    }

    testsupport::FakeHttpServer m_server;
};

void StudyRecordTabsTest::requestBodies_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("studyStatus");
    // The study state is the tab's position plus one. The first two tabs ask for day groups, the
    // last two for plain articles.
    QTest::newRow("学习中") << 0 << kDaysListPath << 1;
    QTest::newRow("已学完") << 1 << kDaysListPath << 2;
    QTest::newRow("错题记录") << 2 << kBookListPath << 3;
    QTest::newRow("配音作品") << 3 << kBookListPath << 4;
}

// Each tab asks its own path with its study state, the page's period, pages of 16; the
// switch changes only "recordStatus".
void StudyRecordTabsTest::requestBodies()
{
    QFETCH(int, index);
    QFETCH(QString, path);
    QFETCH(int, studyStatus);
    ArticleFixture fixture(m_server);
    serve({{1, {3}}});
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    // The first tab's request starts with the page. It has to end before the log is cleared, or it
    // could be counted among the requests under test.
    QTRY_VERIFY(opened.tabs->tab(0) && !opened.tabs->tab(0)->state()->isLoading());
    m_server.clearRequests();
    if (index == 0) {
        // The first tab loaded with the page; ask again by the switch.
        opened.content->todaySwitch()->click();
    } else {
        QVERIFY(showTab(opened, index));
        // The page opens on the all-time period, so the first request carries `recordStatus` 0 and
        // the one after the switch carries 1.
        QCOMPARE(listBodies(), QStringList{body(path, 1, 0, studyStatus)});
        m_server.clearRequests();
        opened.content->todaySwitch()->click();
    }
    QTRY_COMPARE(listBodies(), QStringList{body(path, 1, 1, studyStatus)});
    QCOMPARE(opened.tabs->tab(index)->state()->member().studyStatus, studyStatus);
}

void StudyRecordTabsTest::paging_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<ServedPage>("first");
    QTest::addColumn<ServedPage>("second");
    QTest::addColumn<int>("pageAfterFirst");
    QTest::addColumn<bool>("endAfterFirst");
    QTest::addColumn<int>("entriesAfterSecond");
    QTest::addColumn<int>("pageAfterSecond");
    QTest::addColumn<bool>("endAfterSecond");

    // Day groups count by day: 16 days holding 40 articles are a full page.
    QTest::newRow("16 days, 40 articles, then 5 days") << 0 << ServedPage{16, 40} << ServedPage{5, 9} << 2 << false << 21 << 2 << true;
    // 15 days are less than a page of 16, so the list ends although it holds 40 articles. No
    // second page is asked for, and the later columns repeat the first state.
    QTest::newRow("15 days: the end at once") << 1 << ServedPage{15, 40} << ServedPage{} << 1 << true << 15 << 1 << true;
    // A full first page cannot tell that nothing follows. The page number has already moved to 2
    // and stays there when the empty page ends the list.
    QTest::newRow("16 articles, then none") << 2 << ServedPage{16} << ServedPage{0} << 2 << false << 16 << 2 << true;
    QTest::newRow("16 articles, then 5") << 3 << ServedPage{16} << ServedPage{5} << 2 << false << 21 << 2 << true;
    // Two full pages give 16 + 16 = 32 entries, the next page is 3 and the end stays open.
    QTest::newRow("16 articles, then 16 more") << 3 << ServedPage{16} << ServedPage{16} << 2 << false << 32 << 3 << false;
}

void StudyRecordTabsTest::paging()
{
    QFETCH(int, index);
    QFETCH(ServedPage, first);
    QFETCH(ServedPage, second);
    ArticleFixture fixture(m_server);
    serve({{1, first}, {2, second}});
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = showTab(opened, index);
    QVERIFY(tab);
    StudyRecordTabState *state = tab->state();
    QTRY_COMPARE(entryCount(state), first.entries);
    // QTEST compares with the column of that name in the current row, so these columns need no
    // QFETCH.
    QTEST(state->pageNo(), "pageAfterFirst");
    QTEST(state->refreshController()->noMoreData(), "endAfterFirst");
    QVERIFY(!tab->showsEmpty());

    m_server.clearRequests();
    QVERIFY(tab->refreshWidget());
    // pullUp() says whether it started a load. It has to refuse once the end is reached, which the
    // next line ties together.
    const bool asked = tab->refreshWidget()->pullUp();
    QCOMPARE(asked, !state->refreshController()->noMoreData());
    if (asked) {
        QTRY_VERIFY(!state->isLoading());
        const int studyStatus = int(state->member().studyStatus);
        QCOMPARE(listBodies(), QStringList{body(index < 2 ? kDaysListPath : kBookListPath, 2, 0, studyStatus)});
    } else {
        // No request is expected, so a short wait stands in for a condition.
        QTest::qWait(30);
        QCOMPARE(listBodies(), QStringList{});
    }
    QTEST(entryCount(state), "entriesAfterSecond");
    QTEST(state->pageNo(), "pageAfterSecond");
    QTEST(state->refreshController()->noMoreData(), "endAfterSecond");
    // Whether or not a page was asked for, the controller must come to rest, or the next pull
    // would be blocked.
    QCOMPARE(state->refreshController()->phase(), core::RefreshController::Phase::idle);
}

// A failed load-more keeps the list and asks the same page again; a failed first load keeps
// the (empty) list on screen so that a pull-down can retry, and an empty answer then shows
// "暂无数据".
void StudyRecordTabsTest::failures()
{
    ArticleFixture fixture(m_server);
    bool failedOnce = false;
    // Page 1 is always full, while page 2 fails the first time and then brings 4 articles. The
    // same pull-up can thus be seen failing and then succeeding.
    serve({}, [&failedOnce](const Json &body) -> ServedPage {
        if (body.value("pageNo", 0) == 1)
            return ServedPage{16};
        if (!failedOnce) {
            failedOnce = true;
            return ServedPage{0, -1, true};
        }
        return ServedPage{4};
    });
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = showTab(opened, 2);
    QVERIFY(tab);
    StudyRecordTabState *state = tab->state();
    QCOMPARE(entryCount(state), 16);
    QVERIFY(tab->refreshWidget()->pullUp());
    QTRY_VERIFY(!state->isLoading());
    QCOMPARE(entryCount(state), 16);
    // The full first page had moved the number to 2, and the failure leaves it there, so the retry
    // asks for page 2 again and no page is skipped.
    QCOMPARE(state->pageNo(), 2);
    QVERIFY(!state->refreshController()->noMoreData());
    m_server.clearRequests();
    QVERIFY(tab->refreshWidget()->pullUp());
    QTRY_VERIFY(!state->isLoading());
    QCOMPARE(listBodies(), QStringList{body(kBookListPath, 2, 0, 3)});
    // 16 + 4 = 20, and 4 is less than a full page, so this time the end is reached.
    QCOMPARE(entryCount(state), 20);
    QVERIFY(state->refreshController()->noMoreData());

    // A failed refresh keeps the rows too, and clears the end of the list.
    serve({{1, ServedPage{0, -1, true}}});
    QVERIFY(tab->refreshWidget()->pullDown());
    QTRY_VERIFY(!state->isLoading());
    QCOMPARE(entryCount(state), 20);
    // The page number is kept along with the rows. Set back to 1, the next pull-up would load the
    // first page a second time below the same rows.
    QCOMPARE(state->pageNo(), 2);
    QVERIFY(!state->refreshController()->noMoreData());
    QCOMPARE(state->refreshController()->lastRefresh(), core::RefreshController::RefreshMark::failed);

    // The first load of another tab fails: the empty list stays, pull-down retries.
    serve({{1, ServedPage{0, -1, true}}});
    StudyRecordTabView *dubbing = showTab(opened, 3);
    QVERIFY(dubbing);
    // A failure must not look like an empty answer: "暂无数据" is for a reply that really holds
    // nothing.
    QVERIFY(!dubbing->showsEmpty());
    QVERIFY(dubbing->refreshWidget());
    serve({{1, ServedPage{0}}});
    QVERIFY(dubbing->refreshWidget()->pullDown());
    QTRY_VERIFY(dubbing->showsEmpty());
    QVERIFY(!dubbing->state()->isLoading());
}

// Day groups without articles get no section; with none left the tab says "暂无数据".
void StudyRecordTabsTest::emptyGroups()
{
    ArticleFixture fixture(m_server);
    // Starts with one article on each of the first three days of May. The second day then gets an
    // empty list, and a fourth group has no list at all, so both ways of being empty are covered.
    Json groups = dayGroups(3, 3);
    groups[1]["bookInfoList"] = Json::array();
    groups.push_back({{"date", "2024-06-01"}});
    int round = 0;
    m_server.setHandler([&](const testsupport::RecordedRequest &request) -> FakeReply {
        if (request.path == kRecordPath)
            return FakeReply::envelope(Json::object());
        if (request.path != kDaysListPath)
            return FakeReply::withStatus(404);
        // Counts the list requests: the first gets the mixed groups, and those from the pull-down
        // on get a single group without articles.
        ++round;
        if (round == 1)
            return FakeReply::envelope(Json{{"dataList", groups}});
        return FakeReply::envelope(Json{{"dataList", Json::array({{{"date", "2024-06-01"}, {"bookInfoList", Json::array()}}})}});
    });
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = opened.tabs->tab(0);
    QVERIFY(tab);
    QTRY_VERIFY(!tab->state()->isLoading());
    // The state keeps all four groups, since paging counts by day, and filters only what it shows.
    QCOMPARE(tab->state()->groups().size(), size_t(4));
    const auto shown = tab->state()->shownGroups();
    QCOMPARE(shown.size(), size_t(2));
    QCOMPARE(shown[0].date.value_or(QString()), QStringLiteral("2024-05-01"));
    QCOMPARE(shown[1].date.value_or(QString()), QStringLiteral("2024-05-03"));
    QVERIFY(!tab->showsEmpty());
    // One row for each shown group, so an empty day leaves no bare heading behind.
    QCOMPARE(tab->list()->rowCount(), 2);

    QVERIFY(tab->refreshWidget()->pullDown());
    // The reply still holds one group. The empty view must therefore depend on the shown groups
    // and not on the received ones.
    QTRY_VERIFY(tab->showsEmpty());
    QVERIFY(tab->findChild<core::EmptyStateView *>());
}

// The switch reloads the tab in view at once; a tab loaded before reloads when it comes back
// into view, only when it was loaded for the other period; a tab never shown loads with the
// period of the moment it first shows.
void StudyRecordTabsTest::periodSwitch()
{
    ArticleFixture fixture(m_server);
    serve({{1, {3}}});
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    QTRY_VERIFY(opened.tabs->tab(0) && !opened.tabs->tab(0)->state()->isLoading());
    QVERIFY(showTab(opened, 1));
    m_server.clearRequests();

    opened.content->todaySwitch()->click();
    // The whole log is compared, so the first tab, loaded but out of view, must not ask again yet.
    QTRY_COMPARE(listBodies(), QStringList{body(kDaysListPath, 1, 1, 2)});
    QTRY_VERIFY(!opened.tabs->tab(1)->state()->isLoading());
    // The state remembers the period it was loaded for, and that decides whether it reloads when
    // it comes back into view.
    QCOMPARE(opened.tabs->tab(1)->state()->lastReadData(), std::optional<ReadData>(ReadData::today));

    m_server.clearRequests();
    QVERIFY(showTab(opened, 0));
    // The first tab was loaded for all time while the page is now on today, so coming back into
    // view makes it ask again.
    QTRY_COMPARE(listBodies(), QStringList{body(kDaysListPath, 1, 1, 1)});
    QTRY_VERIFY(!opened.tabs->tab(0)->state()->isLoading());

    // Back on "已学完", loaded for today already: nothing is asked.
    m_server.clearRequests();
    QVERIFY(showTab(opened, 1));
    QTest::qWait(50);
    QCOMPARE(listBodies(), QStringList{});

    // Null shows that the tab has not been built, so a request from it can only follow its first
    // showing.
    QVERIFY(!opened.tabs->tab(3));
    QVERIFY(showTab(opened, 3));
    QCOMPARE(listBodies(), QStringList{body(kBookListPath, 1, 1, 4)});

    // A drag back to "错题记录" shows it for the first time, with the current period.
    m_server.clearRequests();
    opened.content->totalSwitch()->click();
    // The tab in view reloads first, and its request is awaited so that the order in the list
    // below is certain.
    QTRY_COMPARE(listBodies().size(), 1);
    QVERIFY(opened.tabs->dragBy(200));
    QTRY_COMPARE(listBodies(), (QStringList{body(kBookListPath, 1, 0, 4), body(kBookListPath, 1, 0, 3)}));
}

// The switch while the tab's request still runs: the new period's request goes out at once
// and the old answer, arriving later, is dropped.
void StudyRecordTabsTest::switchOverRunningRequest()
{
    ArticleFixture fixture(m_server);
    serve({}, [](const Json &body) -> ServedPage {
        // All-time pages are held until released; today's answer at once.
        return body.value("recordStatus", -1) == 0 ? ServedPage{16, 16, false, true} : ServedPage{2};
    });
    // open() still succeeds, because only the list pages are held and the figures are answered at
    // once.
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = opened.tabs->tab(0);
    QVERIFY(tab);
    // The request has reached the server and its answer is kept back, so the switch below surely
    // falls into a running load.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(tab->state()->isLoading());

    opened.content->todaySwitch()->click();
    QTRY_VERIFY(!tab->state()->isLoading());
    QCOMPARE(tab->state()->groups().size(), size_t(2));
    QCOMPARE(tab->state()->pageNo(), 1);
    // Today's 2 groups are less than a page, which ends the list on page 1.
    QVERIFY(tab->state()->refreshController()->noMoreData());

    QVERIFY(m_server.release());
    QTest::qWait(100);
    // If the released answer were taken, there would be 16 groups, page 2 and an open end. Each of
    // the checks from here on would catch a part of that.
    QCOMPARE(tab->state()->groups().size(), size_t(2));
    QCOMPARE(tab->state()->pageNo(), 1);
    QVERIFY(tab->state()->refreshController()->noMoreData());
    QCOMPARE(tab->state()->refreshController()->phase(), core::RefreshController::Phase::idle);
    QCOMPARE(tab->state()->lastReadData(), std::optional<ReadData>(ReadData::today));
}

// While a load-more runs, neither a pull-down nor a direct refresh may start a request or reset
// the list. This differs from the period switch, which does overtake a running request.
void StudyRecordTabsTest::pullDownDuringLoadMore()
{
    ArticleFixture fixture(m_server);
    // The first page is answered at once and the second is held, so the load-more is still running
    // when the refreshes are tried.
    serve({{1, ServedPage{16}}, {2, ServedPage{16, -1, false, true}}});
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = showTab(opened, 2);
    QVERIFY(tab);
    m_server.clearRequests();
    QVERIFY(tab->refreshWidget()->pullUp());
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(!tab->refreshWidget()->pullDown());
    // Calls the state directly, past the widget that has just refused, so the guard has to be in
    // the state too.
    tab->state()->refreshData();
    QVERIFY(m_server.release());
    QTRY_VERIFY(!tab->state()->isLoading());
    QCOMPARE(listBodies(), QStringList{body(kBookListPath, 2, 0, 3)});
    // 16 + 16 = 32: the load-more ended normally and its rows were added to the first page.
    QCOMPARE(entryCount(tab->state()), 32);
}

void StudyRecordTabsTest::tapsAndReturns_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("withId");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("listRequests");   // list requests after the page has closed
    QTest::addColumn<int>("figureRequests"); // figure requests after the page has closed

    const QString reader = QStringLiteral("/article_read_tab");
    // On return only "学习中" reloads its list, and only "错题记录" fetches figures: two requests, one
    // per period. The other two tabs ask for nothing.
    QTest::newRow("学习中 → reader, reload") << 0 << true << reader << QVariantMap{{"bookId", 101}} << 1 << 0;
    QTest::newRow("已学完 → answer review") << 1 << true << kErrorRecordName
                                         << QVariantMap{{"bookId", 101}, {"title", "答题详情"}} << 0 << 0;
    QTest::newRow("错题记录 → answer review, figures") << 2 << true << kErrorRecordName
                                                 << QVariantMap{{"bookId", 101}, {"title", "错题详情"}} << 0 << 2;
    QTest::newRow("配音作品 → dubbing") << 3 << true << kDubbingName << QVariantMap{{"bookId", 101}} << 0 << 0;
    // An article without an id opens with `bookId` 1. The tap still leads somewhere and is not
    // ignored.
    QTest::newRow("配音作品, no id → 1") << 3 << false << kDubbingName << QVariantMap{{"bookId", 1}} << 0 << 0;
    QTest::newRow("学习中, no id → 1") << 0 << false << reader << QVariantMap{{"bookId", 1}} << 1 << 0;
}

// A tap opens the tab's target without a login check; what the tab does when it closes.
void StudyRecordTabsTest::tapsAndReturns()
{
    QFETCH(int, index);
    QFETCH(bool, withId);
    QFETCH(QString, route);
    QFETCH(QVariantMap, arguments);
    QFETCH(int, listRequests);
    QFETCH(int, figureRequests);
    ArticleFixture fixture(m_server, kPortrait);
    // With nobody logged in, a login check would stop the page from opening or show a message. The
    // checks after the tap rule out both.
    fixture.loggedIn = false;
    m_server.setHandler([withId](const testsupport::RecordedRequest &request) -> FakeReply {
        if (request.path == kRecordPath)
            return FakeReply::envelope(Json{{"persistingDays", 1}});
        // The article's title also holds its number, so the row can still be found after the id
        // has been removed.
        Json first = articleJson(101);
        if (!withId)
            first.erase("bookId");
        const Json articles = Json::array({first, articleJson(102)});
        if (request.path == kDaysListPath)
            return FakeReply::envelope(Json{{"dataList", Json::array({{{"date", "2024-05-06"}, {"bookInfoList", articles}}})}});
        if (request.path == kBookListPath)
            return FakeReply::envelope(Json{{"bookInfoList", articles}});
        return FakeReply::withStatus(404);
    });
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    // The first tab is in view from the start and needs no chip; its running request is awaited
    // below.
    StudyRecordTabView *tab = index == 0 ? opened.tabs->tab(0) : showTab(opened, index);
    QVERIFY(tab);
    QTRY_VERIFY(!tab->state()->isLoading());
    DailyUpdateItem *item = nullptr;
    // Searched again until a visible row turns up, since the rows may be built after the request
    // has ended. The inner brackets turn the assigned pointer into the condition.
    QTRY_VERIFY((item = [&]() -> DailyUpdateItem * {
        for (auto *row : tab->findChildren<DailyUpdateItem *>())
            if (row->isVisible() && row->bookInfo().bookCnName.value_or(QString()).startsWith(QStringLiteral("第101篇")))
                return row;
        return nullptr;
    }()));
    m_server.clearRequests();
    QTest::mouseClick(item, Qt::LeftButton);
    QTRY_COMPARE(fixture.opened.size(), 1);
    QCOMPARE(fixture.opened[0].first, route);
    QCOMPARE(fixture.opened[0].second.toMap(), arguments);
    QVERIFY(fixture.toasts.isEmpty());

    auto figures = [this]() {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.path == kRecordPath;
        return count;
    };
    // Opening the page fetches no figures; those counted later belong to its closing.
    QCOMPARE(figures(), 0);
    fixture.navigator->pop();
    QTRY_COMPARE(int(listBodies().size()), listRequests);
    QTRY_COMPARE(figures(), figureRequests);
    // Where 0 is expected, the two checks above pass at once. Only a second look after a pause
    // shows that no request came late.
    QTest::qWait(100);
    QCOMPARE(int(listBodies().size()), listRequests);
    QCOMPARE(figures(), figureRequests);
    // The reload starts again at page 1 of the same tab and period.
    if (listRequests == 1)
        QCOMPARE(listBodies()[0], body(kDaysListPath, 1, 0, 1));
}

void StudyRecordTabsTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("empty");
    // Gives five rows per layout: the four tabs filled, and one tab without articles, as the empty
    // view is pictured only once.
    for (const Layout &layout : {kLandscape, kPortrait}) {
        for (int i = 0; i < 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 tab %2").arg(layout.name).arg(i))) << layout << i << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(layout.name))) << layout << 2 << true;
    }
}

void StudyRecordTabsTest::snapshots()
{
    QFETCH(Layout, layout);
    QFETCH(int, index);
    QFETCH(bool, empty);
    ArticleFixture fixture(m_server, layout);
    // 3 entries with 5 articles give three days of 2, 2 and 1 on the first two tabs. The article
    // tabs show three rows and ignore the 5.
    serve({{1, empty ? ServedPage{0} : ServedPage{3, 5}}});
    Opened opened = open(fixture);
    QVERIFY(opened.tabs);
    StudyRecordTabView *tab = index == 0 ? opened.tabs->tab(0) : showTab(opened, index);
    QVERIFY(tab);
    QTRY_VERIFY(!tab->state()->isLoading());
    // Checked before the picture is taken, so a failed load cannot pass for the empty view.
    QCOMPARE(tab->showsEmpty(), empty);
    QTest::qWait(100);
    // Tab and layout are part of the name, so no row overwrites another row's picture.
    const QString name = empty ? QStringLiteral("studyrecord_tab_empty_%1").arg(layout.name)
                               : QStringLiteral("studyrecord_tab%1_%2").arg(index).arg(layout.name);
    testsupport::snapshotAndCheck(fixture.window.get(), name);
}

QTEST_MAIN(StudyRecordTabsTest)
#include "tst_study_record_tabs.moc"
