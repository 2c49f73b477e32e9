// The plan review list against the loopback server: the day tabs ("今天" from the injected
// date), the calendar's rows as page 1 of the first day, day changes (also while a request
// runs), reviewed marks, starting review and a failed calendar.
#include "WordPlanTestSupport.h"

#include "FakeClock.h"
#include "ManualTimerSource.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"
#include "widget/SmartRefreshWidget.h"

#include <QLabel>

using namespace notebook;
using plantest::FakeReply;
using plantest::Json;

namespace {

const QString kCalendar = QStringLiteral("/userBookPlanReview/getPlanReviewDataInfo");
const QString kDayPage = QStringLiteral("/userBookPlanReview/getPlanReviewList");

// The first entry matches the date that init() gives the fake clock, which is why its tab reads
// "今天" and the other two keep their showDay text.
Json days()
{
    return Json::array({Json{{"showDay", "01月05日"}, {"studyDay", 260105}}, Json{{"showDay", "01月04日"}, {"studyDay", 260104}},
                        Json{{"showDay", "01月02日"}, {"studyDay", 260102}}});
}

// Day d's words have ids d*100 + 1 ...
Json dayWords(int studyDay, int page, int total)
{
    // The last two digits of studyDay give the id range: 260105 % 100 is 5, so its words start at
    // 501, and page 2 of 20 words holds 517 to 520. The ids therefore tell which day's rows are on
    // screen.
    const int base = (studyDay % 100) * 100;
    return plantest::pageOf(total, page, base + 1);
}

} // namespace

// The page gets its first rows from the calendar answer and later ones from the day page request,
// so the tests count day page requests to tell the two sources apart. Date, timers and the opening
// of word study are replaced by test versions, which init() installs and cleanup() takes out
// again.
class PlanReviewListTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<plantest::World> m_world;
    std::unique_ptr<testsupport::FakeClock> m_clock;
    // Time for the controller's timers moves when a test calls advance(), so the delayed reload
    // needs no real waiting.
    testsupport::ManualTimerSource m_timers;
    Json m_calendar;
    bool m_calendarFails = false;
    QList<int> m_holdDays;
    // Title and parameters of each start of word study, in order, filled by the opener set in
    // init().
    QList<std::pair<QString, PlanStudyParams>> m_studies;

    void serve()
    {
        m_world->server->setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path == kCalendar) {
                // Read at request time, so a test can let the first load fail and the reload
                // succeed.
                if (m_calendarFails)
                    return FakeReply::withStatus(500);
                return FakeReply::envelope(m_calendar);
            }
            if (request.path == kDayPage) {
                const int day = request.json()["studyDay"].get<int>();
                const int page = request.json()["pageNo"].get<int>();
                FakeReply reply = FakeReply::envelope(Json{{"dataBeans", dayWords(day, page, 20)}, {"totalSize", 20}});
                // One reply per entry is held; the next request for that day is answered at once.
                if (m_holdDays.contains(day)) {
                    m_holdDays.removeOne(day);
                    reply.held();
                }
                return reply;
            }
            return FakeReply::withStatus(404);
        });
    }

    WordsListReviewView *openPage()
    {
        auto *view = m_world->open<WordsListReviewView>(WordsListReviewRoute::kName,
                                                        QVariantMap{{"planId", 7}, {"bookName", QStringLiteral("计划复习")}});
        if (view)
            (void)QTest::qWaitFor([view]() { return view->controller()->loadState() != core::LoadState::loading; }, 3000);
        QTest::qWait(30);
        return view;
    }

    static QStringList tabTexts(WordsListReviewView *view)
    {
        QStringList texts;
        for (QWidget *tab : view->dateTabs())
            texts << tab->findChild<QLabel *>()->text();
        return texts;
    }
    // Row ids in list order, with -1 for a row without one.
    static std::vector<qint64> ids(WordsListReviewView *view)
    {
        std::vector<qint64> result;
        for (const auto &item : view->controller()->words()())
            result.push_back(item.wordsBasicId.value_or(-1));
        return result;
    }

private slots:
    void init()
    {
        // The clock is set before any page opens, ten minutes before midnight on the day of the
        // first tab.
        m_clock = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 1, 5), QTime(23, 50)));
        m_world = std::make_unique<plantest::World>();
        // The calendar answer carries the day list together with the first 16 of 20 rows for the
        // first day. It is rebuilt for each test, so tests may edit or erase parts of it before
        // opening the page.
        m_calendar = Json{{"dateBeans", days()},
                          {"reviewList", Json{{"dataBeans", dayWords(260105, 1, 20)}, {"reviewedSize", 0}, {"totalSize", 20}}}};
        // Only the second row is marked as reviewed, so the tests can compare it with an unmarked
        // neighbour.
        m_calendar["reviewList"]["dataBeans"][1]["reviewed"] = 1;
        m_calendarFails = false;
        m_holdDays.clear();
        m_studies.clear();
        PlanWordListController::setTimerSource(&m_timers);
        // Records the call and pushes a plain widget as the study page. That gives the navigator a
        // real route, which switchingDays() pops to act out the closing of word study.
        setPlanWordStudyOpener([this](QWidget *context, const QString &title, const PlanStudyParams &params) {
            m_studies.append({title, params});
            return core::RouteUtils::push(context, new QWidget);
        });
        serve();
    }
    void cleanup()
    {
        // The opener captures this test object and the timer source is a pointer to its member, so
        // both are withdrawn. The world goes before the clock, so the pages are torn down while
        // the fake date still exists.
        setPlanWordStudyOpener({});
        PlanWordListController::setTimerSource(nullptr);
        m_world.reset();
        m_clock.reset();
        media::TxVoiceUtils::instance().disposeAllSources();
    }

    void tabsAndTheFirstDaysRows()
    {
        m_calendar["reviewList"]["dataBeans"] = notetest::withLongWords(m_calendar["reviewList"]["dataBeans"]);
        auto *view = openPage();
        QVERIFY(view);
        QCOMPARE(view->controller()->loadState(), core::LoadState::success);
        QCOMPARE(m_world->server->last(kCalendar).json().dump(), Json({{"planId", 7}}).dump());
        QCOMPARE(tabTexts(view), QStringList({QStringLiteral("今天"), QStringLiteral("01月04日"), QStringLiteral("01月02日")}));
        QVERIFY(view->dateTabs().at(0)->property("selectedTab").toBool());
        QCOMPARE(int(ids(view).size()), 16);
        QCOMPARE(view->panel()->header()->countLine(), QStringLiteral("共 20 个单词"));
        QCOMPARE(view->panel()->row(1)->endMark(), kReviewedMark);
        QCOMPARE(view->panel()->row(0)->endMark(), QString());
        // No day page request has gone out, so the 16 rows came with the calendar.
        QCOMPARE(m_world->server->count(kDayPage), 0);
        m_world->snapshot(QStringLiteral("wordplan_review_list_landscape"));
        m_world->resize(plantest::kPortrait);
        m_world->snapshot(QStringLiteral("wordplan_review_list_portrait"));
        m_world->resize(plantest::kLandscape);
        // The calendar's rows were page 1 of the first day: the first pull-up asks page 2.
        QVERIFY(view->panel()->listArea()->refreshWidget()->pullUp());
        // 16 rows from the calendar plus the 4 of page 2. The day page request sends planId as the
        // text "7", whereas the calendar request above sends the number.
        QTRY_COMPARE(int(ids(view).size()), 20);
        QCOMPARE(m_world->server->last(kDayPage).json().dump(),
                 Json({{"planId", "7"}, {"pageNo", 2}, {"pageSize", 16}, {"studyDay", 260105}}).dump());
    }

    void switchingDays()
    {
        auto *view = openPage();
        QVERIFY(view);
        auto *c = view->controller();
        c->changeCoverIndex(kCoverEnglish);
        // A selection on the first day, made so that the check after the tab change has something
        // to see cleared.
        c->selectWord(2);
        QTest::mouseClick(view->dateTabs().at(0), Qt::LeftButton);
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kDayPage), 0); // the selected tab again: nothing sent
        QTest::mouseClick(view->dateTabs().at(1), Qt::LeftButton);
        // Checked without waiting: the selection is dropped in the click itself, before the new
        // day's rows arrive.
        QCOMPARE(c->state.selectedWordId(), WordListState::kNoSelection);
        QTRY_COMPARE(m_world->server->count(kDayPage), 1);
        QCOMPARE(m_world->server->last(kDayPage).json().dump(),
                 Json({{"planId", "7"}, {"pageNo", 1}, {"pageSize", 16}, {"studyDay", 260104}}).dump());
        QTRY_COMPARE(ids(view).front(), qint64(401));
        QCOMPARE(int(ids(view).size()), 16);
        QVERIFY(view->dateTabs().at(1)->property("selectedTab").toBool());
        // The cover mode stays: the new day's rows arrive covered.
        QCOMPARE(view->panel()->row(0)->wordColor(), QColor(Qt::white));
        // Starting after tapping a row of the second day sends that day and that word.
        c->selectWord(3);
        view->panel()->startStudy();
        QTRY_COMPARE(m_studies.size(), 1);
        // std::get throws if the variant holds another kind of parameters, so this line also
        // checks that review was started.
        const auto params = std::get<net::PlanReviewDetailParams>(m_studies[0].second);
        QCOMPARE(m_studies[0].first, QStringLiteral("计划复习"));
        QCOMPARE(params.planId, qint64(7));
        QCOMPARE(params.studyDay, qint64(260104));
        QCOMPARE(params.wordsBasicId, qint64(404));
        // One reload of the selected day 500 ms after word study closes.
        const int before = m_world->server->count(kDayPage);
        m_world->navigator->pop();
        // The timer must be pending before time is advanced; otherwise the 500 ms would pass
        // before there is anything to fire.
        QTRY_VERIFY(c->refreshPending());
        m_timers.advance(std::chrono::milliseconds(500));
        QTRY_COMPARE(m_world->server->count(kDayPage), before + 1);
        QCOMPARE(m_world->server->last(kDayPage).json()["studyDay"].get<int>(), 260104);
    }

    void aDayChangeWhileARequestRuns()
    {
        auto *view = openPage();
        QVERIFY(view);
        // Opening the page sends no day page request, so the hold catches the page 2 request made
        // by onLoading().
        m_holdDays << 260105;
        view->controller()->onLoading(); // page 2 of the first day, held
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        QTest::mouseClick(view->dateTabs().at(2), Qt::LeftButton);
        QTRY_COMPARE(m_world->server->count(kDayPage), 2);
        QTRY_COMPARE(ids(view).front(), qint64(201));
        QVERIFY(m_world->server->release()); // the first day's answer comes late
        QTest::qWait(200);
        // Had the late page been appended, there would be 20 rows, and had it replaced the list,
        // the first id would be 517. The page number also stays at the new day's first page.
        QCOMPARE(ids(view).front(), qint64(201));
        QCOMPARE(int(ids(view).size()), 16);
        QCOMPARE(view->controller()->state.pageNo, 1);
    }

    void rowsWithoutDays()
    {
        // Without dateBeans there is no day to ask for. The rows still show, but refreshing and
        // loading more send nothing and must leave the refresh controller idle, not waiting for an
        // answer.
        m_calendar.erase("dateBeans");
        auto *view = openPage();
        QVERIFY(view);
        QVERIFY(view->dateTabs().isEmpty());
        QCOMPARE(int(ids(view).size()), 16);
        view->controller()->onRefresh();
        view->controller()->onLoading();
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kDayPage), 0);
        QCOMPARE(view->controller()->state.refresh->phase(), core::RefreshController::Phase::idle);
        view->panel()->startStudy();
        QTRY_COMPARE(m_studies.size(), 1);
        const auto params = std::get<net::PlanReviewDetailParams>(m_studies[0].second);
        // With no day the study starts with studyDay 0, and with no row tapped it starts at the
        // first word, 501.
        QCOMPARE(params.studyDay, qint64(0));
        QCOMPARE(params.wordsBasicId, qint64(501));
    }

    void aFailedCalendarShowsTheErrorStateAndReloads()
    {
        m_calendarFails = true;
        auto *view = openPage();
        QVERIFY(view);
        QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
        QCOMPARE(view->controller()->errorMessage(), core::kDefaultErrorText);
        // The button is found by its text, and hidden ones are skipped because a click there would
        // not be what a learner can do.
        QPushButton *retry = nullptr;
        for (auto *button : view->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("重新加载") && button->isVisible())
                retry = button;
        QVERIFY(retry);
        // Cleared before the click, so the request sent by the retry already gets the calendar.
        m_calendarFails = false;
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
        QCOMPARE(view->dateTabs().size(), 3);
    }
};

QTEST_MAIN(PlanReviewListTest)
#include "tst_plan_review_list.moc"
