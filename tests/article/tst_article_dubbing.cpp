/*
 * Tests a dubbed work from both ends: playing back a finished one, and making one by uploading the
 * sentence recordings and saving the result. The server's answer is routed first, then a
 * controller, tab or page is started, and audio events or held replies move it on while the test
 * checks state, requests and played addresses. The playback timer source, the upload services and
 * the media folders are replaced through static hooks, so the fakes behind them must outlive the
 * code that calls them. Waits that depend on time run on hand-moved clocks, which lets the tests
 * check them to the millisecond.
 */
#include "ListenTestSupport.h"

#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/article_listen/DubbingController.h"
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"

#include "common/audio/AudioChannelProtocol.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailView.h"

#include "page/article/article_read_tab/ArticleWidgets.h"
#include "core/widgets/PageStateViews.h"
#include "widget/StatePages.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QScrollBar>

using articletest::ArticleEnv;
using articletest::Json;
using articletest::ListenClock;
using article::DubbingController;
using article::ScoreResultEntity;
using browse::DubbingDetailController;
using testsupport::FakeReply;
namespace pp = media::protocol::player;

namespace {

// The first load and every reload ask this same path, so its request count tells the tests how
// many loads were started.
const QString kLoadPath = QStringLiteral("/shadowing/loadUserShadowingReadBook");

// Builds the server's answer for a work with one sentence per address. Ids start at 100, so the
// third address belongs to sentence 102 at list index 2; playback is checked by index, not by id.
Json work(const std::vector<std::string> &urls)
{
    Json list = Json::array();
    int i = 0;
    for (const auto &url : urls) {
        Json item{{"sentenceId", 100 + i},
                  {"sentenceEn", "Sentence number " + std::to_string(i) + " of the canal story."},
                  {"sentenceCn", "运河故事的第" + std::to_string(i) + "句。"}};
        // The marker leaves the field out altogether, while an empty string is sent as an empty
        // field. The tests need both, since a reader may treat the two differently.
        if (url != "<absent>")
            item["voiceUrl"] = url;
        list.push_back(item);
        ++i;
    }
    return Json{{"bookId", 42}, {"bookName", "运河的故事"}, {"senList", list}};
}

std::vector<std::string> recorded(int n)
{
    std::vector<std::string> urls;
    for (int i = 0; i < n; ++i)
        urls.push_back("https://cdn.test/app/follow/s" + std::to_string(i) + ".wav");
    return urls;
}

// Makes a follow-read record in memory without touching the disk. With no score the result stays
// unset, which stands for a sentence recorded but not scored. Without a name, sentence 7 gets
// take_7.wav; writeTake must be called with that name if the upload is meant to find a file.
ScoreResultEntity take(qint64 sentenceId, std::optional<QString> score, const QString &name = {})
{
    ScoreResultEntity record;
    record.bookId = 42;
    record.sentenceId = sentenceId;
    record.userId = QStringLiteral("learner-a");
    record.localPath = name.isEmpty() ? QStringLiteral("take_%1.wav").arg(sentenceId) : name;
    if (score) {
        media::voice_dto::VoiceDto dto;
        dto.score = *score;
        record.result = dto;
    }
    return record;
}

// Puts a file where the upload code looks for recordings. The bytes are not a playable sound,
// which is enough because the faked upload only notes the name. The folder is looked up on each
// call, so a test must set its own media folders before calling this.
void writeTake(const QString &name)
{
    QDir().mkpath(media::MediaDirectories::recordings());
    QFile file(media::MediaDirectories::recordings() + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write("RIFF take");
}

// Scripted uploads: each call takes the next answer ("" blank, "!" a failure, else the address).
struct FakeUploads {
    // Used up from the front, one per upload call and not one per sentence, so a retry takes the
    // next entry. When the list is empty, a default address is given and the upload succeeds.
    QStringList answers;
    // Lists each upload call in order, retries and held calls included. Its size is therefore the
    // number of tries, not the number of recordings that got through.
    QStringList uploaded;
    int syncs = 0;
    // The open answer of a held upload. It is empty until such a call arrives, so a test must wait
    // for the call before resolving it.
    std::optional<core::Promise<QString>> held;
    // Holds only the next upload: the call that sees it clears it, and later calls are answered
    // from the list again.
    bool holdNext = false;

    FakeUploads()
    {
        // The services are set for the whole class of controllers and their lambdas keep a pointer
        // to this object. Build it before the run starts, keep it in place, and do not copy it,
        // since a copy would leave the lambdas pointing at the first object.
        DubbingController::setUploadServices(DubbingController::UploadServices{
            [this]() {
                ++syncs;
                return core::Future<void>::resolved();
            },
            [this](const QString &file) {
                uploaded << file;
                if (holdNext) {
                    holdNext = false;
                    // A fresh promise is made for each held call, so one that was resolved earlier
                    // is not handed out again.
                    held.emplace();
                    return held->future();
                }
                const QString answer = answers.isEmpty() ? QStringLiteral("https://oss.test/app/follow/x.wav") : answers.takeFirst();
                if (answer == QLatin1String("!"))
                    return core::Future<QString>::failed(core::Failure::of(QStringLiteral("network")));
                return core::Future<QString>::resolved(answer);
            }});
    }
    // Takes the lambdas away before the object they point to is gone; otherwise a later test could
    // call into dead memory.
    ~FakeUploads() { DubbingController::setUploadServices(std::nullopt); }
};

} // namespace

// Qt Test runs each slot as a test of its own, and a slot whose name ends in _data supplies the
// rows for its partner. Each test builds its own ArticleEnv, so requests, toasts and audio calls
// are counted from zero; only the manual timers are shared between tests.
class ArticleDubbingTest : public QObject {
    Q_OBJECT

private:
    // Playback timers fire only when a test advances this source, so the grace period after a stop
    // cannot run out by itself on a slow machine.
    testsupport::ManualTimerSource m_timers;

    // A controller made and started as the article's works mode does it, loaded.
    std::unique_ptr<DubbingDetailController> startedController(ArticleEnv &env, const Json &answer,
                                                                QVariantMap args = {{QStringLiteral("bookId"), 42}})
    {
        // The route has to be in place before onInit, because that call starts the load.
        env.server.route(kLoadPath, FakeReply::envelope(answer));
        auto controller = std::make_unique<DubbingDetailController>(args);
        controller->onInit();
        // Any state other than loading ends the wait, so a failed or empty load is returned as
        // well and callers check the state when it matters. A timeout gives a null pointer, which
        // the caller's QVERIFY reports; QVERIFY itself returns without a value and cannot be used
        // in this function.
        if (!QTest::qWaitFor([&]() { return controller->loadState() != core::LoadState::loading; }, 5000))
            return {};
        QTest::qWait(5);
        return controller;
    }

    // Gives the newest player, so call it after the controller has started and before anything
    // else makes a player. Tests store the id at once for that reason.
    QString playerOf(ArticleEnv &env) { return env.audio.lastPlayerId(); }

private slots:
    void init() { DubbingDetailController::setTimerSource(&m_timers); }
    // The hook is static, so it is cleared after every test; left set, it would still point at the
    // timers once this object is destroyed.
    void cleanup() { DubbingDetailController::setTimerSource(nullptr); }

    void playAllFollowsTheSentencesToTheEnd()
    {
        ArticleEnv env;
        auto c = startedController(env, work(recorded(3)));
        QVERIFY(c);
        QCOMPARE(c->loadState(), core::LoadState::success);
        // The page argument is called bookId but the request sends the number as readBookId, and
        // nothing else.
        QCOMPARE(articletest::jsonText(env.server.last(kLoadPath).json()), articletest::jsonText(Json{{"readBookId", 42}}));
        const QString player = playerOf(env);
        // The spy is attached after the load, so it counts only scrolls asked for by playback: one
        // each for sentences 0, 1 and 2.
        QSignalSpy scrolls(c.get(), &DubbingDetailController::scrollRequested);

        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        QVERIFY(c->isPlaying());
        QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(env.audio.sources(player), QStringList{QStringLiteral("https://cdn.test/app/follow/s0.wav")});
        for (int next = 1; next < 3; ++next) {
            env.audio.sendCompleted(player);
            QTRY_COMPARE(c->currentIndex(), next);
            QVERIFY(c->isPlaying());
            // The next recording has started before it can end.
            QTRY_COMPARE(env.audio.sources(player).last(), QStringLiteral("https://cdn.test/app/follow/s%1.wav").arg(next));
        }
        QCOMPARE(env.audio.sources(player).size(), 3);
        // The third completion has no sentence to follow it. List play ends, and the index goes to
        // -1, meaning no current sentence, rather than staying at 2.
        env.audio.sendCompleted(player);
        QTRY_VERIFY(!c->isPlaying());
        QCOMPARE(c->currentIndex(), -1);
        QVERIFY(!c->isPaused());
        // The list scrolled along with each sentence.
        QCOMPARE(scrolls.size(), 3);
        // The next "播放全部" starts from the first sentence again.
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(env.audio.sources(player).last(), QStringLiteral("https://cdn.test/app/follow/s0.wav"));
    }

    void pauseResumesWhereItStopped()
    {
        ArticleEnv env;
        auto c = startedController(env, work(recorded(3)));
        QVERIFY(c);
        const QString player = playerOf(env);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        env.audio.sendCompleted(player);
        QTRY_COMPARE(c->currentIndex(), 1);
        QTRY_COMPARE(env.audio.sources(player).size(), 2);

        QVERIFY(testsupport::waitForSettled(c->pausePlayback()));
        QVERIFY(!c->isPlaying());
        QVERIFY(c->isPaused());
        QCOMPARE(env.audio.count(pp::kPause, player), 1);
        // Resuming must add one play command but no new source. With two sources set so far, the
        // count of plays rises by one and the sources stay at 2; a third source would mean the
        // sentence began again.
        const int plays = env.audio.count(pp::kPlay, player);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        QVERIFY(c->isPlaying());
        QCOMPARE(env.audio.count(pp::kPlay, player), plays + 1);
        QCOMPARE(env.audio.sources(player).size(), 2); // resumed, not restarted
        env.audio.sendCompleted(player);
        QTRY_COMPARE(c->currentIndex(), 2);
    }

    // Only http and https addresses count as recordings. Missing or empty values, local paths and
    // other schemes are treated as if the sentence had none, so a tap on it is ignored.
    void sentenceTaps_data()
    {
        QTest::addColumn<QString>("tappedUrl");
        QTest::addColumn<bool>("plays");
        QTest::newRow("web address") << QStringLiteral("https://cdn.test/app/follow/x.wav") << true;
        QTest::newRow("plain http") << QStringLiteral("http://cdn.test/x.wav") << true;
        QTest::newRow("absent") << QStringLiteral("<absent>") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("local file") << QStringLiteral("/home/learner/x.wav") << false;
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("other scheme") << QStringLiteral("ftp://cdn.test/x.wav") << false;
    }

    void sentenceTaps()
    {
        QFETCH(QString, tappedUrl);
        QFETCH(bool, plays);
        ArticleEnv env;
        auto urls = recorded(3);
        // Only the last of three sentences changes. Sentence 0 keeps a good address, so list play
        // can start and the test sees what a tap does to sound already playing.
        urls[2] = tappedUrl.toStdString();
        auto c = startedController(env, work(urls));
        QVERIFY(c);
        const QString player = playerOf(env);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        QCOMPARE(c->currentIndex(), 0);

        // A tap while sentence 0 plays restarts list play at the tapped sentence, if it has a
        // recording; otherwise nothing changes.
        QVERIFY(testsupport::waitForSettled(c->playFromIndex(2)));
        // For the ftp row the index stays 0 and one source has been set; for an http row the index
        // becomes 2 and a second source follows.
        QCOMPARE(c->currentIndex(), plays ? 2 : 0);
        QVERIFY(c->isPlaying());
        QCOMPARE(env.audio.sources(player).size(), plays ? 2 : 1);
        if (plays)
            QCOMPARE(env.audio.sources(player).last(), tappedUrl);
        QVERIFY(testsupport::waitForSettled(c->playFromIndex(7))); // outside the list
        QCOMPARE(env.audio.sources(player).size(), plays ? 2 : 1);
    }

    // Indexes 1 (blank) and 2 (a local path) have no usable recording, so the end of sentence 0
    // leads straight to index 3. Only two sources are set for the four sentences, and after index
    // 3 the list is finished.
    void listPlaySkipsSentencesWithoutRecording()
    {
        ArticleEnv env;
        auto c = startedController(env, work({"https://cdn.test/a.wav", "", "/tmp/b.wav", "https://cdn.test/c.wav"}));
        QVERIFY(c);
        const QString player = playerOf(env);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        QCOMPARE(c->currentIndex(), 0);
        env.audio.sendCompleted(player);
        QTRY_COMPARE(c->currentIndex(), 3);
        QTRY_COMPARE(env.audio.sources(player),
                     (QStringList{QStringLiteral("https://cdn.test/a.wav"), QStringLiteral("https://cdn.test/c.wav")}));
        env.audio.sendCompleted(player);
        QTRY_VERIFY(!c->isPlaying());
        QCOMPARE(c->currentIndex(), -1);
    }

    void aStopWithoutTheEndReturnsToPlayAll()
    {
        ArticleEnv env;
        auto c = startedController(env, work(recorded(3)));
        QVERIFY(c);
        const QString player = playerOf(env);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        // The player is first reported as playing, so that the stop below is a change from a
        // running state.
        env.audio.sendState(player, pp::kStatePlaying);
        QTest::qWait(20);
        // The source fails: the host stops the player and no completion follows.
        env.audio.sendState(player, pp::kStateStopped);
        QTest::qWait(20);
        // A stop alone does not end list play yet, since a normal end may still report its
        // completion. The state is given up only after kStopGraceMs has passed without one.
        QVERIFY(c->isPlaying());
        m_timers.advance(std::chrono::milliseconds(DubbingDetailController::kStopGraceMs));
        QVERIFY(!c->isPlaying());
        QVERIFY(!c->isPaused());
        // A recording that ends normally is not taken for such a stop.
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        env.audio.sendCompleted(player);
        QTRY_COMPARE(c->currentIndex(), 1);
        // The full grace period passes after a completion and playback goes on, so no stop check
        // is left waiting to end sentence 1 by mistake.
        m_timers.advance(std::chrono::milliseconds(DubbingDetailController::kStopGraceMs));
        QVERIFY(c->isPlaying());
    }

    // Three answers mean the same to the learner: an empty list, a missing list, and code 1 with
    // no data. All of them must lead to the empty state and not to the error state, although the
    // last has a failure code.
    void worksWithoutSentences_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty list") << QByteArray("empty");
        QTest::newRow("no list") << QByteArray("absent");
        QTest::newRow("no dubbing yet") << QByteArray("code1");
    }

    void worksWithoutSentences()
    {
        QFETCH(QByteArray, reply);
        ArticleEnv env;
        if (reply == "code1")
            env.server.route(kLoadPath, FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("未获取到跟读信息")));
        else
            env.server.route(kLoadPath, FakeReply::envelope(reply == "empty" ? Json{{"senList", Json::array()}}
                                                                             : Json{{"bookId", 42}}));
        DubbingDetailController c({{QStringLiteral("bookId"), 42}});
        c.onInit();
        QTRY_COMPARE(c.loadState(), core::LoadState::empty);
        // With nothing to play, the call must still settle; a future left open would keep its
        // caller waiting.
        QVERIFY(testsupport::waitForSettled(c.playOrPause()));
        QVERIFY(!c.isPlaying());
        c.onClose();
    }

    void noArticleIdAsksNothing()
    {
        ArticleEnv env;
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(1))));
        // The id is given as text. It is not converted to a number: the controller goes to the
        // error state and sends no request, even though a good answer is ready.
        DubbingDetailController c({{QStringLiteral("bookId"), QStringLiteral("42")}});
        c.onInit();
        QTRY_COMPARE(c.loadState(), core::LoadState::error);
        QTest::qWait(30);
        QCOMPARE(env.server.count(kLoadPath), 0);
        c.onClose();
    }

    void failedLoadShowsTheErrorAndReloads()
    {
        ArticleEnv env;
        // The queued answer is used once, before the standing route. The first load therefore gets
        // the 500 and the reload gets the two sentences.
        env.server.enqueue(kLoadPath, FakeReply::withStatus(500));
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(2))));
        DubbingDetailController c({{QStringLiteral("bookId"), 42}});
        c.onInit();
        QTRY_COMPARE(c.loadState(), core::LoadState::error);
        QTRY_VERIFY(!c.loadRunning()); // the failed load has ended, so a reload is not dropped
        QVERIFY(testsupport::waitForSettled(c.safeLoadData()));
        QCOMPARE(c.loadState(), core::LoadState::success);
        QCOMPARE(c.sentenceCount(), 2);
        c.onClose();
    }

    void closingStopsPlaybackAndDropsLateAnswers()
    {
        ArticleEnv env;
        auto c = startedController(env, work(recorded(2)));
        QVERIFY(c);
        const QString player = playerOf(env);
        QVERIFY(testsupport::waitForSettled(c->playOrPause()));
        // A reload whose answer comes after the close.
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(5))).held());
        auto reload = c->safeLoadData();
        // The first request is the load at start-up and the second is the reload. Waiting for both
        // makes sure the reload is under way when the controller closes.
        QVERIFY(env.server.waitForRequests(2));
        c->onClose();
        QTRY_VERIFY(env.audio.count(pp::kRelease, player) == 1);
        QVERIFY(!c->isPlaying());
        env.server.release();
        QTest::qWait(50);
        // The late answer holds five sentences, so a count still at 2 shows that it was dropped
        // after the close.
        QCOMPARE(c->sentenceCount(), 2);
    }

    // A width above the height gives the landscape row and the reverse the portrait row; the test
    // names its snapshots by the same comparison.
    void page_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(834, 556);
        QTest::newRow("portrait") << QSize(375, 812);
    }

    void page()
    {
        QFETCH(QSize, size);
        ArticleEnv env;
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(6))));
        env.navigator->addPage(core::getPage<browse::DubbingDetailRoute>());
        env.resize(size);
        env.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(env.window.get()));
        browse::DubbingDetailRoute::toPage({{QStringLiteral("bookId"), 42}});
        QTRY_VERIFY(env.window->findChild<browse::DubbingDetailContent *>());
        auto *content = env.window->findChild<browse::DubbingDetailContent *>();
        QCOMPARE(content->cards().size(), 6);
        QCOMPARE(content->playButtonText(), browse::kPlayAllText);
        QVERIFY(articletest::visibleTexts(env.window.get()).contains(browse::kDubbingDetailTitle));
        auto *view = qobject_cast<browse::DubbingDetailView *>(env.navigator->topRoute()->widget());
        QVERIFY(view);
        // The returned future is not awaited here, so the button text is polled until playback has
        // begun.
        view->controller()->playFromIndex(4);
        QTRY_COMPARE(content->playButtonText(), browse::kPausePlayText);
        QCOMPARE(content->cards().at(4)->property("playingMark").toBool(), true);
        // Leaves time for the scroll to card 4 to finish, since both the snapshot and the position
        // check below depend on where the list comes to rest.
        QTest::qWait(400);
        const QString name = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_dubbing_detail_") + name).isEmpty());
        // The playing card was brought into view.
        QWidget *card = content->cards().at(4);
        const QPoint top = card->mapTo(content->scrollArea()->viewport(), QPoint(0, 0));
        // The card's top edge must lie inside the visible part of the list. One pixel above is
        // allowed for rounding; the bottom edge is not checked.
        QVERIFY2(top.y() >= -1 && top.y() < content->scrollArea()->viewport()->height(), qPrintable(QString::number(top.y())));

        // Leaving the page while it plays stops the sound.
        const QString player = view->controller()->voiceUtils().isReleased() ? QString() : env.audio.lastPlayerId();
        env.navigator->pop();
        QTRY_VERIFY(env.audio.count(pp::kRelease) >= 1);
        Q_UNUSED(player);
    }

    // A code 1 answer must show the page's own text for a missing dubbing, not an error or a blank
    // list.
    void emptyPage()
    {
        ArticleEnv env;
        env.server.route(kLoadPath, FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("未获取到跟读信息")));
        env.navigator->addPage(core::getPage<browse::DubbingDetailRoute>());
        env.resize(QSize(834, 556));
        env.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(env.window.get()));
        browse::DubbingDetailRoute::toPage({{QStringLiteral("bookId"), 42}});
        QTRY_VERIFY(articletest::visibleTexts(env.window.get()).contains(core::kNoDubbingText));
        QTest::qWait(50);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_dubbing_detail_empty")).isEmpty());
    }

    // ---- creating a work ----

    void averageScore_data()
    {
        // The mean is taken over readable scores only, rounded up, and limited to 100. For 80, 90
        // and 75 it is 245 / 3 = 81.67, so 82; for 80, x and 91 it is 171 / 2 = 85.5, so 86. A
        // score of 0 is readable and counts, and a list with no readable score gives 0 instead of
        // dividing by zero.
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<int>("average");
        QTest::newRow("80 90 75") << QStringList{"80", "90", "75"} << 82;
        QTest::newRow("unscored count 0") << QStringList{"0", "0"} << 0;
        QTest::newRow("none readable") << QStringList{"", "x"} << 0;
        QTest::newRow("unreadable skipped") << QStringList{"80", "x", "91"} << 86;
        QTest::newRow("capped") << QStringList{"150", "120"} << 100;
        QTest::newRow("exact") << QStringList{"70", "80"} << 75;
    }

    void averageScore()
    {
        QFETCH(QStringList, scores);
        QFETCH(int, average);
        std::vector<article::SentenceData> data;
        for (const QString &score : scores)
            data.emplace_back(1, model::Text(score), model::Text());
        QCOMPARE(DubbingController::calculateAverageScore(data), average);
    }

    void progress_data()
    {
        // The share stays between 0 and 1 whatever the counts are: 9 of 4 gives 1.0 and -1 of 4
        // gives 0.0. A total of 0 gives 0.0, which avoids a division by zero.
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<double>("share");
        QTest::newRow("nothing yet") << 4 << 0 << 0.0;
        QTest::newRow("half") << 4 << 2 << 0.5;
        QTest::newRow("all") << 4 << 4 << 1.0;
        QTest::newRow("above total") << 4 << 9 << 1.0;
        QTest::newRow("below zero") << 4 << -1 << 0.0;
        QTest::newRow("no total") << 0 << 3 << 0.0;
    }

    void progress()
    {
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(double, share);
        QCOMPARE(article::dubbingProgressShare(total, done), share);
    }

    // Every sentence needs a record of its own. Ids 1, 2, 2 make three records but cover only two
    // of three sentences, so comparing the number of records is not enough. An article with no
    // sentences is refused too, though 0 records would match 0 sentences.
    void refusals_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("sentences");
        QTest::newRow("one missing") << QList<qint64>{1, 2} << 3;
        QTest::newRow("duplicate") << QList<qint64>{1, 2, 2} << 3;
        QTest::newRow("no sentences") << QList<qint64>{} << 0;
    }

    void refusals()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(int, sentences);
        ArticleEnv env;
        FakeUploads uploads;
        DubbingController c;
        std::vector<ScoreResultEntity> records;
        for (qint64 id : ids)
            records.push_back(take(id, QStringLiteral("80")));
        bool started = false;
        auto result = c.createDubbingWorks(records, sentences, [&]() { started = true; }, 42);
        QVERIFY(testsupport::waitForSettled(result));
        QCOMPARE(*result.result(), false);
        // The start callback must not run for a refusal, and no sync is made either: the check
        // comes before any other work. The caller can therefore open its progress dialog from that
        // callback.
        QVERIFY(!started);
        QVERIFY(env.toasts.contains(article::kNeedAllSentencesText));
        QCOMPARE(uploads.syncs, 0);
    }

    void uploadsRetryAndSave()
    {
        ArticleEnv env;
        articletest::FollowReadWorld::writeTemp(QStringLiteral("x"), 0); // makes the recordings folder
        QTemporaryDir dir;
        // Set before writeTake, so that the recordings land in this test's folder. The folder is
        // deleted with dir when the test ends.
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")), dir.filePath(QStringLiteral("cache")));
        ListenClock time;
        FakeUploads uploads;
        env.server.route(QStringLiteral("/shadowing/saveUserReadShadowing"), FakeReply::envelope(std::nullopt));
        std::vector<ScoreResultEntity> records{take(1, QStringLiteral("80")), take(2, QStringLiteral("90")),
                                               take(3, QStringLiteral("75")), take(4, std::nullopt)};
        for (const auto &r : records)
            writeTake(*r.localPath);
        // Sentence 2: blank, blank, then an address.
        uploads.answers = {QStringLiteral("https://oss.test/1.wav"), QStringLiteral(""), QStringLiteral("  "),
                           QStringLiteral("https://oss.test/2.wav"), QStringLiteral("https://oss.test/3.wav"),
                           QStringLiteral("https://oss.test/4.wav")};
        DubbingController c;
        QList<int> counts;
        c.successCount.watch(&c, [&]() { counts << c.successCount(); });
        auto result = c.createDubbingWorks(records, 4, [] {}, 42);
        // The first call gets an address for sentence 1 and the second gets a blank one for
        // sentence 2. The run then stops at its wait, and sentence 3 is not started in the
        // meantime.
        QTRY_COMPARE(uploads.uploaded.size(), 2);
        QTRY_VERIFY(time.timers.pending() > 0); // the wait before the retry
        // The wait before a retry is 500 ms: at 499 there are still two calls, and one more
        // millisecond brings the third. The short real wait after this step gives an early retry
        // the chance to show itself.
        time.advance(499);
        QTest::qWait(20);
        QCOMPARE(uploads.uploaded.size(), 2);
        time.advance(1);
        QTRY_COMPARE(uploads.uploaded.size(), 3);
        QTRY_VERIFY(time.timers.pending() > 0);
        // The third answer holds only spaces and counts as blank, so a second wait follows. The
        // fourth call gets the address for sentence 2, and sentences 3 and 4 succeed at once.
        time.advance(500);
        QVERIFY(testsupport::waitForSettled(result));
        QCOMPARE(*result.result(), true);
        QVERIFY(c.isComplete());
        // The sync is made once for the whole run, not once for each recording or retry.
        QCOMPARE(uploads.syncs, 1);
        QCOMPARE(c.totalCount(), 4);
        // Counts recordings that got through, not tries: six upload calls were made for these
        // four.
        QCOMPARE(c.successCount(), 4);
        const Json body = env.server.last(QStringLiteral("/shadowing/saveUserReadShadowing")).json();
        QVERIFY(body["readBookId"] == 42);
        QVERIFY(body["score"] == 62); // 80 + 90 + 75 + 0, over 4, rounded up
        QCOMPARE(int(body["sentenceData"].size()), 4);
        QCOMPARE(articletest::jsonText(body["sentenceData"][1]), articletest::jsonText(Json{{"readSentenceId", 2}, {"score", "90"}, {"voiceUrl", "https://oss.test/2.wav"}}));
        // The record without a result is sent with the text "0". It also counts in the average,
        // which is why the sum is divided by 4 and not by 3.
        QVERIFY(body["sentenceData"][3]["score"] == "0");
    }

    void failedUploadsSaveNothing()
    {
        ArticleEnv env;
        QTemporaryDir dir;
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")), dir.filePath(QStringLiteral("cache")));
        ListenClock time;
        FakeUploads uploads;
        std::vector<ScoreResultEntity> records{take(1, QStringLiteral("80")), take(2, QStringLiteral("90")),
                                               take(3, QStringLiteral("70"))};
        writeTake(*records[0].localPath);
        writeTake(*records[1].localPath);
        // Record 3's file is missing: no try at all. Record 2 gets three blanks and no fourth try.
        uploads.answers = {QStringLiteral("https://oss.test/1.wav"), QStringLiteral(""), QStringLiteral("!"),
                           QStringLiteral("")};
        DubbingController c;
        auto result = c.createDubbingWorks(records, 3, [] {}, 42);
        QTRY_COMPARE(uploads.uploaded.size(), 2);
        // A blank address and a failed call are both retried after the same wait. Sentence 2 makes
        // calls 2, 3 and 4, which uses up its three tries.
        for (int done = 3; done <= 4; ++done) {
            QTRY_VERIFY(time.timers.pending() > 0); // the wait before the next try
            time.advance(500);
            QTRY_COMPARE(uploads.uploaded.size(), done);
        }
        QVERIFY(testsupport::waitForSettled(result));
        QCOMPARE(*result.result(), false);
        QCOMPARE(uploads.uploaded.size(), 4);
        QVERIFY(env.toasts.contains(QStringLiteral("有2条录音上传失败，请重试")));
        // One recording out of three got through, yet nothing is saved: a work is sent whole or
        // not at all.
        QCOMPARE(env.server.count(QStringLiteral("/shadowing/saveUserReadShadowing")), 0);
        QVERIFY(!c.isComplete());
    }

    // Closing while an upload is in flight must end the run without a message. The upload cannot
    // be called back, so its answer still arrives; the run then reports false, leaves the second
    // recording alone and saves nothing.
    void closingMidRunEndsQuietly()
    {
        ArticleEnv env;
        QTemporaryDir dir;
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")), dir.filePath(QStringLiteral("cache")));
        FakeUploads uploads;
        uploads.holdNext = true;
        std::vector<ScoreResultEntity> records{take(1, QStringLiteral("80")), take(2, QStringLiteral("90"))};
        for (const auto &r : records)
            writeTake(*r.localPath);
        DubbingController c;
        auto result = c.createDubbingWorks(records, 2, [] {}, 42);
        // The first upload must have arrived before the second press, or the test would not show
        // that a running creation blocks another.
        QTRY_VERIFY(uploads.held.has_value());
        // A second press meanwhile starts nothing.
        auto again = c.createDubbingWorks(records, 2, [] {}, 42);
        QVERIFY(testsupport::waitForSettled(again));
        QCOMPARE(*again.result(), false);
        c.onClose();
        uploads.held->resolve(QStringLiteral("https://oss.test/1.wav"));
        QVERIFY(testsupport::waitForSettled(result));
        QCOMPARE(*result.result(), false);
        QCOMPARE(uploads.uploaded.size(), 1);
        QVERIFY(!env.toasts.contains(article::kDubbingFailedText));
        QCOMPARE(env.server.count(QStringLiteral("/shadowing/saveUserReadShadowing")), 0);
    }

    void theButtonCreatesAndOpensTheWork()
    {
        ArticleEnv env;
        QTemporaryDir dir;
        media::MediaDirectories::overrideForTesting(dir.filePath(QStringLiteral("documents")), dir.filePath(QStringLiteral("cache")));
        FakeUploads uploads;
        env.server.route(QStringLiteral("/shadowing/saveUserReadShadowing"), FakeReply::envelope(std::nullopt));
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(2))));
        env.navigator->addPage(core::getPage<browse::DubbingDetailRoute>());
        env.resize(QSize(834, 556));
        env.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(env.window.get()));
        article::ArticleReadTabController screen(42, std::nullopt, std::nullopt);
        auto detail = model::sw_book_read_detail::SwBookReadDetail::fromJson(articletest::listenDetail(2));
        auto *view = new article::ArticleListenFollowAndRead(detail, &screen, env.navigator->topRoute()->widget());
        view->resize(834, 500);
        view->show();
        // A reference to the controller's own list, so records added here are seen by the next
        // creation without a further call.
        auto &records = view->controller()->records();
        // Not every sentence recorded: refused without a dialog.
        records.push_back(take(500, QStringLiteral("80")));
        QVERIFY(testsupport::waitForSettled(view->createDubbingWorks()));
        QVERIFY(env.toasts.contains(article::kNeedAllSentencesText));
        QVERIFY(!article::DubbingGenerationDialog::isOpen());
        // Now both sentences of the article have a record, and the same call that was refused goes
        // ahead.
        records.push_back(take(501, QStringLiteral("90")));
        for (const auto &r : records)
            writeTake(*r.localPath);
        uploads.holdNext = true;
        // The future is kept and waited for later, since the run is held at its first upload and
        // the dialog must be checked in the meantime.
        auto creation = view->createDubbingWorks();
        QTRY_VERIFY(article::DubbingGenerationDialog::isOpen());
        QTest::qWait(100);
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_dubbing_progress")).isEmpty());
        testsupport::checkLayout(article::DubbingGenerationDialog::current());
        auto *bar = article::DubbingGenerationDialog::current()->progressBar();
        QCOMPARE(bar->accessibleName(), QStringLiteral("录音上传进度"));
        // The first upload is still held, so the bar must read 0 of 2, for screen readers as well.
        QCOMPARE(bar->accessibleDescription(), QStringLiteral("已上传0条，共2条"));
        // A second press while it runs does nothing.
        view->createDubbingWorks();
        // Frees the first recording. The second takes the default address, as no answers were
        // scripted, and the dialog turns to its success view.
        uploads.held->resolve(QStringLiteral("https://oss.test/a.wav"));
        QTRY_VERIFY(article::DubbingGenerationDialog::current() && article::DubbingGenerationDialog::current()->showsSuccess());
        // One sync in all shows that the second press did not start another run beside the first.
        QCOMPARE(uploads.syncs, 1);
        QTest::qWait(100);
        QVERIFY(!testsupport::saveSnapshot(env.window.get(), QStringLiteral("article_dubbing_success")).isEmpty());
        testsupport::checkLayout(article::DubbingGenerationDialog::current());
        // Escape leaves the dialog open.
        QTest::keyClick(article::DubbingGenerationDialog::current(), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(article::DubbingGenerationDialog::isOpen());
        static_cast<article::TapBox *>(article::DubbingGenerationDialog::current()->viewButton())->tap();
        QVERIFY(testsupport::waitForSettled(creation));
        QTRY_COMPARE(env.navigator->topRoute()->name(), browse::DubbingDetailRoute::kName);
        QCOMPARE(env.navigator->topRoute()->arguments().toMap(), (QVariantMap{{QStringLiteral("bookId"), 42}}));
        QVERIFY(!view->isCreating());
        // The view's parent belongs to env, which is destroyed after screen. Deleting the view
        // here keeps it from outliving the screen controller it was given.
        delete view;
    }

    // Loading and failing show the project's own state views; the error's reload asks again.
    void worksTabShowsTheStateViews()
    {
        ArticleEnv env;
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(2))).held());
        article::ArticleReadTabController screen(42, std::nullopt, std::nullopt);
        // A tab made active loads at once, so the held answer keeps it in the loading view until
        // the test releases it.
        article::ArticleDubbingWorksTab tab(&screen, true);
        QTRY_COMPARE(env.server.count(kLoadPath), 1);
        QVERIFY(qobject_cast<core::PageLoadingWidget *>(tab.body()));
        // The reply given here takes the place of the held one, so the waiting request ends in a
        // failure.
        QVERIFY(env.server.release(FakeReply::withStatus(500)));
        QTRY_VERIFY(qobject_cast<core::ErrorStateView *>(tab.body()));
        auto *error = qobject_cast<core::ErrorStateView *>(tab.body());
        QVERIFY(error->retryButton());
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(2))));
        // The error view can appear just before the failed load has fully ended. A click in that
        // gap would be dropped, and the second request would not come.
        QTRY_VERIFY(!tab.detailController()->loadRunning());
        error->retryButton()->click();
        QTRY_COMPARE(env.server.count(kLoadPath), 2);
        QTRY_VERIFY(qobject_cast<browse::DubbingDetailContent *>(tab.body()));
    }

    // The works mode inside the article screen: the work, its loading and its failure, on the
    // listen panel in both layouts and in the night style.
    void worksTabScreenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(834, 556);
        QTest::newRow("portrait") << QSize(375, 812);
    }

    void worksTabScreenshots()
    {
        QFETCH(QSize, size);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        ArticleEnv env;
        Json answer = work(recorded(8));
        // Sentence 1 gets long text in both languages, so the snapshots and layout checks also
        // cover lines that wrap, above all at the narrow portrait width.
        answer["senList"][1]["sentenceEn"] = "The internationalization of a village canal built by hand over ten long years.";
        answer["senList"][1]["sentenceCn"] = "太行山上的村民们用十年时间修成了一条人工天河，这就是红旗渠的故事。";
        env.server.route(kLoadPath, FakeReply::envelope(answer).held());
        auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 1}}, size);
        QVERIFY(view);
        QTRY_VERIFY(view->findChild<article::ArticleListenPage *>());
        auto *page = view->findChild<article::ArticleListenPage *>();
        // Page 2 of the listen modes holds the works tab. Its load starts only on the way there,
        // which the request count after this line confirms.
        page->modePager()->animateTo(2);
        QTRY_COMPARE(env.server.count(kLoadPath), 1);
        QTRY_VERIFY(view->findChild<core::PageLoadingWidget *>());
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_works_loading_") + layout).isEmpty());
        QVERIFY(env.server.release());
        QTRY_VERIFY(view->findChild<browse::DubbingDetailContent *>());
        QTest::qWait(100);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_works_") + layout).isEmpty());
        view->controller()->updatePageStyle(article::PageStyleEnum::night);
        QTest::qWait(50);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_works_night_") + layout).isEmpty());
        auto *tab = view->findChild<article::ArticleDubbingWorksTab *>();
        QVERIFY(tab);
        env.server.route(kLoadPath, FakeReply::withStatus(500));
        QTRY_VERIFY(!tab->detailController()->loadRunning());
        // The reload is started on the tab's own controller, so the error view is seen in the
        // night style set above.
        tab->detailController()->safeLoadData();
        QTRY_VERIFY(qobject_cast<core::ErrorStateView *>(tab->body()));
        QTest::qWait(50);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_works_error_") + layout).isEmpty());
    }

    // The tab loads when it becomes active and not before, and again on each return, so a work
    // made in the meantime shows up. Repeating the active state or leaving the tab asks nothing.
    void worksTabReloadsOnReturn()
    {
        ArticleEnv env;
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(2))));
        article::ArticleReadTabController screen(42, std::nullopt, std::nullopt);
        article::ArticleDubbingWorksTab tab(&screen, false);
        QTest::qWait(30);
        QCOMPARE(env.server.count(kLoadPath), 0);
        tab.setActive(true);
        QTRY_COMPARE(env.server.count(kLoadPath), 1);
        QTRY_VERIFY(qobject_cast<browse::DubbingDetailContent *>(tab.body()));
        tab.setActive(true);
        tab.setActive(false);
        QTest::qWait(30);
        QCOMPARE(env.server.count(kLoadPath), 1);
        env.server.route(kLoadPath, FakeReply::envelope(work(recorded(3))));
        tab.setActive(true);
        QTRY_COMPARE(env.server.count(kLoadPath), 2);
        // While the reload runs the body is the loading view, not the content.
        const auto shownCards = [&tab]() {
            // Gives -1 while another view is the body, so the poll below cannot mistake a loading
            // tab for a work with no cards.
            auto *content = qobject_cast<browse::DubbingDetailContent *>(tab.body());
            return content ? int(content->cards().size()) : -1;
        };
        QTRY_COMPARE(shownCards(), 3);
        // The screen's pause reaches the work's playback.
        tab.detailController()->playOrPause();
        // Checked without waiting: the playing state is set within the call itself, before the
        // sound has to start.
        QVERIFY(tab.detailController()->isPlaying());
        // The screen controller reaches the works tab through the pointer handed over when the tab
        // was made, so one call silences it along with the rest.
        QVERIFY(testsupport::waitForSettled(screen.pauseAllTabAudios()));
        QVERIFY(!tab.detailController()->isPlaying());
        // No work yet.
        env.server.route(kLoadPath, FakeReply::envelope(std::nullopt, 1, std::nullopt, QStringLiteral("未获取到跟读信息")));
        tab.setActive(false);
        tab.setActive(true);
        // The two sentences of setActive count as a return, so the tab loads again and the earlier
        // three cards give way to the empty view.
        QTRY_VERIFY(qobject_cast<core::PageEmptyWidget *>(tab.body()));
    }
};

QTEST_MAIN(ArticleDubbingTest)
#include "tst_article_dubbing.moc"
