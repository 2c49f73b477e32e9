// Today's plan word list against the loopback server: paging, the count, covering row by row,
// learned marks, the playing look of the selected row, the reload after word study and the
// one-request-at-a-time rule.
#include "FailureTable.h"
#include "core/widgets/PageStateViews.h"
#include "ListPull.h"
#include "WordPlanTestSupport.h"

#include "FakeAudioHost.h"
#include "ManualTimerSource.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/TxVoiceUtils.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/media/BookWordVoiceWidget.h"

using namespace notebook;
using plantest::FakeReply;
using plantest::Json;

namespace {

// The one path serve() answers; a request to another path gets a 404. The tests also count the
// requests to it, to tell one reload from two or from none.
const QString kPage = QStringLiteral("/userBookPlan/userBookPlanListByPage");

// The id goes in as the number 7, is sent to the server as the text "7" and reaches word study as
// qint64 7. The book name comes back as the title given to the study opener.
QVariantMap arguments()
{
    return {{"planId", 7}, {"bookName", QStringLiteral("计划学习")}};
}

} // namespace

// Each test sets the server up with serve(), opens the page and then drives the controller, the
// panel or plain mouse input. The handler reads the members below when a request arrives, not when
// serve() runs, so a test can change the next answer while the page is open.
class PlanWordListTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<plantest::World> m_world;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    // Time moves only when a test calls advance(), so the delay before the reload can be checked
    // to the millisecond. It is a plain member and lives through all tests; init() hands out its
    // address and cleanup() takes it back.
    testsupport::ManualTimerSource m_timers;
    // Read for every answer: a test that opens with 0 words and then sets 30 gets 30 from the next
    // request on.
    int m_total = 30;
    // Field name, then word id as text, then value. {"studyStatus": {"2": 1}} adds studyStatus 1
    // to the row whose wordsBasicId is 2 and leaves the other rows without that field.
    Json m_extra = Json::object();
    // Page 1 starts with the longest words and meanings (for the screenshots).
    bool m_longWords = false;
    // An entry is used up by one request for that page, so the same page succeeds when it is asked
    // again.
    QList<int> m_failPages;
    // Used up like m_failPages, but the answer is made and then kept back until the test calls
    // release() on the server.
    QList<int> m_holdPages;
    // Title and parameters of each word study the page asked for, in order.
    QList<std::pair<QString, PlanStudyParams>> m_studies;

    // Installs the handler for paged answers. The lambda keeps this, so it always works with the
    // current m_total, m_extra and page lists.
    void serve(int total)
    {
        m_total = total;
        m_world->server->setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
            if (request.path != kPage)
                return FakeReply::withStatus(404);
            const int page = request.json()["pageNo"].get<int>();
            if (m_failPages.contains(page)) {
                m_failPages.removeOne(page);
                return FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务繁忙"));
            }
            // With 30 words page 1 has 16 rows, page 2 has 14 and page 3 is empty.
            Json rows = plantest::pageOf(m_total, page);
            if (m_longWords && page == 1)
                rows = notetest::withLongWords(rows);
            // Goes through each row and each field in m_extra and copies the value if the row's id
            // is listed. The contains() check keeps unlisted rows free of the field, which is a
            // different case from a field with the value 0.
            for (auto &row : rows)
                for (auto it = m_extra.begin(); it != m_extra.end(); ++it)
                    if (it.value().contains(std::to_string(row["wordsBasicId"].get<int>())))
                        row[it.key()] = it.value()[std::to_string(row["wordsBasicId"].get<int>())];
            // totalSize is 999 and differs from todayAllNum, so a count line taken from the wrong
            // field would show 999 and fail the test.
            FakeReply reply = FakeReply::envelope(Json{{"dataBeans", rows}, {"todayAllNum", m_total}, {"totalSize", 999}});
            if (m_holdPages.contains(page)) {
                m_holdPages.removeOne(page);
                reply.held();
            }
            return reply;
        });
    }

    // Opens the page and waits up to 3 seconds for the first load to end. The result of the wait
    // is dropped: the caller gets the view either way and checks its state itself. The result is
    // null if the view could not be opened, hence the QVERIFY(view) after each call.
    WordsListPlanView *openPage()
    {
        auto *view = m_world->open<WordsListPlanView>(WordsListPlanRoute::kName, arguments());
        if (view)
            (void)QTest::qWaitFor([view]() {
                return view->controller()->loadState() == core::LoadState::success && view->panel() &&
                       !view->controller()->state.loading();
            }, 3000);
        QTest::qWait(30);
        return view;
    }

    // Counts the controller's words, not the row widgets.
    static int rowCount(WordsListPlanView *view) { return int(view->controller()->words()().size()); }
    // Both conditions are needed: the refresh control has returned to rest and no request is
    // running. Returns false if that does not happen within 3 seconds.
    static bool idle(WordsListPlanView *view)
    {
        return QTest::qWaitFor([view]() {
            return view->controller()->state.refresh->phase() == core::RefreshController::Phase::idle &&
                   !view->controller()->state.loading();
        }, 3000);
    }
    static WordRowView *row(WordsListPlanView *view, int i) { return view->panel()->row(i); }
    // Also false when the row's voice button is not a BookWordVoiceWidget.
    static bool rowPlays(WordsListPlanView *view, int i)
    {
        auto *voice = qobject_cast<media::BookWordVoiceWidget *>(row(view, i)->voiceButton());
        return voice && voice->showsPlaying();
    }

private slots:
    // Runs before each test and each data row. The timer source and the study opener are set for
    // the whole process, so they have to be in place before a page opens. m_total is not reset
    // here because serve() sets it.
    void init()
    {
        m_world = std::make_unique<plantest::World>();
        m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
        m_failPages.clear();
        m_holdPages.clear();
        m_extra = Json::object();
        m_longWords = false;
        m_studies.clear();
        PlanWordListController::setTimerSource(&m_timers);
        // Notes the call and pushes an empty widget in place of word study. Popping that route is
        // then how a test closes word study.
        setPlanWordStudyOpener([this](QWidget *context, const QString &title, const PlanStudyParams &params) {
            m_studies.append({title, params});
            return core::RouteUtils::push(context, new QWidget);
        });
    }
    // Undoes init() in a fixed order. The opener and the timer pointer lead back into this object,
    // so they are cleared. The world goes with its pages before the voice sources are disposed,
    // and the audio host goes last, so it is still there while its users are torn down.
    void cleanup()
    {
        setPlanWordStudyOpener({});
        PlanWordListController::setTimerSource(nullptr);
        m_world.reset();
        media::TxVoiceUtils::instance().disposeAllSources();
        m_audio.reset();
    }

    // 30 words at 16 a page: the first pull-up adds 14 rows and shows no footer, the second gets
    // the empty page 3 and only then does the end text appear.
    void pagesUntilAnEmptyPageWithThePlanIdAsText()
    {
        m_longWords = true;
        serve(30);
        auto *view = openPage();
        QVERIFY(view);
        QCOMPARE(m_world->navigator->topRoute()->name(), WordsListPlanRoute::kName);
        QCOMPARE(rowCount(view), 16);
        QCOMPARE(view->panel()->header()->countLine(), QStringLiteral("共 30 个单词"));
        // The whole body is compared, so an extra field or a planId sent as a number fails here.
        QCOMPARE(m_world->server->last(kPage).json().dump(), Json({{"planId", "7"}, {"pageNo", 1}, {"pageSize", 16}}).dump());
        QVERIFY(view->panel()->listArea()->refreshWidget()->pullUp());
        QVERIFY(idle(view));
        QCOMPARE(rowCount(view), 30);
        QCOMPARE(view->panel()->listArea()->footerText(), QString()); // a short page does not end the list
        QVERIFY(view->panel()->listArea()->refreshWidget()->pullUp());
        QVERIFY(idle(view));
        QCOMPARE(m_world->server->last(kPage).json()["pageNo"].get<int>(), 3);
        QCOMPARE(rowCount(view), 30);
        QCOMPARE(view->panel()->listArea()->footerText(), kNoMoreDataText);
        m_world->snapshot(QStringLiteral("wordplan_plan_list_landscape"));
    }

    // The answer carries words but no todayAllNum. The count falls back to "0" and is not worked
    // out from the rows.
    void anAnswerWithoutTodaysCountShowsZero()
    {
        m_world->server->route(kPage, FakeReply::envelope(Json{{"dataBeans", plantest::planWords(1, 2)}}));
        auto *view = openPage();
        QVERIFY(view);
        QCOMPARE(view->controller()->state.countText(), QStringLiteral("0"));
    }

    void aFailedFirstLoadShowsTheFailure_data() { testsupport::addFailureRows(); }
    // A first page that failed is no empty plan ("暂无单词" with an empty count): the list says
    // what failed; its retry, a wheel and a drag on it all ask again.
    void aFailedFirstLoadShowsTheFailure()
    {
        // failFirstRequest() affects one request, so the retry reaches the handler from serve()
        // and gets the 16 rows of page 1.
        QFETCH(testsupport::FailureKind, failure);
        serve(30);
        testsupport::failFirstRequest(*m_world->server, kPage, failure);
        auto *view = openPage();
        QVERIFY(view);
        // The load state is success although the request failed: the page itself is shown, and the
        // list area inside it carries the failure.
        QCOMPARE(view->controller()->loadState(), core::LoadState::success);
        auto *area = view->panel()->listArea();
        testsupport::FailureLookProbe probe;
        probe.failureView = [area]() -> QWidget * { return area->failureView(); };
        probe.showsEmpty = [area]() { return area->showsEmpty(); };
        probe.showsContent = [view]() { return rowCount(view) == 16; };
        probe.retry = [area]() { QVERIFY(testsupport::clickRetry(area->failureView())); };
        testsupport::checkFailureThenRetry(failure, probe);
        QCOMPARE(view->controller()->state.countText(), QStringLiteral("30"));
    }

    // Two reasons for a list without rows, each with two gestures. A list with nothing to scroll
    // must still take the wheel and the drag as a pull.
    void aFailedOrEmptyFirstPageIsPulledAgain_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("failed, wheel") << true << true;
        QTest::newRow("failed, drag") << true << false;
        QTest::newRow("empty, wheel") << false << true;
        QTest::newRow("empty, drag") << false << false;
    }
    void aFailedOrEmptyFirstPageIsPulledAgain()
    {
        QFETCH(bool, fails);
        QFETCH(bool, byWheel);
        serve(fails ? 30 : 0);
        // The entry is used up by the first load, so the pull that follows is answered normally.
        if (fails)
            m_failPages << 1;
        auto *view = openPage();
        QVERIFY(view);
        auto *area = view->panel()->listArea();
        QVERIFY(QTest::qWaitFor([area, fails]() { return fails ? area->failureView() != nullptr : area->showsEmpty(); },
                                3000));
        // The count below is taken once nothing is running, so asked + 1 measures the gesture
        // alone.
        QVERIFY(idle(view));
        m_total = 30;
        const int asked = m_world->server->count(kPage);
        if (byWheel)
            testsupport::turnWheel(area->scrollArea());
        else
            testsupport::pullDownByDrag(area->scrollArea());
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 16; }, 3000));
        // One gesture asks exactly once, even if it produces several wheel or move events.
        QCOMPARE(m_world->server->count(kPage), asked + 1);
        QVERIFY(!area->showsEmpty());
        QVERIFY(!area->failureView());
    }

    void coveringRowByRow()
    {
        m_longWords = true;
        serve(30);
        auto *view = openPage();
        QVERIFY(view);
        auto *c = view->controller();
        c->changeCoverIndex(kCoverChinese);
        QVERIFY(idle(view));
        // A covered text is recognised by its colour: #FAFBFB for the meaning in this mode, white
        // for the word in the English mode further down.
        QCOMPARE(row(view, 0)->translationColor(), QColor(0xFA, 0xFB, 0xFB));
        // Clicks near the row's corner instead of its centre. Row 2 holds word id 3, because the
        // ids start at 1.
        QTest::mouseClick(row(view, 2), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(c->state.selectedWordId(), qint64(3));
        // The tapped row shows its meanings; the others stay covered.
        QVERIFY(row(view, 2)->translationColor() != QColor(0xFA, 0xFB, 0xFB));
        QCOMPARE(row(view, 1)->translationColor(), QColor(0xFA, 0xFB, 0xFB));
        QVERIFY(row(view, 2)->isSelectedRow());
        m_world->snapshot(QStringLiteral("wordplan_plan_list_cover_chinese_landscape"));
        // Choosing the same mode again covers every row again.
        QTest::mouseClick(view->panel()->header()->options().at(kCoverChinese), Qt::LeftButton);
        QTRY_COMPARE(row(view, 2)->translationColor(), QColor(0xFA, 0xFB, 0xFB));

        // "遮英文": rows that arrive later are covered too, and so is every row after a reload.
        c->changeCoverIndex(kCoverEnglish);
        // Uncovers row 0, so the load that follows has to keep one open row and cover the new
        // ones. Row 20 is on page 2, which brings rows 16 to 29.
        c->selectWord(0);
        c->onLoading();
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 30; }, 3000));
        QCOMPARE(row(view, 20)->wordColor(), QColor(Qt::white));
        QVERIFY(row(view, 0)->wordColor() != QColor(Qt::white));
        m_world->snapshot(QStringLiteral("wordplan_plan_list_cover_english_landscape"));
        // The fall from 30 rows to 16 shows that the reload replaced the list. Row 0, open until
        // now, must be covered again as well.
        c->onRefresh();
        QVERIFY(QTest::qWaitFor([view]() { return rowCount(view) == 16; }, 3000));
        QVERIFY(idle(view));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(row(view, i)->wordColor(), QColor(Qt::white));
    }

    void learnedRowsCarryTheMark()
    {
        m_longWords = true;
        // Covers three cases: id 2 has status 1 and gets the mark, id 3 has status 0, and id 1 has
        // no status at all. The last two stay without a mark.
        m_extra = Json{{"studyStatus", Json{{"2", 1}, {"3", 0}}}};
        serve(4);
        auto *view = openPage();
        QVERIFY(view);
        QCOMPARE(row(view, 1)->endMark(), kLearnedMark);
        QCOMPARE(row(view, 0)->endMark(), QString());
        QCOMPARE(row(view, 2)->endMark(), QString());
        m_world->resize(plantest::kPortrait);
        m_world->snapshot(QStringLiteral("wordplan_plan_list_marks_portrait"));
        m_world->resize(plantest::kLandscape);
    }

    void thePlayingLookFollowsThePlayerOnTheSelectedRowOnly()
    {
        serve(5);
        auto *view = openPage();
        QVERIFY(view);
        auto *c = view->controller();
        c->selectWord(0);
        // The player id stays empty until the page has asked the audio host for a player.
        QTRY_VERIFY(!m_audio->lastPlayerId().isEmpty());
        const QString player = m_audio->lastPlayerId();
        QTRY_VERIFY(m_audio->sources(player).contains(QStringLiteral("https://voice.test/1.mp3")));
        // The host does nothing by itself. The playing look starts with this report, not with the
        // tap.
        m_audio->sendState(player, media::protocol::player::kStatePlaying);
        QTRY_VERIFY(c->playing());
        QVERIFY(rowPlays(view, 0));
        QVERIFY(!rowPlays(view, 1));
        // Row B while A plays: A's sound stops, B is outlined and only B plays.
        const int plays = m_audio->count(media::protocol::player::kPlay, player);
        c->selectWord(1);
        // Checked without waiting: the playing state has to fall within selectWord() itself,
        // before the player reports anything, or row 1 would briefly look as if it played row 0's
        // sound.
        QVERIFY(!c->playing());
        QVERIFY(!rowPlays(view, 0));
        QVERIFY(row(view, 1)->isSelectedRow() && !row(view, 0)->isSelectedRow());
        // B's sound is asked to play only after A's has stopped; it reports playing after that.
        QTRY_VERIFY(m_audio->count(media::protocol::player::kPlay, player) > plays);
        m_audio->sendState(player, media::protocol::player::kStatePlaying);
        QTRY_VERIFY(rowPlays(view, 1));
        QVERIFY(!rowPlays(view, 0));
        // The end of the sound arrives as a report too, and clears the playing state.
        m_audio->sendState(player, media::protocol::player::kStateStopped);
        QTRY_VERIFY(!c->playing());
    }

    void oneReloadHalfASecondAfterWordStudy()
    {
        serve(3);
        auto *view = openPage();
        QVERIFY(view);
        view->controller()->selectWord(1);
        view->panel()->startStudy();
        QTRY_COMPARE(m_studies.size(), 1);
        QCOMPARE(m_studies[0].first, QStringLiteral("计划学习"));
        // std::get throws if the parameters are of another kind, so this line also checks that the
        // plan variant was passed.
        const auto params = std::get<net::PlanDetailParams>(m_studies[0].second);
        QCOMPARE(params.planId, qint64(7));
        // Row 1 was selected, and its word id is 2.
        QCOMPARE(params.wordsBasicId, qint64(2));
        const int before = m_world->server->count(kPage);
        // Changes what the server will say before word study closes. The marks on rows 0 and 1 can
        // then come only from the reload.
        m_extra = Json{{"studyStatus", Json{{"1", 1}, {"2", 1}}}};
        m_world->navigator->pop(); // word study closes
        QTRY_VERIFY(view->controller()->refreshPending());
        // 499 ms must not be enough and one more must be: the reload is due at exactly 500 ms. The
        // real wait after each step gives a request sent too early time to reach the server.
        m_timers.advance(std::chrono::milliseconds(499));
        QTest::qWait(50);
        QCOMPARE(m_world->server->count(kPage), before);
        m_timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(m_world->server->count(kPage), before + 1);
        QTRY_COMPARE(row(view, 0)->endMark(), kLearnedMark);
        QCOMPARE(row(view, 1)->endMark(), kLearnedMark);
        // Two more seconds bring no further request, so the timer fires once and does not repeat.
        m_timers.advance(std::chrono::milliseconds(2000));
        QTest::qWait(50);
        QCOMPARE(m_world->server->count(kPage), before + 1);
    }

    void noReloadWhenThePageClosedFirst()
    {
        serve(3);
        auto *view = openPage();
        QVERIFY(view);
        view->panel()->startStudy();
        QTRY_COMPARE(m_studies.size(), 1);
        const int before = m_world->server->count(kPage);
        m_world->navigator->pop(); // word study
        // Waits until the reload is really scheduled. Closing the list before that would let the
        // test pass without a timer to cancel.
        QTRY_VERIFY(view->controller()->refreshPending());
        m_world->navigator->pop(); // the plan list
        QTest::qWait(50);
        // Goes well past the 500 ms; the count must not change once the page that planned the
        // reload has closed.
        m_timers.advance(std::chrono::milliseconds(1000));
        QTest::qWait(100);
        QCOMPARE(m_world->server->count(kPage), before);
    }

    void startWithoutRowsShowsNoWords()
    {
        serve(0);
        auto *view = openPage();
        QVERIFY(view);
        // With no rows the opener is not called at all; the learner gets a toast instead.
        view->panel()->startStudy();
        QVERIFY(m_world->toastShown(kNoWordsText));
        QVERIFY(m_studies.isEmpty());
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        // One row for each size and cover mode. The row's tag becomes part of the snapshot name,
        // so the tags have to differ.
        for (const auto &[layout, size] : {std::pair{"landscape", plantest::kLandscape}, std::pair{"portrait", plantest::kPortrait}})
            for (int mode = kCoverNone; mode <= kCoverEnglish; ++mode)
                QTest::addRow("%s_mode%d", layout, mode) << size << mode;
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(int, mode);
        m_longWords = true;
        m_extra = Json{{"studyStatus", Json{{"1", 1}, {"3", 1}}}};
        serve(20);
        // Resized before the page opens, so it is laid out at this size from the start.
        m_world->resize(size);
        auto *view = openPage();
        QVERIFY(view);
        view->controller()->changeCoverIndex(mode);
        view->controller()->selectWord(1);
        m_world->snapshot(QStringLiteral("wordplan_plan_list_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    void aReloadSupersedesARunningLoadMore()
    {
        serve(40);
        auto *view = openPage();
        QVERIFY(view);
        // Keeps the answer for page 2 back, so the reload below starts while that request is still
        // running.
        m_holdPages << 2;
        view->controller()->onLoading();
        QTRY_COMPARE(m_world->server->heldCount(), 1);
        view->controller()->onLoading(); // dropped while one runs
        view->controller()->onRefresh();
        // Three requests: page 1 on opening, the held page 2 and page 1 for the reload. The second
        // onLoading() must not add a fourth.
        QTRY_COMPARE(m_world->server->count(kPage), 3);
        QVERIFY(idle(view));
        QVERIFY(m_world->server->release()); // page 2 answers after the reload
        // Gives the late answer time to arrive. If it were accepted, its rows would be added to
        // the reloaded 16 and pageNo would move on to 2.
        QTest::qWait(200);
        QCOMPARE(rowCount(view), 16);
        QCOMPARE(view->controller()->state.pageNo, 1);
        // The next pull-up asks page 2 again.
        view->controller()->onLoading();
        QTRY_COMPARE(m_world->server->last(kPage).json()["pageNo"].get<int>(), 2);
    }
};

QTEST_MAIN(PlanWordListTest)
#include "tst_plan_word_list.moc"
