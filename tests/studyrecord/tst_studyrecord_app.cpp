// The whole program with its real host: from the "时文" tab's "学习记录" to the study-record
// page, through its four tabs, into the answer review and the dubbing playback and back, against
// the loopback fake. Run it under a display (Xvfb) as well as offscreen.

#include "WholeProgramSupport.h"
#include "../articlehome/ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "MainWindow.h"
#include "page/article/article_index/ArticleIndexView.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/StudyRecordTabs.h"
#include "page/article/study_record/StudyRecordView.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateItem.h"

#include <QApplication>
#include <QPushButton>

using namespace articletest;
using testsupport::routeNamed;
using testsupport::findIn;
using testsupport::tapCentre;

namespace {

// Yields null until a row is on show, which the polls below read as "not yet". isVisible() is
// false under a hidden ancestor, so rows built on a tab page that is not showing don't count.
// First means first in the object tree, not topmost on the screen.
browse::DailyUpdateItem *firstVisibleRow(QWidget *tab)
{
    for (auto *row : tab->findChildren<browse::DailyUpdateItem *>())
        if (row->isVisible())
            return row;
    return nullptr;
}

// One question, answered wrongly: ans is A, while the lastExercise entry with the same orderNum 1
// holds option B and correctStatus 0. The review opened from tabs 1 and 2 is snapshotted with this
// data.
Json recordDetail()
{
    const Json opts = Json::array({{{"k", "A"}, {"en", "in the park"}}, {{"k", "B"}, {"en", "at school"}}});
    return {{"bookId", 1},
            {"bookCnName", "校园里的春天"},
            {"wordNum", 301},
            {"kindParentName", "初中"},
            {"exerciseHistory", Json::array({{{"dateStr", "2024-05-06 10:00"}, {"rightNum", 1}, {"wrongNum", 1}}})},
            {"exercisesList", Json::array({{{"ans", "A"}, {"desc", "见第一段。"}, {"opts", opts}, {"q_en", "Where?"},
                                            {"loc_en", "In the park."}, {"loc_cn", "在公园里。"}, {"orderNum", 1}}})},
            {"lastExercise", Json::array({{{"orderNum", 1}, {"correctStatus", 0}, {"userSelectedOption", "B"}}})}};
}

} // namespace

class StudyRecordAppTest : public QObject {
    Q_OBJECT
private slots:
    void fromTheArticleHomeThroughEveryTab();
};

void StudyRecordAppTest::fromTheArticleHomeThroughEveryTab()
{
    // Declared first, so it is destroyed last: the fixture and the window can still reach it while
    // they are torn down.
    testsupport::FakeHttpServer server;
    QVERIFY(server.listen());
    ArticleFixture fixture(server);
    fixture.window->hide();
    server.route(kHomePath, FakeReply::envelope(homeJson(3, 4)));
    server.route(kDailyPath, FakeReply::envelope(Json{{"dateTime", "2024-05-06"}, {"bookInfoList", articlesJson(1, 4)}}));
    server.route(kClockPath, FakeReply::envelope(Json{{"timestamp", 1714982400}}));
    server.route(QStringLiteral("/swStudy/studyRecord"),
                 FakeReply::envelope(Json{{"persistingDays", 12}, {"readingCount", 30}, {"dubbingNum", 4}, {"answerRate", "85"}}));
    Json days = Json::array({{{"date", "2024-05-07"}, {"bookInfoList", articlesJson(1, 3)}},
                             {{"date", "2024-05-06"}, {"bookInfoList", articlesJson(4, 2)}}});
    server.route(QStringLiteral("/swStudy/studyReadBookDaysList"), FakeReply::envelope(Json{{"dataList", days}}));
    server.route(QStringLiteral("/swStudy/studyBookList"), FakeReply::envelope(Json{{"bookInfoList", articlesJson(1, 3)}}));
    server.route(QStringLiteral("/swStudy/studyBookDetail"), FakeReply::envelope(recordDetail()));
    // Paths without a route above get an empty object, so pages that ask for more still receive a
    // reply.
    server.setDefaultReply(FakeReply::envelope(Json::object()));

    host::MainWindow window;
    window.resize(1251, 834);
    window.awakeFromNib();
    window.show();
    // The navigator key is shared, and the fixture has a navigator of its own. Waiting for a
    // different one with at least one route makes sure the steps below drive this window's
    // navigator.
    QTRY_VERIFY_WITH_TIMEOUT(core::RouteUtils::navigatorKey().currentState()
                                 && core::RouteUtils::navigatorKey().currentState() != fixture.navigator
                                 && core::RouteUtils::navigatorKey().currentState()->depth() >= 1,
                             15000);
    // The probe captures nothing, so it may stay installed after this function returns.
    core::PlatformDialog::setLoginProbe([]() { return true; });
    core::Navigator *navigator = core::RouteUtils::navigatorKey().currentState();
    core::TabPage *tabs = nullptr;
    // The macro evaluates its condition again on each poll, so the assignment inside it repeats
    // the search and leaves the found pointer for the lines below.
    QTRY_VERIFY_WITH_TIMEOUT((tabs = findIn<core::TabPage>(&window)) != nullptr, 10000);
    // Found by label, so reordering the tabs does no harm; a missing label gives -1, which the
    // next check stops.
    const int articleTab = int(tabs->tabLabels().indexOf(QStringLiteral("时文")));
    QVERIFY(articleTab >= 0);
    tabs->navigationBar()->tap(articleTab);
    browse::ArticleIndexView *home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = findIn<browse::ArticleIndexView>(tabs->navigationBar()->page(articleTab))) != nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(home->controller() && home->controller()->loadState() == core::LoadState::success, 5000);
    QWidget *button = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((button = home->findChild<QWidget *>(QStringLiteral("studyRecordButton"))) && button->isVisible(),
                             5000);
    tapCentre(button);
    QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, browse::StudyRecordRoute::kName), 5000);
    auto *page = dynamic_cast<browse::StudyRecordView *>(routeNamed(navigator, browse::StudyRecordRoute::kName)->widget());
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->controller()->loadState() == core::LoadState::success, 5000);
    auto *content = page->findChild<browse::StudyRecordTabContent *>();
    QVERIFY(content);
    QTRY_VERIFY_WITH_TIMEOUT(content->tab(0) && firstVisibleRow(content->tab(0)), 5000);
    // Runs the event loop for a second, so that pending layout and painting are done before the
    // snapshot.
    QTest::qWait(1000);
    testsupport::snapshotAndCheck(&window, QStringLiteral("studyrecord_app"));
    // The depth with the study-record page on top; each detail page must return to it.
    const int depth = navigator->depth();

    struct Step {
        int tab;
        QString opens; // empty: only look at the tab
    };
    // Tab 0 is already showing, so it comes last, where tapping it is a real change from tab 3.
    const QList<Step> steps = {{1, browse::ErrorRecordRoute::kName},
                               {2, browse::ErrorRecordRoute::kName},
                               {3, browse::DubbingDetailRoute::kName},
                               {0, {}}};
    for (const Step &step : steps) {
        tapCentre(content->tabChips()[step.tab]);
        QTRY_COMPARE(page->controller()->tabIndex(), step.tab);
        QTRY_VERIFY_WITH_TIMEOUT(content->tab(step.tab) && firstVisibleRow(content->tab(step.tab)), 5000);
        // Asked again because the row wait names its tab explicitly and would not notice the index
        // moving on while the list loaded.
        QCOMPARE(page->controller()->tabIndex(), step.tab);
        if (step.opens.isEmpty())
            continue;
        tapCentre(firstVisibleRow(content->tab(step.tab)));
        QTRY_VERIFY_WITH_TIMEOUT(routeNamed(navigator, step.opens), 5000);
        // The review and the dubbing page are reached through their common base, which is enough
        // to read the load state.
        auto *opened = dynamic_cast<core::BaseViewWidget *>(routeNamed(navigator, step.opens)->widget());
        QVERIFY(opened);
        // Waits for loading to end rather than for success, so a failed load is seen at once
        // instead of running into the time limit.
        QTRY_VERIFY_WITH_TIMEOUT(opened->baseController()
                                     && opened->baseController()->loadState() != core::LoadState::loading,
                                 5000);
        // Only the review has to load successfully; for the dubbing page any finished state will
        // do.
        if (step.opens == browse::ErrorRecordRoute::kName) {
            QCOMPARE(opened->baseController()->loadState(), core::LoadState::success);
            QTest::qWait(200);
            // The tab number keeps the two reviews apart: studyrecord_app_review_1 and
            // studyrecord_app_review_2.
            testsupport::snapshotAndCheck(&window, QStringLiteral("studyrecord_app_review_%1").arg(step.tab));
        }
        navigator->pop();
        // The next tap must land on the study-record page, so the loop goes on only once the
        // detail route has left the stack.
        QTRY_COMPARE_WITH_TIMEOUT(navigator->depth(), depth, 3000);
    }
    navigator->pop();
    QTRY_VERIFY_WITH_TIMEOUT(!routeNamed(navigator, browse::StudyRecordRoute::kName), 3000);
}

// With TestMain.h included by the build, this runs through runGuardedTests, so a missing asset can
// fail the run even when each check above holds.
QTEST_MAIN(StudyRecordAppTest)
#include "tst_studyrecord_app.moc"
