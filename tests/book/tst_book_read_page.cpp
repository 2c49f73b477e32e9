/*
 * Drives the book read page against a fake HTTP server and a fake media host, and checks which
 * chapter, sentence, picture and subtitle it shows as chapters load, play, end, fail or are
 * replaced. Each test gets a fresh fixture from init(). It then either makes the controller alone
 * through open() or puts a whole page on the navigator, mostly through pushPage(). Server replies
 * are set up before the page asks for them, and playback moves when the test sends host events
 * through playTo() or endChapter(). Results arrive through the event loop, so the tests poll or
 * wait before they compare.
 */
#include "BookTestSupport.h"
#include "ColourCheck.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "ManualTimerSource.h"

#include "common/service/MediaFeedback.h"
#include "page/read/book/read/BookReadMedia.h"
#include "page/read/book/read/BookReadPage.h"
#include "page/read/book/read/BookReadPageController.h"
#include "widget/CustomNetworkImage.h"

#include <QLabel>

using namespace std::chrono_literals;
using booktest::BookFixture;
using booktest::chapterIdAt;
using booktest::FakeReply;
using booktest::Json;
using core::LoadState;
using media::MediaPlayerState;
using media::PlayMode;
using reader::BookReadPageController;
using testsupport::waitForSettled;
namespace pp = media::protocol::player;

// Test tables keep their cells as QVariant, so addColumn<PlayMode>() and QFETCH need the enum
// known to the meta-type system.
Q_DECLARE_METATYPE(media::PlayMode)

namespace {

// One call of the page's onCatalogueChanged callback. withDetail is false when the id was
// announced without the chapter's detail, which lets a test tell a chapter merely requested from
// one really shown.
struct Report {
    qint64 id;
    bool withDetail;
};

// Builds sentences that carry nothing but a start time. A nullopt stays absent in the sentence
// instead of becoming 0, so the lookup itself has to deal with a missing start.
std::vector<reader::SentenceDtoList> sentencesAt(std::initializer_list<std::optional<qint64>> starts)
{
    std::vector<reader::SentenceDtoList> list;
    for (const auto &start : starts) {
        reader::SentenceDtoList s;
        s.startMillisecond = start;
        list.push_back(s);
    }
    return list;
}

} // namespace

// Qt Test runs the private slots in the order declared here. It calls initTestCase() once, init()
// and cleanup() around each test function and each data row, and a slot ending in _data to fill
// the table for the slot of the same name. A renamed test therefore needs its _data slot renamed
// with it, or it loses its rows.
class BookReadPageTest : public QObject {
    Q_OBJECT
private slots:
    // The server starts listening once and serves the whole run. A failure here stops the run,
    // since every fixture is built on this server.
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init();
    void cleanup();
    void currentSentence_data();
    void currentSentence();
    void formatsTimes_data();
    void formatsTimes();
    void opensTheFirstChapterWithoutAnId();
    void continuesThePlayingChapterAndLoadsOthersPaused();
    void onlyTheChapterRequestedLastIsShown();
    void chapterWithoutSentencesClearsTheList();
    void failedStartUpOffersAReload();
    void chapterEndFollowsThePlayMode_data();
    void chapterEndFollowsThePlayMode();
    void previousAndNextChapter_data();
    void previousAndNextChapter();
    void closingHandsChaptersBackToThePlayer();
    void practicePageGetsOneTimesSpeedAndRestores();
    void practiceWithoutSentencesShowsNoData();
    void picturesFollowPlayback();
    void subtitlesFollowTheSettings();
    void videoControlsHideAfterTwoSeconds();
    void loggedOutDragOffersLoginOnce();
    void pictureBoxIsAThirdOfTheWindow_data();
    void pictureBoxIsAThirdOfTheWindow();
    void chapterPicturesAreFetchedOncePerAddress();
    void longChapterTitleShowsThreeWholeLines_data();
    void longChapterTitleShowsThreeWholeLines();

private:
    // Makes a controller without any widget and registers it under the tag "page". Without an id
    // the controller chooses the chapter itself; with withBook false it gets no book detail and
    // has to request it from the server.
    BookReadPageController *open(std::optional<qint64> catalogueId, bool withBook = true);
    // The whole read page on the fixture's navigator.
    reader::BookReadPage *pushPage(qint64 catalogueId);
    // Cuts the trailing slash off the root address, so that paths such as "/img/cover.png" can be
    // appended without doubling it.
    QString serverRoot() const { return m_server.url(QStringLiteral("/")).toString().chopped(1); }
    // Leaves the player in the playing state at ms. The player must already have media loaded,
    // because the events are addressed to its current id.
    void playTo(qint64 ms);
    void endChapter();

    // Declared before m_f, which is built on it, so the server also outlives the fixture when the
    // members are destroyed in reverse order.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<BookFixture> m_f;
    // Time here stands still until a test calls advance(). Controllers made by open() use it;
    // pages made by pushPage() are not given it.
    testsupport::ManualTimerSource m_timers;
    // Filled by the callback that open() installs, so it stays empty in tests that build the page
    // as a widget.
    QList<Report> m_reports;
    QStringList m_mediaToasts;
    QStringList m_preloaded;
};

void BookReadPageTest::init()
{
    m_f = std::make_unique<BookFixture>(m_server);
    m_f->routeBook(3);
    m_reports.clear();
    m_mediaToasts.clear();
    m_preloaded.clear();
    // The handler captures this and is installed globally, which is why cleanup() has to replace
    // it with an empty one after each test.
    media::MediaFeedback::install([this](const QString &text) { m_mediaToasts.append(text); }, {});
}

void BookReadPageTest::cleanup()
{
    media::MediaFeedback::install({}, {});
    m_f.reset();
}

BookReadPageController *BookReadPageTest::open(std::optional<qint64> catalogueId, bool withBook)
{
    BookReadPageController::Params params;
    params.bookId = booktest::kBookId;
    if (withBook)
        params.bookDetail = booktest::bookBean(3);
    // Passed on as it is: nullopt is the case where the page is opened without a chosen chapter.
    params.catalogueId = catalogueId;
    params.onCatalogueChanged = [this](qint64 id, const std::optional<reader::CatalogueDetailData> &detail) {
        m_reports.append({id, detail.has_value()});
    };
    auto *controller = new BookReadPageController(params);
    controller->setTimerSource(&m_timers);
    // Reads randomPick at the time of the draw, so a test may set it after open(). The value is
    // held below the bound: with three chapters a pick of 5 gives index 2.
    controller->setRandomPicker([this](int bound) { return std::min(m_f->randomPick, bound - 1); });
    // Replaces the preloading of pictures with a list of the requested addresses, so a test can
    // count them without any download.
    controller->setImagePreloader([this](const QString &url) { m_preloaded.append(url); });
    // Tests close the controller by removing it from the registry under this same tag. A test that
    // opens a second controller removes the first one before that, as both use the one tag.
    core::ControllerRegistry::instance().put(controller, QStringLiteral("page"));
    return controller;
}

reader::BookReadPage *BookReadPageTest::pushPage(qint64 catalogueId)
{
    reader::BookReadPageController::Params params;
    params.bookId = booktest::kBookId;
    params.bookDetail = booktest::bookBean(3);
    params.catalogueId = catalogueId;
    auto *page = new reader::BookReadPage(params);
    // The page is made before its route so that the caller gets a typed pointer to it. The builder
    // merely hands over that one widget, so it suits a route that builds its content once.
    m_f->navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                         [page](core::Route *) -> QWidget * { return page; }));
    m_f->window->show();
    return page;
}

// Sends the events in the order a real start would give: playing, then the length, then the
// position. They reach the player through the event loop, so the method returns only once the
// player itself reports ms, or the check fails on timeout.
void BookReadPageTest::playTo(qint64 ms)
{
    m_f->host->sendState(m_f->playerId(), pp::kStatePlaying);
    m_f->host->sendDuration(m_f->playerId(), booktest::kChapterMs);
    m_f->host->sendPosition(m_f->playerId(), ms);
    QTRY_COMPARE(m_f->player->position().count(), ms);
}

void BookReadPageTest::endChapter()
{
    // Stops 40 ms short of the end, so the chapter is plainly near its end but not there when the
    // completed event comes. The short wait afterwards lets that event and its first consequences
    // run before the caller looks.
    playTo(booktest::kChapterMs - 40);
    m_f->host->sendCompleted(m_f->playerId());
    QTest::qWait(30);
}

void BookReadPageTest::currentSentence_data()
{
    QTest::addColumn<int>("list"); // 0: starts 1000, 3000, 3000, 6000; 1: empty; 2: an absent start first
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("index");
    QTest::newRow("before the first start") << 0 << qint64(999) << -1;
    QTest::newRow("exactly at a start") << 0 << qint64(1000) << 0;
    QTest::newRow("inside the first") << 0 << qint64(2999) << 0;
    QTest::newRow("two sentences with one start: the later") << 0 << qint64(3000) << 2;
    QTest::newRow("last reaches to the end") << 0 << qint64(99999) << 3;
    QTest::newRow("empty list") << 1 << qint64(500) << -1;
    QTest::newRow("absent start counts as 0") << 2 << qint64(0) << 0;
}

// The expected index is that of the last sentence whose start is not after the position, or -1 if
// there is none. With starts 1000, 3000, 3000 and 6000, position 2999 gives 0 and 3000 gives 2,
// because both middle sentences have begun and the later one wins.
void BookReadPageTest::currentSentence()
{
    QFETCH(int, list);
    QFETCH(qint64, position);
    QFETCH(int, index);
    const std::vector<reader::SentenceDtoList> lists[] = {
        sentencesAt({1000, 3000, 3000, 6000}), {}, sentencesAt({std::nullopt, 2000})};
    QCOMPARE(reader::findCurrentLyricIndex(lists[list], position), index);
}

void BookReadPageTest::formatsTimes_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    // 125400 ms is 125 whole seconds, or 2 minutes and 5 seconds; the remaining 400 ms are
    // dropped, not rounded. Below one hour the text has no hour part.
    QTest::newRow("minutes") << qint64(125400) << "02:05";
    // 3725 s is 3600 + 120 + 5. The hour appears without a leading zero, while minutes and seconds
    // keep two digits.
    QTest::newRow("hours kept") << qint64(3725000) << "1:02:05";
}

void BookReadPageTest::formatsTimes()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(reader::formatDuration(ms), text);
}

void BookReadPageTest::opensTheFirstChapterWithoutAnId()
{
    auto *page = open(std::nullopt, false);
    QTRY_COMPARE(page->loadState(), LoadState::success);
    // One request for the book shows that the page fetched the detail it was not given, and that
    // it did so just once.
    QCOMPARE(m_server.count(booktest::kBookDetailPath), 1);
    // Reported before anything of the chapter is known, then with its detail.
    QVERIFY(m_reports.size() >= 2);
    QCOMPARE(m_reports[0].id, chapterIdAt(0));
    QVERIFY(!m_reports[0].withDetail);
    QVERIFY(m_reports.last().withDetail);
    QCOMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(0)));
    // Opening a page prepares the chapter but does not start it.
    QCOMPARE(m_f->player->state(), MediaPlayerState::paused);
    QCOMPARE(page->sentences().size(), size_t(3));
    QCOMPARE(page->chapterTitle(), QStringLiteral("Chapter 100"));
}

void BookReadPageTest::continuesThePlayingChapterAndLoadsOthersPaused()
{
    const qint64 id = chapterIdAt(0);
    // Puts the chapter into the player before any page exists, as when the learner returns to a
    // book that is still playing.
    QVERIFY(waitForSettled(m_f->player->initPlayer(booktest::mediaUrlOf(id), QStringLiteral("Chapter"), 1, id,
                                                   booktest::kBookId, booktest::bookBean(3), booktest::chapterBean(id))));
    m_f->player->play();
    playTo(3000);
    // Baseline for the two cases below. Adopting the running chapter must add no prepare, since a
    // new one would interrupt the sound and lose the position of 3000; a different chapter must
    // add exactly one.
    const int prepares = m_f->host->count(pp::kPrepare);

    auto *same = open(id);
    QTRY_COMPARE(same->loadState(), LoadState::success);
    QCOMPARE(m_f->host->count(pp::kPrepare), prepares);
    QCOMPARE(m_f->player->state(), MediaPlayerState::playing);
    QCOMPARE(m_f->player->position().count(), qint64(3000));
    core::ControllerRegistry::instance().remove<BookReadPageController>(QStringLiteral("page"));

    auto *other = open(chapterIdAt(1));
    QTRY_COMPARE(other->loadState(), LoadState::success);
    QCOMPARE(m_f->host->count(pp::kPrepare), prepares + 1);
    QCOMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(1)));
    QCOMPARE(m_f->player->state(), MediaPlayerState::paused);
    QCOMPARE(m_f->player->position().count(), qint64(0));
}

void BookReadPageTest::onlyTheChapterRequestedLastIsShown()
{
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    m_reports.clear();
    // The first change's chapter answers late, after the second's.
    m_server.enqueue(booktest::kChapterPath, FakeReply::envelope(booktest::chapterJson(chapterIdAt(1))).held());
    page->playNewCatalogue(1);
    // Waits until the first change has taken the held reply. Without this the second change could
    // take it from the queue, and the test would no longer have the older answer arriving last.
    QTRY_COMPARE(m_server.heldCount(), 1);
    auto second = page->playNewCatalogue(2);
    QVERIFY(waitForSettled(second));
    QTRY_COMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(2)));
    QVERIFY(m_server.release());
    // Gives the late reply time to reach the page. The checks below expect nothing to happen, so
    // there is no condition to poll for.
    QTest::qWait(100);
    QCOMPARE(page->currentCatalogueId(), std::optional(chapterIdAt(2)));
    QCOMPARE(page->chapterDetail()->catalogueId, std::optional<std::int64_t>(chapterIdAt(2)));
    QCOMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(2)));
    // A report of chapter 1 without detail is allowed, because an id is announced as soon as it is
    // requested. A report with detail would mean that the outdated answer was applied.
    for (const auto &report : m_reports)
        QVERIFY2(!(report.id == chapterIdAt(1) && report.withDetail), "a superseded chapter was shown");
}

void BookReadPageTest::chapterWithoutSentencesClearsTheList()
{
    // Only chapter 1 gets a null sentence list. The empty object for the others changes nothing,
    // so chapter 0 keeps its three sentences and there is something to clear.
    m_f->chapterExtra = [](qint64 id) { return id == chapterIdAt(1) ? Json{{"sentenceDtoList", nullptr}} : Json::object(); };
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    QCOMPARE(page->sentences().size(), size_t(3));
    QVERIFY(waitForSettled(page->playNewCatalogue(1)));
    QVERIFY(page->sentences().empty());
    QCOMPARE(page->currentSentenceIndex(), -1);
}

void BookReadPageTest::failedStartUpOffersAReload()
{
    m_f->routes.insert(booktest::kChapterPath, FakeReply::withStatus(500));
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::error);
    QCOMPARE(page->errorMessage(), QStringLiteral("加载失败"));
    m_f->routes.remove(booktest::kChapterPath);
    // The error can be visible while the load still counts as running, so the test waits for the
    // flag to drop before it asks for the reload.
    QTRY_VERIFY(!page->loadRunning());
    QVERIFY(waitForSettled(page->safeLoadData()));
    QCOMPARE(page->loadState(), LoadState::success);
    QCOMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(0)));

    // A failed chapter change shows the same.
    m_f->routes.insert(booktest::kChapterPath, FakeReply::withStatus(500));
    page->playNewCatalogue(1);
    QTRY_COMPARE(page->loadState(), LoadState::error);
    m_f->routes.remove(booktest::kChapterPath);
    QTRY_VERIFY(!page->loadRunning());
    // The reload goes for the chapter whose change failed, index 1, and not back to the one that
    // was open before.
    QVERIFY(waitForSettled(page->safeLoadData()));
    QCOMPARE(page->loadState(), LoadState::success);
    QCOMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(1)));
}

void BookReadPageTest::chapterEndFollowsThePlayMode_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("expected");   // chapter index shown after each end
    QTest::addColumn<bool>("pageLoads"); // the page (not the player) loads the chapter
    QTest::newRow("sequence moves on") << PlayMode::Sequence << 0 << 0 << 1 << true;
    // Starts at index 1 and draws 1 again. The page has to reload and replay the same chapter
    // although its index does not change.
    QTest::newRow("random may pick the same chapter") << PlayMode::Random << 1 << 1 << 1 << true;
    QTest::newRow("single cycle stays with the player") << PlayMode::SingleCycle << 1 << 0 << 1 << false;
}

void BookReadPageTest::chapterEndFollowsThePlayMode()
{
    QFETCH(PlayMode, mode);
    QFETCH(int, start);
    QFETCH(int, pick);
    QFETCH(int, expected);
    QFETCH(bool, pageLoads);
    auto *page = open(chapterIdAt(start));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    page->choosePlayMode(mode);
    m_f->randomPick = pick;
    // Two ends in a row: each one reaches the page, also for the same index.
    for (int round = 0; round < 2; ++round) {
        const int requests = m_server.count(booktest::kChapterPath);
        // The signal must be positive and differ from this value after each end the page handles.
        // If it held a plain index, a second draw of the same chapter would look like no change at
        // all.
        const int signal = m_f->player->reloadSignal();
        const int plays = m_f->host->count(pp::kPlay);
        endChapter();
        QTRY_COMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(expected)));
        QTRY_VERIFY(m_f->host->count(pp::kPlay) > plays);
        // A chapter played again starts over.
        QCOMPARE(m_f->player->position().count(), qint64(0));
        if (pageLoads) {
            QTRY_COMPARE(m_server.count(booktest::kChapterPath), requests + 1);
            QVERIFY(m_f->player->reloadSignal() > 0 && m_f->player->reloadSignal() != signal);
            QCOMPARE(page->currentCatalogueId(), std::optional(chapterIdAt(expected)));
        } else {
            // Zero means the player repeated the chapter by itself and did not ask the page for
            // one.
            QCOMPARE(m_f->player->reloadSignal(), 0);
        }
        // A second end in sequence would go on from index 1 to 2, while the row expects 1, so this
        // mode is checked for one round.
        if (mode == PlayMode::Sequence)
            break;
    }
}

void BookReadPageTest::previousAndNextChapter_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("expected"); // -1: stays
    QTest::addColumn<QString>("toast");
    QTest::newRow("previous on the first") << PlayMode::SingleCycle << 0 << false << -1 << "已经是第一章了";
    QTest::newRow("next on the last") << PlayMode::Sequence << 2 << true << -1 << "已经是最后一章了";
    QTest::newRow("next") << PlayMode::SingleCycle << 0 << true << 1 << QString();
    QTest::newRow("previous") << PlayMode::SingleCycle << 2 << false << 1 << QString();
    // In random mode the last chapter is no limit: the draw is fixed at 0, so the page goes from
    // index 2 to 0 and shows no message.
    QTest::newRow("random next on the last") << PlayMode::Random << 2 << true << 0 << QString();
}

void BookReadPageTest::previousAndNextChapter()
{
    QFETCH(PlayMode, mode);
    QFETCH(int, start);
    QFETCH(bool, next);
    QFETCH(int, expected);
    QFETCH(QString, toast);
    auto *page = open(chapterIdAt(start));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    page->choosePlayMode(mode);
    m_f->randomPick = 0;
    int resets = 0;
    connect(page, &BookReadPageController::lyricResetRequested, this, [&resets] { ++resets; });
    // The return value tells whether a chapter change was started. The lyric reset is expected
    // once in either case, even when the first or last chapter refuses the move.
    QCOMPARE(next ? page->nextChapter() : page->previousChapter(), expected >= 0);
    QCOMPARE(resets, 1);
    if (expected < 0) {
        QTRY_COMPARE(m_f->toasts.count(toast), 1);
        QCOMPARE(page->currentCatalogueId(), std::optional(chapterIdAt(start)));
        return;
    }
    QTRY_COMPARE(m_f->player->url(), booktest::mediaUrlOf(chapterIdAt(expected)));
    // The learner's own change leaves the new chapter paused at 0.
    QTest::qWait(20);
    QCOMPARE(m_f->player->state(), MediaPlayerState::paused);
    QCOMPARE(m_f->player->position().count(), qint64(0));
}

void BookReadPageTest::closingHandsChaptersBackToThePlayer()
{
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    QCOMPARE(m_f->player->reloadSignal(), 0);
    m_f->player->play();
    playTo(2000);
    const int pauses = m_f->host->count(pp::kPause, m_f->playerId());
    core::ControllerRegistry::instance().remove<BookReadPageController>(QStringLiteral("page"));
    // While the page is open and no chapter has ended the signal is 0. The value -1 marks that no
    // page takes chapter ends any more.
    QCOMPARE(m_f->player->reloadSignal(), -1);
    QTest::qWait(20);
    // An unchanged pause count after the wait shows that closing the page leaves the sound
    // running.
    QCOMPARE(m_f->host->count(pp::kPause, m_f->playerId()), pauses);
    QCOMPARE(m_f->player->state(), MediaPlayerState::playing);
}

void BookReadPageTest::practicePageGetsOneTimesSpeedAndRestores()
{
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    QVERIFY(waitForSettled(m_f->player->setSpeed(1.5)));
    m_f->player->play();
    playTo(2500);
    double speedWhileOpen = 0;
    // Starts at -2 because -1 is already the index for "no sentence", so the poll below cannot
    // mistake a value never set for a real one.
    int startIndex = -2;
    // Stands for the practice page being open: openPractice() gets this future from the opener and
    // does its restoring once the test resolves it.
    core::Promise<void> closed;
    auto opening = page->openPractice([&](int start) {
        speedWhileOpen = m_f->player->speed();
        startIndex = start;
        return closed.future();
    });
    QTRY_COMPARE(startIndex, 1);
    QCOMPARE(speedWhileOpen, 1.0);
    QCOMPARE(m_f->player->state(), MediaPlayerState::paused);
    m_f->host->sendState(m_f->playerId(), pp::kStatePaused); // as the host answers a pause
    m_f->host->sendPosition(m_f->playerId(), 7000); // the practice page played elsewhere
    closed.resolve();
    QVERIFY(waitForSettled(opening));
    // Speed and position return to the values from before the practice, 1.5 and 2500, although the
    // host reported 7000 in between. Playback stays paused.
    QCOMPARE(m_f->player->speed(), 1.5);
    QCOMPARE(m_f->player->position().count(), qint64(2500));
    QCOMPARE(m_f->player->state(), MediaPlayerState::paused);
}

void BookReadPageTest::practiceWithoutSentencesShowsNoData()
{
    m_f->chapterExtra = [](qint64) { return Json{{"sentenceDtoList", Json::array()}}; };
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    bool opened = false;
    QVERIFY(waitForSettled(page->openPractice([&](int) {
        opened = true;
        return core::Future<void>::resolved();
    })));
    QVERIFY(!opened);
    QTRY_COMPARE(m_f->toasts.count(QStringLiteral("暂无数据")), 1);
}

void BookReadPageTest::picturesFollowPlayback()
{
    // Covers three forms of "mediaImage": chapter 0 has one plain address, chapter 1 a JSON list
    // written as text with a start second for each picture, and the rest an empty string.
    m_f->chapterExtra = [](qint64 id) {
        if (id == chapterIdAt(0))
            return Json{{"mediaImage", "http://127.0.0.1:9/img/cover.png"}};
        if (id == chapterIdAt(1))
            return Json{{"mediaImage", R"([{"url":"http://127.0.0.1:9/img/a.png","startSecond":"0"},)"
                                       R"({"url":"http://127.0.0.1:9/img/b.png","startSecond":"4"}])"}};
        return Json{{"mediaImage", ""}};
    };
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    QCOMPARE(page->currentPictureUrl(), QStringLiteral("http://127.0.0.1:9/img/cover.png"));
    QCOMPARE(page->pictureCounterText(), QStringLiteral("1/1"));
    // A sentence with its own picture shows it and fetches the next ones ahead.
    page->onPosition(2500);
    QCOMPARE(page->currentPictureUrl(), QStringLiteral("http://127.0.0.1:9/img/two.png"));
    QCOMPARE(m_preloaded.count(QStringLiteral("http://127.0.0.1:9/img/two.png")), 1);
    int changes = 0;
    page->currentPictureUrl.watch(this, [&changes] { ++changes; });
    // 100 ms later the same picture applies, so watchers must not be told again; a repeated notice
    // would make the view redo its work at each position report.
    page->onPosition(2600);
    QCOMPARE(changes, 0);

    QVERIFY(waitForSettled(page->playNewCatalogue(1)));
    QCOMPARE(page->currentPictureUrl(), QStringLiteral("http://127.0.0.1:9/img/a.png"));
    // 5500 ms is past the second picture's start at 4 s, so the picture becomes b.png and the
    // counter reads 2/2.
    page->onPosition(5500);
    QCOMPARE(page->currentPictureUrl(), QStringLiteral("http://127.0.0.1:9/img/b.png"));
    QCOMPARE(page->pictureCounterText(), QStringLiteral("2/2"));

    // An empty "mediaImage" clears the picture.
    QVERIFY(waitForSettled(page->playNewCatalogue(2)));
    QCOMPARE(page->currentPictureUrl(), QString());
}

void BookReadPageTest::subtitlesFollowTheSettings()
{
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    page->onPosition(2500);
    QCOMPARE(page->subtitleEnglish(), QString()); // fresh: Chinese only
    QCOMPARE(page->subtitleChinese(), QStringLiteral("二。"));
    reader::ReadSettingChange both;
    // A change carries just the fields that are set. Index 0 turns on both languages, and the
    // subtitles follow without a new position being sent.
    both.languageIndex = 0;
    QVERIFY(waitForSettled(m_f->settingsController->saveReadSetting(both)));
    QCOMPARE(page->subtitleEnglish(), QStringLiteral("Two."));
    QCOMPARE(page->subtitleChinese(), QStringLiteral("二。"));
    reader::ReadSettingChange off;
    off.isSwitch = false;
    QVERIFY(waitForSettled(m_f->settingsController->saveReadSetting(off)));
    QCOMPARE(page->subtitleEnglish(), QString());
    QCOMPARE(page->subtitleChinese(), QString());
}

void BookReadPageTest::videoControlsHideAfterTwoSeconds()
{
    auto *page = open(chapterIdAt(0));
    QTRY_COMPARE(page->loadState(), LoadState::success);
    QVERIFY(page->videoControlsVisible());
    page->toggleVideoControls();
    QVERIFY(!page->videoControlsVisible());
    page->toggleVideoControls();
    QVERIFY(page->videoControlsVisible());
    // The second toggle shows the controls again and the manual clock has not moved since. At 1999
    // ms they must still be there, and the one millisecond after it completes the two seconds.
    m_timers.advance(1999ms);
    QVERIFY(page->videoControlsVisible());
    m_timers.advance(1ms);
    QVERIFY(!page->videoControlsVisible());
}

void BookReadPageTest::loggedOutDragOffersLoginOnce()
{
    reader::BookReadPageController::Params params;
    params.bookId = booktest::kBookId;
    params.bookDetail = booktest::bookBean(3);
    params.catalogueId = chapterIdAt(0);
    auto *page = new reader::BookReadPage(params);
    m_f->navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                         [page](core::Route *) -> QWidget * { return page; }));
    QTRY_COMPARE(page->controller()->loadState(), LoadState::success);
    // Logs out after the chapter has loaded, so that the drag is the first thing to meet the
    // missing login.
    m_f->loggedIn = false;
    const int depth = m_f->navigator->depth();
    const int pauses = m_f->host->count(pp::kPause, m_f->playerId());
    page->onSeekStart();
    // One drag sends several move events, and each could ask for the login. The depth may grow by
    // one route only, and the wait further down gives a second one time to appear.
    for (int move = 0; move < 3; ++move)
        page->onSeekChanged();
    page->onSeekEnd(4000);
    QTRY_COMPARE(m_f->navigator->depth(), depth + 1);
    QTest::qWait(20);
    QCOMPARE(m_f->navigator->depth(), depth + 1);
    // The refused drag must leave playback alone: no further pause is sent, and the position stays
    // at 0 instead of going to the 4000 passed to onSeekEnd().
    QCOMPARE(m_f->host->count(pp::kPause, m_f->playerId()), pauses);
    QCOMPARE(m_f->player->position().count(), qint64(0));
}

void BookReadPageTest::pictureBoxIsAThirdOfTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("landscape") << QSize(834, 556);
    QTest::newRow("portrait") << QSize(375, 812);
}

void BookReadPageTest::pictureBoxIsAThirdOfTheWindow()
{
    QFETCH(QSize, window);
    m_f->window->resize(window);
    core::ScreenAdaptation::instance().configure(QSizeF(window), QSizeF(window));
    const QString picture = serverRoot() + QStringLiteral("/img/cover.png");
    m_f->routes.insert(QStringLiteral("/img/cover.png"), FakeReply::withStatus(200, booktest::scenePng()));
    m_f->chapterExtra = [picture](qint64) { return Json{{"mediaImage", picture.toStdString()}}; };
    auto *page = pushPage(chapterIdAt(0));
    QTRY_COMPARE(page->controller()->loadState(), LoadState::success);
    reader::PictureBox *box = nullptr;
    // The search is repeated inside the poll because the box may be created or shown only after
    // the load has finished.
    QTRY_VERIFY((box = page->findChild<reader::PictureBox *>()) != nullptr && box->isVisible());
    // Integer division sets the expected height: 556 / 3 gives 185 for the landscape window and
    // 812 / 3 gives 270 for the portrait one.
    QTRY_COMPARE(box->height(), window.height() / 3);
    // The counter on the picture ("1/1") is coloured one way, as every text on the page.
    QLabel *counter = box->counter();
    QTRY_VERIFY(counter->isVisible() && counter->text() == QStringLiteral("1/1"));
    testsupport::checkColours(m_f->window.get());
}

void BookReadPageTest::chapterPicturesAreFetchedOncePerAddress()
{
    const QString first = QStringLiteral("/img/s1.png");
    const QString second = QStringLiteral("/img/s3.png");
    m_f->routes.insert(first, FakeReply::withStatus(200, booktest::scenePng()));
    m_f->routes.insert(second, FakeReply::withStatus(200, booktest::scenePng(QColor(0xF5, 0xB0, 0x8E))));
    const Json sentences = booktest::sentencesWithPictures(serverRoot());
    m_f->chapterExtra = [sentences](qint64) { return Json{{"sentenceDtoList", sentences}}; };
    // A page under the read page, to go back to.
    m_f->navigator->push(new core::Route(core::RouteType::materialPage, core::RouteSettings{},
                                         [](core::Route *) -> QWidget * { return new QWidget; }));
    auto *page = pushPage(chapterIdAt(0));
    QTRY_COMPARE(page->controller()->loadState(), LoadState::success);
    // Playback reports its position many times a second, through every sentence.
    m_f->host->sendState(m_f->playerId(), pp::kStatePlaying);
    m_f->host->sendDuration(m_f->playerId(), booktest::kChapterMs);
    // Sends 351 positions, one each 20 ms from 0 to 7000. If each report led to a request, the
    // counts below would be far above 1.
    for (qint64 ms = 0; ms <= 7000; ms += 20)
        m_f->host->sendPosition(m_f->playerId(), ms);
    QTRY_COMPARE(m_f->player->position().count(), qint64(7000));
    // The picture box of the layout on screen (a rebuilt layout replaces the one before).
    const auto shownPicture = [page]() -> core::CustomNetworkImage * {
        for (auto *image : page->findChildren<core::CustomNetworkImage *>())
            if (image->isVisible() && image->phase() == core::CustomNetworkImage::Phase::shown)
                return image;
        return nullptr;
    };
    QTRY_VERIFY(shownPicture() && shownPicture()->url() == serverRoot() + second);
    auto *image = shownPicture();
    QCOMPARE(m_server.count(first), 1);
    QCOMPARE(m_server.count(second), 1);

    // More positions under the same picture change nothing on screen.
    const qint64 shown = image->image().cacheKey();
    int phases = 0;
    connect(image, &core::CustomNetworkImage::phaseChanged, this, [&phases] { ++phases; });
    for (qint64 ms = 7020; ms <= 8000; ms += 20)
        m_f->host->sendPosition(m_f->playerId(), ms);
    QTRY_COMPARE(m_f->player->position().count(), qint64(8000));
    QCOMPARE(image->image().cacheKey(), shown);
    QCOMPARE(phases, 0);

    // After the page has gone the chapter plays on without asking for its pictures again.
    const int depth = m_f->navigator->depth();
    core::RouteUtils::pop(page);
    QTRY_COMPARE(m_f->navigator->depth(), depth - 1);
    // Plays through all the sentences once more with the page gone. A listener left behind by the
    // page would show up here as further requests.
    for (qint64 ms = 0; ms <= 7000; ms += 20)
        m_f->host->sendPosition(m_f->playerId(), ms);
    QTRY_COMPARE(m_f->player->position().count(), qint64(7000));
    QCOMPARE(m_server.count(first), 1);
    QCOMPARE(m_server.count(second), 1);
}

QTEST_MAIN(BookReadPageTest)
void BookReadPageTest::longChapterTitleShowsThreeWholeLines_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("tablet") << QSize(1280, 800);
}

// A chapter title longer than three lines shows three whole lines of Chinese, the last cut with
// "…": none cut through its glyphs at the top or bottom.
void BookReadPageTest::longChapterTitleShowsThreeWholeLines()
{
    QFETCH(QSize, window);
    m_f->window->resize(window);
    core::ScreenAdaptation::instance().configure(QSizeF(window), QSizeF(window));
    // Repeated three times so that the title overflows three lines on the wide tablet window as
    // well as on the phone.
    const QString title = testsupport::kLongChineseTitle.repeated(3);
    m_f->chapterExtra = [title](qint64) { return Json{{"catalogueName", title.toStdString()}}; };
    auto *page = pushPage(chapterIdAt(0));
    QTRY_COMPARE(page->controller()->loadState(), LoadState::success);
    QTest::qWait(50);
    testsupport::checkLayout(m_f->window.get());
    // The page keeps the full title as its text; the shortening with "…" affects only what is
    // drawn.
    QCOMPARE(page->titleText(), title);
}

#include "tst_book_read_page.moc"
