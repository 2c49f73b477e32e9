// The article category and past-exam pages: what they ask for on opening, paging and its
// failures, answers overtaken by a newer selection, and the rows' taps.

#include "ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "core/base/RefreshController.h"
#include "page/article/article_common/ArticleListPanel.h"
#include "page/article/classify/ClassifyRoute.h"
#include "page/article/classify/ClassifyView.h"
#include "page/article/past_exam_classify/PastExamClassifyRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyView.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"
#include "widget/list_row/LazyRowList.h"

#include <QPointer>

using namespace articletest;
using browse::ClassifyController;
using browse::ClassifyView;
using browse::PastExamClassifyController;
using browse::PastExamClassifyView;
using core::LoadState;
using core::RefreshController;

namespace {

// Article ids run on from first: pageOf(600, 2) yields 600 and 601, and pageOf(1, 0) is a
// successful answer with an empty list. Tests pick ranges that don't overlap, so an id alone tells
// which answer the list came from.
FakeReply pageOf(int first, int count) { return FakeReply::envelope(Json{{"bookInfoList", articlesJson(first, count)}}); }

// A missing id becomes -1 rather than being dropped, so the result keeps the length and order of
// the list and a lost id shows up in a comparison.
QList<qint64> idsOf(const std::vector<model::sw_book_list_by_time::BookInfoList> &list)
{
    QList<qint64> ids;
    for (const auto &article : list)
        ids << article.bookId.value_or(-1);
    return ids;
}

// The whole request body the list pages are expected to send. The page size of 20 is why the tests
// answer with 20 articles for a full page and fewer for the last one.
Json bodyOf(qint64 kindId, int page) { return {{"kindId", kindId}, {"pageNo", page}, {"pageSize", 20}}; }

} // namespace

// All cases share one server, while each builds its own ArticleFixture and sets its own answers.
// Checks such as "exactly one request" in classifyOpens, which runs once per data row, rely on the
// request counts starting from zero with each fixture.
class ArticleListsTest : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, Qt Test skips every case, so no test runs against a server that isn't
    // listening.
    void initTestCase() { QVERIFY(m_server.listen()); }
    void classifyOpens_data();
    void classifyOpens();
    void pagingEndsAndRefreshReopens();
    void failedLoadMoreKeepsThePage();
    void categorySwitchOverAHeldAnswer();
    void bannerOnlyWhenTallerThanWide_data();
    void bannerOnlyWhenTallerThanWide();
    void classifyRowOpensAndReturnRefreshes();
    void pastExamOpensOnTheFirstLevel();
    void pastExamLevelChange_data();
    void pastExamLevelChange();
    void pastExamRowsOpenThePastExamReader();
    void snapshots_data();
    void snapshots();

private:
    // Opens the page by its route name, so the arguments travel as route arguments and the view
    // has to read and match them itself.
    ClassifyView *openClassify(ArticleFixture &fixture, const QVariantMap &arguments)
    {
        return fixture.open<ClassifyView>(browse::ClassifyRoute::kName, arguments);
    }
    testsupport::FakeHttpServer m_server;
};

// Category ids are made of the level and the place within it: 32 is the second category of level
// 3, and 11 the first of level 1. The expected level and category columns are zero-based indexes,
// so those ids give 2 and 1, or 0 and 0.
void ArticleListsTest::classifyOpens_data()
{
    QTest::addColumn<Json>("home");
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("category");
    QTest::addColumn<qint64>("requested"); // 0: no request for articles
    QTest::addColumn<LoadState>("state");

    QTest::newRow("third level, its second category")
        << homeJson(3) << QVariantMap{{"kindId", 3}, {"categoryId", 32}} << 2 << 1 << qint64(32) << LoadState::success;
    // Unknown ids fall back to the first level and its first category, and the page still loads.
    QTest::newRow("ids that match nothing")
        << homeJson(3) << QVariantMap{{"kindId", 9}, {"categoryId", 99}} << 0 << 0 << qint64(11) << LoadState::success;
    QTest::newRow("no arguments") << homeJson(2) << QVariantMap{} << 0 << 0 << qint64(11) << LoadState::success;
    QTest::newRow("no levels") << Json{{"kindList", Json::array()}} << QVariantMap{{"kindId", 1}} << 0 << 0 << qint64(0)
                               << LoadState::success;
    // The level itself matches, hence index 1, but without a category there is no id to ask for.
    // The page counts as loaded without a request for articles.
    QTest::newRow("level without categories")
        << homeJson(2, 0) << QVariantMap{{"kindId", 2}} << 1 << 0 << qint64(0) << LoadState::success;
    // The text "2" is not converted to a number: the page ends in the error state before it asks
    // for articles, and both indexes stay 0.
    QTest::newRow("a text where an id belongs")
        << homeJson(2) << QVariantMap{{"kindId", QStringLiteral("2")}} << 0 << 0 << qint64(0) << LoadState::error;
}

void ArticleListsTest::classifyOpens()
{
    QFETCH(Json, home);
    QFETCH(QVariantMap, arguments);
    QFETCH(qint64, requested);
    QFETCH(LoadState, state);
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(home));
    m_server.route(kKindListPath, pageOf(1, 5));
    ClassifyView *view = openClassify(fixture, arguments);
    QVERIFY(view);
    ClassifyController *c = view->controller();
    // The requests and indexes are read only after the expected state is reached, since opening
    // runs asynchronously.
    QTRY_COMPARE(c->loadState(), state);
    QTEST(c->currentLevelIndex(), "level");
    QTEST(c->currentCategoryIndex(), "category");
    // The request carries the category id and not the level id: opening with kindId 3 and
    // categoryId 32 must send 32.
    if (requested) {
        QCOMPARE(m_server.count(kKindListPath), 1);
        QCOMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(requested, 1)));
        QCOMPARE(c->bookList().size(), size_t(5));
    } else {
        QCOMPARE(m_server.count(kKindListPath), 0);
        QVERIFY(c->bookList().empty());
    }
    // The error row also sends no request, but it is left out here: this check is about a page
    // that loaded and had nothing to list.
    if (state == LoadState::success && !requested) {
        // The panel holds neither pills nor a list.
        QTest::qWait(20);
        QVERIFY(!view->findChild<browse::ArticleListPanel *>());
    }
}

void ArticleListsTest::pagingEndsAndRefreshReopens()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(1)));
    // Queued answers are used up in order, one per request: the opening, the load of page 2, then
    // the refresh.
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    m_server.enqueue(kKindListPath, pageOf(21, 7));
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    ClassifyView *view = openClassify(fixture, {});
    QVERIFY(view);
    ClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    RefreshController *refresh = c->listRefreshController();
    QCOMPARE(refresh->footerText(), QStringLiteral("上划加载"));

    // The test plays the pull gesture: beginLoad puts the refresh controller into its loading
    // phase, and loadMore then does the request and ends that phase. The returned bool tells
    // whether the pull was accepted.
    QVERIFY(refresh->beginLoad());
    QVERIFY(testsupport::waitForSettled(c->loadMore()));
    QCOMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(11, 2)));
    // Page 2 is appended, 20 + 7 = 27. Seven is less than the page size of 20, so the list is at
    // its end and the next beginLoad is refused.
    QCOMPARE(c->bookList().size(), size_t(27));
    QCOMPARE(c->pageNo(), 2);
    QCOMPARE(refresh->footerText(), QStringLiteral("没有更多数据了"));
    QVERIFY(!refresh->beginLoad());

    QVERIFY(refresh->beginRefresh());
    QVERIFY(testsupport::waitForSettled(c->refreshData()));
    QCOMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(11, 1)));
    // A refresh replaces the list instead of adding to it: 20 articles, not 47. As page 1 is full
    // again, the "no more" state is lifted and pulling up works once more.
    QCOMPARE(c->bookList().size(), size_t(20));
    QCOMPARE(refresh->headerText(), QStringLiteral("刷新完成"));
    QCOMPARE(refresh->footerText(), QStringLiteral("上划加载"));
    QVERIFY(refresh->beginLoad());
}

void ArticleListsTest::failedLoadMoreKeepsThePage()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(1)));
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    m_server.enqueue(kKindListPath, FakeReply::withStatus(502));
    m_server.enqueue(kKindListPath, pageOf(21, 3));
    ClassifyView *view = openClassify(fixture, {});
    QVERIFY(view);
    ClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    RefreshController *refresh = c->listRefreshController();

    QVERIFY(refresh->beginLoad());
    QVERIFY(testsupport::waitForSettled(c->loadMore()));
    // The page number moves on only with a successful answer. Had it gone to 2 here, the retry
    // would ask for page 3 and articles 21 to 23 would be skipped.
    QCOMPARE(c->pageNo(), 1);
    QVERIFY(!c->isLoading());
    // The phase has to return to idle after a failure, otherwise the next beginLoad would not be
    // accepted.
    QCOMPARE(refresh->phase(), RefreshController::Phase::idle);
    QCOMPARE(refresh->footerText(), QStringLiteral("加载失败"));
    QCOMPARE(c->bookList().size(), size_t(20));
    // A failed further page is reported in the footer only; the page as a whole stays loaded and
    // is not replaced by an error.
    QCOMPARE(c->loadState(), LoadState::success);

    // The next pull-up asks for the same page.
    QVERIFY(refresh->beginLoad());
    QVERIFY(testsupport::waitForSettled(c->loadMore()));
    QCOMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(11, 2)));
    QCOMPARE(c->bookList().size(), size_t(23));

    // A failed refresh keeps the list and marks the header.
    m_server.enqueue(kKindListPath, FakeReply::withStatus(500));
    QVERIFY(refresh->beginRefresh());
    QVERIFY(testsupport::waitForSettled(c->refreshData()));
    QCOMPARE(refresh->headerText(), QStringLiteral("刷新失败"));
    QCOMPARE(c->bookList().size(), size_t(23));
    QVERIFY(!c->isLoading());
}

// The order of events matters: the second category's request must reach the server first, the
// third's must be answered first, and only then is the second's answer let go.
void ArticleListsTest::categorySwitchOverAHeldAnswer()
{
    ArticleFixture fixture(m_server);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(2)));
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    ClassifyView *view = openClassify(fixture, {});
    QVERIFY(view);
    ClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);

    // Category 2's answer is held while the learner moves on to category 3. The pills stay the
    // same objects; only their looks change.
    QTest::qWait(50);
    QList<QWidget *> pills = view->findChildren<QWidget *>(QStringLiteral("categoryPill"));
    // findChildren says nothing about position on screen, so the pills are sorted from left to
    // right to make pills[n] the category with index n.
    std::sort(pills.begin(), pills.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QVERIFY(pills.size() >= 3);
    // A QPointer turns null when its widget is destroyed, which is how a rebuilt row of pills
    // would be noticed.
    QList<QPointer<QWidget>> kept(pills.begin(), pills.end());
    QVERIFY(pills[0]->property("selected").toBool());
    m_server.enqueue(kKindListPath, pageOf(200, 4).held());
    m_server.enqueue(kKindListPath, pageOf(300, 6));
    QTest::mouseClick(pills[1], Qt::LeftButton);
    // Waits until the request is held at the server. Without this the two requests could arrive in
    // the other order and take each other's answers.
    QTRY_COMPARE(m_server.heldCount(), 1);
    QVERIFY(testsupport::waitForSettled(c->onTapCategory(2)));
    QTest::qWait(20);
    // Widgets given to deleteLater are destroyed here at the latest, so a pill that was replaced
    // can't pass the check below by still being around.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &pill : kept)
        QVERIFY(pill && pill->isVisible());
    QVERIFY(pills[2]->property("selected").toBool());
    QVERIFY(!pills[0]->property("selected").toBool() && !pills[1]->property("selected").toBool());
    QCOMPARE(c->bookList().front().bookId.value_or(0), 300);
    QVERIFY(m_server.release());
    // The late answer should change nothing, so there is no condition to wait for; a fixed wait
    // gives it time to arrive. If it were applied, the list would hold the 4 articles from 200 on
    // instead of the 6 from 300 on.
    QTest::qWait(100);
    QCOMPARE(c->bookList().size(), size_t(6));
    QCOMPARE(c->bookList().front().bookId.value_or(0), 300);
    QVERIFY(!c->isLoading());

    // Each category keeps its own pull-to-refresh state; a level change starts at its first category.
    QVERIFY(c->getCategoryRefreshController(2) != c->getCategoryRefreshController(1));
    // A level tab tapped: the same tabs, the look moved from the first to the second.
    QList<QWidget *> tabs = view->findChildren<QWidget *>(QStringLiteral("textTab"));
    std::sort(tabs.begin(), tabs.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QCOMPARE(tabs.size(), 2);
    QList<QPointer<QWidget>> keptTabs(tabs.begin(), tabs.end());
    m_server.enqueue(kKindListPath, pageOf(400, 2));
    QTest::mouseClick(tabs[1], Qt::LeftButton);
    QTRY_COMPARE(c->currentLevelIndex(), 1);
    // 21 is the first category of the second level, so the category index 2 chosen before is not
    // carried over.
    QTRY_COMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(21, 1)));
    QCOMPARE(c->currentCategoryIndex(), 0);
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &tab : keptTabs)
        QVERIFY(tab && tab->isVisible());
    QVERIFY(tabs[1]->property("selected").toBool() && !tabs[0]->property("selected").toBool());
}

void ArticleListsTest::bannerOnlyWhenTallerThanWide_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("banner");
    QTest::newRow("landscape") << kLandscape << false;
    QTest::newRow("portrait") << kPortrait << true;
}

void ArticleListsTest::bannerOnlyWhenTallerThanWide()
{
    QFETCH(Layout, layout);
    QFETCH(bool, banner);
    ArticleFixture fixture(m_server, layout);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(1)));
    // A single article makes the split visible: in portrait the banner takes it and no row is
    // left, in landscape it becomes the only row.
    m_server.route(kKindListPath, pageOf(1, 1));
    ClassifyView *view = openClassify(fixture, {});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(60);
    auto *panel = view->findChild<browse::ArticleListPanel *>();
    QVERIFY(panel);
    QCOMPARE(panel->showsBanner(), banner);
    QCOMPARE(view->findChild<QWidget *>(QStringLiteral("articleBanner")) != nullptr, banner);
    QCOMPARE(view->findChildren<browse::DailyUpdateItem *>().size(), banner ? 0 : 1);
}

// Two pages are loaded first, so that the refresh on return can be seen: the list shrinks from 40
// articles to 20.
void ArticleListsTest::classifyRowOpensAndReturnRefreshes()
{
    ArticleFixture fixture(m_server, kLandscape);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(1)));
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    m_server.enqueue(kKindListPath, pageOf(21, 20));
    ClassifyView *view = openClassify(fixture, {});
    QVERIFY(view);
    ClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QVERIFY(testsupport::waitForSettled(c->loadMore()));
    QCOMPARE(c->bookList().size(), size_t(40));
    QTest::qWait(60);
    auto rows = view->findChildren<browse::DailyUpdateItem *>();
    QVERIFY(!rows.isEmpty());
    QTest::mouseClick(rows.first(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(fixture.opened.size(), 1);
    // The expected id is read from the row before the page is returned to, as the refresh that
    // follows may replace the rows.
    QCOMPARE(fixture.opened[0].second.toMap().value("bookId").toLongLong(), rows.first()->bookInfo().bookId.value_or(-1));
    // The extra parameter belongs to the past-exam page alone; pastExamRowsOpenThePastExamReader
    // expects it there.
    QVERIFY(!fixture.opened[0].second.toMap().contains("extraParam"));
    // Queued before the pop, because coming back sends the request for page 1 at once.
    m_server.enqueue(kKindListPath, pageOf(1, 20));
    fixture.navigator->pop();
    QTRY_COMPARE(c->bookList().size(), size_t(20));
    QCOMPARE(text(m_server.last(kKindListPath).json()), text(bodyOf(11, 1)));
}

// The answer set here holds nothing but an empty article list, so the five levels checked below
// can't come from it. There are no categories on this page: the level's own id goes out as kindId.
void ArticleListsTest::pastExamOpensOnTheFirstLevel()
{
    ArticleFixture fixture(m_server);
    m_server.route(kPastExamPath, pageOf(1, 0));
    auto *view = fixture.open<PastExamClassifyView>(browse::PastExamClassifyRoute::kName);
    QVERIFY(view);
    PastExamClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    QCOMPARE(m_server.count(kPastExamPath), 1);
    QCOMPARE(text(m_server.last(kPastExamPath).json()), text(bodyOf(1, 1)));
    QCOMPARE(c->currentLevelIndex(), 0);
    QStringList names;
    for (const auto &level : c->kindList())
        names << level.kindName.value_or(QString()) + QString::number(level.kindId.value_or(0));
    // Each entry is the level's name followed by its id.
    QCOMPARE(names, (QStringList{"中考1", "高考2", "四级3", "六级4", "考研5"}));
    // An empty answer shows "暂无数据" in the panel.
    QTest::qWait(30);
    auto *panel = view->findChild<browse::ArticleListPanel *>();
    QVERIFY(panel);
    QVERIFY(panel->showsEmpty());
}

void ArticleListsTest::pastExamLevelChange_data()
{
    QTest::addColumn<bool>("firstAnswersLast");
    QTest::newRow("answers in order") << false;
    QTest::newRow("first answer last") << true;
}

void ArticleListsTest::pastExamLevelChange()
{
    QFETCH(bool, firstAnswersLast);
    ArticleFixture fixture(m_server);
    m_server.enqueue(kPastExamPath, pageOf(1, 20));
    auto *view = fixture.open<PastExamClassifyView>(browse::PastExamClassifyRoute::kName);
    QVERIFY(view);
    PastExamClassifyController *c = view->controller();
    QTRY_COMPARE(c->loadState(), LoadState::success);
    // The one queued answer was used up by opening, so none is prepared for page 2. The recover
    // swallows a failure, since how this load ends is not what is tested.
    QVERIFY(testsupport::waitForSettled(c->loadMore().recover(c, [](const core::Failure &) {})));

    // "考研": two requests for its page 1; whichever answers last, the list is the answer of
    // the request made last (the two differ here only so that the test can tell them apart).
    FakeReply first = pageOf(500, 3);
    FakeReply second = pageOf(600, 2);
    // Exactly one of the two answers is held, and it is the one meant to arrive last: the second
    // in the "in order" row, the first in the other.
    m_server.enqueue(kPastExamPath, firstAnswersLast ? first.held() : first);
    m_server.enqueue(kPastExamPath, firstAnswersLast ? second : second.held());
    // Taken after the load above has settled, so the difference counts only the requests caused by
    // the tap.
    const int before = m_server.count(kPastExamPath);
    // The result is kept and not waited for yet: one answer is still held, and it is released only
    // further down.
    auto done = c->onTapLevel(4);
    // The selection moves at once, before either answer is in.
    QCOMPARE(c->currentLevelIndex(), 4);
    QTRY_COMPARE(m_server.count(kPastExamPath), before + 2);
    const auto &requests = m_server.requests();
    // Index 4 is the level with id 5, and both requests must be the same: its page 1.
    QCOMPARE(text(requests[requests.size() - 1].json()), text(bodyOf(5, 1)));
    QCOMPARE(text(requests[requests.size() - 2].json()), text(bodyOf(5, 1)));
    QTest::qWait(50);
    QVERIFY(m_server.release());
    QVERIFY(testsupport::waitForSettled(done));
    QTest::qWait(50);
    // Expected for both data rows. With the first answer arriving last, a list that simply took
    // the latest arrival would show 500 to 502.
    QCOMPARE(idsOf(c->bookList()), (QList<qint64>{600, 601}));
    QVERIFY(!c->isLoading());
    QCOMPARE(c->pageNo(), 1);

    // Tapping the level that is already selected settles without a request.
    const int count = m_server.count(kPastExamPath);
    QVERIFY(testsupport::waitForSettled(c->onTapLevel(4)));
    QCOMPARE(m_server.count(kPastExamPath), count);
}

void ArticleListsTest::pastExamRowsOpenThePastExamReader()
{
    ArticleFixture fixture(m_server);
    m_server.route(kPastExamPath, pageOf(1, 3));
    auto *view = fixture.open<PastExamClassifyView>(browse::PastExamClassifyRoute::kName);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(60);
    auto rows = view->findChildren<browse::DailyUpdateItem *>();
    QCOMPARE(rows.size(), 3);
    // Logged out, the tap leads to a login prompt instead of the reader, so nothing is recorded as
    // opened.
    fixture.loggedIn = false;
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(10, 10));
    QTest::qWait(20);
    QVERIFY(fixture.opened.isEmpty());
    fixture.navigator->pop(); // the login prompt
    QTest::qWait(20);
    fixture.loggedIn = true;
    // Looked up again because the rows found before the prompt may have been replaced since.
    rows = view->findChildren<browse::DailyUpdateItem *>();
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_COMPARE(fixture.opened.size(), 1);
    QCOMPARE(fixture.opened[0].second.toMap(),
             (QVariantMap{{"bookId", qint64(rows[1]->bookInfo().bookId.value_or(-1))}, {"extraParam", "past_exam"}}));
    // Counted only now, so that requests made on return from the login prompt don't enter into the
    // difference of one.
    const int before = m_server.count(kPastExamPath);
    fixture.navigator->pop();
    QTRY_COMPARE(m_server.count(kPastExamPath), before + 1);
    QCOMPARE(text(m_server.last(kPastExamPath).json()), text(bodyOf(1, 1)));
}

void ArticleListsTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

// Both pages get the same six articles, the first two with differing study states so that the
// pictures cover more than one look of a row.
void ArticleListsTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    m_server.route(kHomePath, FakeReply::envelope(homeJson(4, 5)));
    Json page = articlesJson(1, 6);
    page[0]["studyStatus"] = 1;
    page[1]["studyStatus"] = 2;
    m_server.route(kKindListPath, FakeReply::envelope(Json{{"bookInfoList", page}}));
    m_server.route(kPastExamPath, FakeReply::envelope(Json{{"bookInfoList", page}}));
    // The second level and its second category are opened, so the selected tab and pill are not
    // simply the first ones.
    ClassifyView *view = openClassify(fixture, {{"kindId", 2}, {"categoryId", 22}});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), LoadState::success);
    QTest::qWait(120);
    // The layout's name is part of the snapshot's name, which keeps the two data rows apart.
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_classify_%1").arg(layout.name));

    auto *exams = fixture.open<PastExamClassifyView>(browse::PastExamClassifyRoute::kName);
    QVERIFY(exams);
    QTRY_COMPARE(exams->controller()->loadState(), LoadState::success);
    QTest::qWait(120);
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("articlehome_past_exam_%1").arg(layout.name));
}

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included below
// it; without it the meta-object code would be missing at link time.
QTEST_MAIN(ArticleListsTest)
#include "tst_article_lists.moc"
