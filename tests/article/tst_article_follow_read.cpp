/*
 * Drives the follow-read controller through recording, scoring, retakes, deletion and playback,
 * with a stand-alone recorder, scoring server and audio channel that the tests control. One
 * FollowReadWorld lives for the whole run, and init() empties its rows and recordings before each
 * test. A test then sets up an ArticleEnv, starts a controller and checks a take in three places
 * that must agree: the record in memory, the file on disk and the database row. Saving and scoring
 * finish later on the event loop, so expected changes are polled for, and several checks that
 * nothing happened come after a short wait.
 */
#include "ListenTestSupport.h"

#include "common/audio/AudioChannelProtocol.h"
#include "page/article/article_read_tab/ArticleReadTabController.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"
#include "page/article/article_read_tab/article_listen/FollowReadController.h"

using articletest::ArticleEnv;
using articletest::FollowReadWorld;
using articletest::Json;
using article::ArticleListenFollowAndReadController;
using testsupport::FakeReply;
namespace pp = media::protocol::player;

namespace {

// Goes through fromJson, so the controller gets a model parsed from JSON and not one filled in by
// hand. The tests see id 500 for the sentence at index 0.
model::sw_book_read_detail::SwBookReadDetail detail(int n = 4)
{
    return model::sw_book_read_detail::SwBookReadDetail::fromJson(articletest::listenDetail(n));
}

} // namespace

class ArticleFollowReadTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests from initTestCase() to cleanupTestCase(); whatever a test changes here,
    // such as the microphone permission or the scoring answer, stays until init() sets it back.
    std::unique_ptr<FollowReadWorld> m_world;

    // A follow-read controller of the test article, started as its view starts it.
    std::unique_ptr<ArticleListenFollowAndReadController> started(int sentences = 4)
    {
        auto c = std::make_unique<ArticleListenFollowAndReadController>(detail(sentences));
        // onReady() has to settle before a test looks at records or starts a take; the short wait
        // after it lets work queued on the event loop run. The caller owns the controller and
        // calls onClose() when done.
        testsupport::waitForSettled(c->onReady());
        QTest::qWait(5);
        return c;
    }

    // One take of the current sentence: start, the recorder's file, stop, and its scoring.
    bool record(ArticleListenFollowAndReadController &c, const QByteArray &bytes = QByteArray(300, 'a'))
    {
        // A refused start settles just like a good one, so the settled future alone proves nothing
        // and isRecording() is checked too.
        if (!testsupport::waitForSettled(c.startRecord()) || !c.isRecording())
            return false;
        // Plays the recorder's part: the file has to be there before stopRecorder() runs, since
        // stopping turns it into the learner's take.
        FollowReadWorld::writeTemp(m_world->api->learner, c.currentSentence()->sentenceId.value_or(0), bytes);
        testsupport::waitForSettled(c.stopRecorder());
        // The wait does not promise a score. True means only that the recording began and ended,
        // so callers poll recordOf() for the result.
        QTest::qWait(20);
        return !c.isRecording();
    }

private slots:
    void initTestCase() { m_world = std::make_unique<FollowReadWorld>(); }
    void cleanupTestCase() { m_world.reset(); }
    void init()
    {
        // Rows and files go together. A controller loads what an earlier one stored, so leftovers
        // of either kind would show up as a take the test never made.
        testsupport::waitForSettled(media::SqlUtils::instance().deleteRows(QStringLiteral("DELETE FROM article_read_sentences")));
        QDir(media::MediaDirectories::recordings()).removeRecursively();
        m_world->login(QStringLiteral("learner-a"));
        // aFailedStartKeepsTheEarlierTake() turns this off and does not turn it back on.
        m_world->recorder->permission = true;
        // The answer a test gets unless it sets its own: 85 for the sentence, followed by scores
        // for single words. Checks for "85" rest on this line.
        m_world->scoreWith(85, {{"Sentence", 90}, {"zero", 70}, {"of", 50}});
        // Tests compare the number of scoring requests with exact values such as 0, 1 or 2, so
        // counting has to begin at zero.
        m_world->scoring.clearRequests();
    }

    void recordingKeepsOneRowPerLearnerAndSentence()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto c = started();
        QCOMPARE(c->currentIndex(), 0);
        QVERIFY(record(*c, "first take"));
        // One row, keeping only the take's bare name; scored once.
        QTRY_VERIFY(c->recordOf(500) && c->recordOf(500)->result);
        QCOMPARE(c->recordOf(500)->result->score, QStringLiteral("85"));
        QCOMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 1);
        // The row is written in the background and can lag behind the record in memory, so its
        // count is polled.
        QTRY_COMPARE(m_world->rows(QStringLiteral("learner-a")).size(), 1);
        auto rows = m_world->rows(QStringLiteral("learner-a"));
        const QString name = FollowReadWorld::takeName(QStringLiteral("learner-a"), 500);
        QCOMPARE(rows[0].value(QStringLiteral("local_path")).toString(), name);
        // The file name must not give away the learner's id, although each learner has files of
        // their own.
        QVERIFY(!name.contains(QStringLiteral("learner-a")));
        // The score reaches memory first and the row later. Waiting here keeps the first take's
        // save from running into the retake below.
        QTRY_VERIFY(!m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).isNull());

        // A retake replaces the take and its score; still one row.
        m_world->scoreWith(60, {{"Sentence", 60}});
        // Done step by step instead of through record(), to look at the state between start and
        // stop.
        QVERIFY(testsupport::waitForSettled(c->startRecord()));
        FollowReadWorld::writeTemp(QStringLiteral("learner-a"), 500, "second take");
        // Until it stops well, the old take and its score stand.
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-a"), 500).endsWith("first take"));
        QCOMPARE(c->recordOf(500)->result->score, QStringLiteral("85"));
        testsupport::waitForSettled(c->stopRecorder());
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-a"), 500).endsWith("second take"));
        // The old result may already be gone while the new one is on its way, so an empty string
        // stands in for it until "60" arrives.
        QTRY_COMPARE(c->recordOf(500)->result ? c->recordOf(500)->result->score : QString(), QStringLiteral("60"));
        QTRY_COMPARE(m_world->rows(QStringLiteral("learner-a")).size(), 1);
        // The stored result is text that keeps the score as a quoted string, hence the quotes in
        // the search.
        QTRY_VERIFY(m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).toString().contains(
            QStringLiteral("\"60\"")));
        c->onClose();

        // After a restart the card shows its score again.
        auto again = started();
        // This controller records nothing itself, so the take it shows can only come from what the
        // first one left in storage.
        QTRY_VERIFY(again->recordOf(500) && again->recordOf(500)->result);
        QCOMPARE(again->recordOf(500)->result->score, QStringLiteral("60"));
        again->onClose();
    }

    // Both learners record the same sentence, id 500. Rows and files must therefore be told apart
    // by learner as well as by sentence, or the second take would overwrite the first.
    void twoLearnersKeepTheirOwnTakes()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto a = started();
        QVERIFY(record(*a, "voice of a"));
        QTRY_VERIFY(a->recordOf(500) && a->recordOf(500)->result);
        // Closed before the login changes, so that no work of the first learner's controller runs
        // on under the second.
        a->onClose();

        m_world->login(QStringLiteral("learner-b"));
        auto b = started();
        // Gives a wrongly loaded record of learner-a time to appear before the check that there is
        // none.
        QTest::qWait(50);
        QVERIFY(!b->recordOf(500));
        QVERIFY(record(*b, "voice of b"));
        QTRY_VERIFY(b->recordOf(500) && b->recordOf(500)->result);
        QCOMPARE(m_world->rows(QStringLiteral("learner-a")).size(), 1);
        QCOMPARE(m_world->rows(QStringLiteral("learner-b")).size(), 1);
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-a"), 500).endsWith("voice of a"));
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-b"), 500).endsWith("voice of b"));
        b->onClose();
    }

    void aFailedStartKeepsTheEarlierTake()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto c = started();
        QVERIFY(record(*c, "kept take"));
        QTRY_VERIFY(c->recordOf(500) && c->recordOf(500)->result);
        // Taken away only after a good take exists, so the next start fails with something to
        // lose: its file, its score in memory and its stored result are all checked below.
        m_world->recorder->permission = false;
        QVERIFY(testsupport::waitForSettled(c->startRecord()));
        QTRY_VERIFY(!c->isRecording());
        QVERIFY(env.toasts.contains(article::kRecordFailedText));
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-a"), 500).endsWith("kept take"));
        QCOMPARE(c->recordOf(500)->result->score, QStringLiteral("85"));
        QVERIFY(!m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).isNull());
        c->onClose();
    }

    void aScoringFailureIsNeverAScore()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        // The 500 here is an HTTP status and has nothing to do with sentence id 500.
        m_world->scoring.route(media::OtherHttp::kSentencePath, FakeReply::withStatus(500));
        auto c = started();
        QVERIFY(record(*c));
        QTRY_COMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 1);
        // The request has been counted but its failure may still be on the way; the wait lets it
        // arrive before the result is checked.
        QTest::qWait(50);
        // The take itself survives the failure. A record without a result is how an unscored take
        // looks, and its row holds null in the result column.
        QVERIFY(c->recordOf(500));
        QVERIFY(!c->recordOf(500)->result);
        QVERIFY(m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).isNull());
        // The next tap on the card scores the take again.
        m_world->scoreWith(77, {{"Sentence", 77}});
        c->tapSentence(0, nullptr);
        QTRY_COMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 2);
        QTRY_VERIFY(c->recordOf(500)->result);
        QCOMPARE(c->recordOf(500)->result->score, QStringLiteral("77"));
        // A sentence scored word by word is not sent again.
        c->tapSentence(0, nullptr);
        // Leaves time for an unwanted third request to show up before the count is compared.
        QTest::qWait(80);
        QCOMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 2);
        c->onClose();
    }

    // Tapping another card during a recording does three things at once: it shows the busy text,
    // moves the current sentence and stops the take. The take is kept but not sent for scoring.
    void aTakeStoppedByAnotherCardWaitsUnscored()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto c = started();
        QVERIFY(testsupport::waitForSettled(c->startRecord()));
        FollowReadWorld::writeTemp(QStringLiteral("learner-a"), 500);
        // Model voice and own voice are refused while recording.
        testsupport::waitForSettled(c->playSound());
        QVERIFY(env.toasts.contains(article::kRecordingBusyText));
        // Cleared so that the next busy text can only come from the tap and not from playSound().
        env.toasts.clear();
        c->tapSentence(1, nullptr);
        QVERIFY(env.toasts.contains(article::kRecordingBusyText));
        QCOMPARE(c->currentIndex(), 1);
        QTRY_VERIFY(!c->isRecording());
        QTRY_VERIFY(c->recordOf(500));
        // A scoring request would start after the stop, so the zero count below means something
        // only after a pause.
        QTest::qWait(80);
        QVERIFY(!c->recordOf(500)->result);
        QCOMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 0);
        // Its card's next tap scores it.
        c->tapSentence(0, nullptr);
        QTRY_VERIFY(c->recordOf(500)->result);
        c->onClose();
    }

    // Own voice is tried before a take, with a take and after its deletion; the first and last try
    // must give the same text.
    void deleteAndOwnVoice()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto c = started();
        testsupport::waitForSettled(c->playSound());
        QVERIFY(env.toasts.contains(article::kNoOwnVoiceText));
        QVERIFY(record(*c));
        QTRY_VERIFY(c->recordOf(500) && c->recordOf(500)->result);
        const QString ownPlayer = QString(); // the learner's player is the first one the controller made
        // Without this the text from the first try would make the next check fail.
        env.toasts.clear();
        testsupport::waitForSettled(c->playSound());
        QVERIFY(!env.toasts.contains(article::kNoOwnVoiceText));
        QTRY_VERIFY(env.audio.sources().contains(FollowReadWorld::takePath(QStringLiteral("learner-a"), 500)));

        // Deleting has to clear all three places: the record in memory, the file and the row. The
        // row may go a little later and is polled for.
        QVERIFY(testsupport::waitForSettled(c->deleteScoreResult(500)));
        QVERIFY(!c->recordOf(500));
        QVERIFY(!QFile::exists(FollowReadWorld::takePath(QStringLiteral("learner-a"), 500)));
        QTRY_COMPARE(m_world->rows(QStringLiteral("learner-a")).size(), 0);
        testsupport::waitForSettled(c->playSound());
        QVERIFY(env.toasts.contains(article::kNoOwnVoiceText));
        Q_UNUSED(ownPlayer);
        c->onClose();
    }

    void recordingNeedsALearner()
    {
        ArticleEnv env;
        // Only the page's login state changes; init() has still logged learner-a in to the shared
        // world.
        env.loggedIn = false;
        auto c = started();
        QWidget context;
        // The recorder is shared by the tests, so its earlier starts are taken as a baseline
        // instead of expecting zero.
        const int starts = m_world->recorder->count(QStringLiteral("start"));
        QVERIFY(testsupport::waitForSettled(c->handlePermissionToRecord(&context)));
        QTest::qWait(30);
        QVERIFY(!c->isRecording());
        QCOMPARE(m_world->recorder->count(QStringLiteral("start")), starts);
        c->onClose();
    }

    // The bands are below 40, from 40 to below 80, and from 80 up. The 79.9 row shows that a score
    // is not rounded up into the next band, and text that is no number falls into band 0.
    void badges_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("band");
        QTest::newRow("39") << QStringLiteral("39") << 0;
        QTest::newRow("40") << QStringLiteral("40") << 1;
        QTest::newRow("79") << QStringLiteral("79") << 1;
        QTest::newRow("80") << QStringLiteral("80") << 2;
        QTest::newRow("79.9") << QStringLiteral("79.9") << 1;
        QTest::newRow("not a number") << QStringLiteral("--") << 0;
    }

    void badges()
    {
        QFETCH(QString, score);
        QFETCH(int, band);
        QCOMPARE(article::scoreBand(score), band);
        // The band is also the number in the image name: "79" gives band 1 and so
        // follow_score1.png.
        QCOMPARE(article::scoreBadgeAsset(score), QStringLiteral("assets/images/article/follow_score%1.png").arg(band));
    }

    // Sentences start 4000 ms apart, so sentence 1 runs from 4000 to 8000. The stop is driven by
    // reported positions: 7990 plays on, and 8000, the next sentence's start, stops.
    void modelVoiceStopsAtTheNextSentence()
    {
        ArticleEnv env;
        auto c = std::make_unique<ArticleListenFollowAndReadController>(detail(3));
        testsupport::waitForSettled(c->onReady());
        // The controller sets its source from the event loop, so the player's id can be looked up
        // only once the source has arrived.
        QTRY_VERIFY(!articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/article/book.mp3")).isEmpty());
        const QString standard = articletest::playerWithSource(env.audio, QStringLiteral("https://cdn.test/article/book.mp3"));
        c->setCurrentSentence(1);
        QCOMPARE(c->currentStartMillisecond(), 4000);
        QCOMPARE(c->nextStartMillisecond(), std::optional<qint64>(8000));
        testsupport::waitForSettled(c->playStandardVoice());
        QVERIFY(c->isStandardPlaying());
        QCOMPARE(env.audio.last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 4000);
        env.audio.sendPosition(standard, 7990);
        QTest::qWait(30);
        QVERIFY(c->isStandardPlaying());
        env.audio.sendPosition(standard, 8000);
        QTRY_VERIFY(!c->isStandardPlaying());

        // The last sentence, its length unknown, plays to the end; the completion stops it.
        c->setCurrentSentence(2);
        // With no next start there is no position to stop at, so even 60000 ms leaves the voice
        // playing.
        QCOMPARE(c->nextStartMillisecond(), std::nullopt);
        testsupport::waitForSettled(c->playStandardVoice());
        env.audio.sendPosition(standard, 60000);
        QTest::qWait(30);
        QVERIFY(c->isStandardPlaying());
        env.audio.sendCompleted(standard);
        QTRY_VERIFY(!c->isStandardPlaying());
        c->onClose();
    }

    void closingMidTakeKeepsTheEarlierTake()
    {
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        auto c = started();
        QVERIFY(record(*c, "earlier"));
        QTRY_VERIFY(c->recordOf(500) && c->recordOf(500)->result);
        // Waits until the first result is stored; otherwise the final check could not tell a lost
        // result from one that was still being saved.
        QTRY_VERIFY(!m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).isNull());
        QVERIFY(testsupport::waitForSettled(c->startRecord()));
        FollowReadWorld::writeTemp(QStringLiteral("learner-a"), 500, "unfinished");
        c->onClose();
        // Destroyed right after closing, while the stop may still be under way, so nothing left on
        // the event loop may depend on the controller.
        c.reset();
        QTest::qWait(50);
        QVERIFY(FollowReadWorld::readTake(QStringLiteral("learner-a"), 500).endsWith("earlier"));
        // The unfinished recording sits next to the take under the same name with ".part" added,
        // and closing has to remove it.
        QVERIFY(!QFile::exists(FollowReadWorld::takePath(QStringLiteral("learner-a"), 500) + QStringLiteral(".part")));
        QVERIFY(!m_world->rows(QStringLiteral("learner-a"))[0].value(QStringLiteral("result")).isNull());
        // The one request belongs to the earlier take; the unfinished one must not be scored.
        QCOMPARE(m_world->scoring.count(media::OtherHttp::kSentencePath), 1);
    }

    // Both screens show article 42, so controllers looked up by article id would be shared.
    // Deleting one view must leave the other's controller in place.
    void stackedScreensNeverShareControllers()
    {
        ArticleEnv env;
        article::ArticleReadTabController first(42, std::nullopt, std::nullopt);
        article::ArticleReadTabController second(42, std::nullopt, std::nullopt);
        auto *a = new article::ArticleListenFollowAndRead(detail(), &first);
        auto *b = new article::ArticleListenFollowAndRead(detail(), &second);
        QVERIFY(a->controller() && b->controller());
        QVERIFY(a->controller() != b->controller());
        QVERIFY(a->dubbingController() != b->dubbingController());
        delete a;
        QVERIFY(b->controller());
        delete b;
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("landscape") << QSize(834, 556);
        QTest::newRow("portrait") << QSize(375, 812);
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        ArticleEnv env;
        m_world->login(QStringLiteral("learner-a"));
        env.server.route(articletest::kDetailPath, FakeReply::envelope(articletest::listenDetail(5)));
        // Tab index 1 is the listening tab, and mode 1 on its page is follow-read.
        auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 1}}, size);
        QVERIFY(view);
        auto *page = env.window->findChild<article::ArticleListenPage *>();
        QVERIFY(page);
        page->selectMode(1);
        QTRY_VERIFY(page->followRead() && page->followRead()->controller()->isReady());
        auto *c = page->followRead()->controller();
        // Sentence 0 scored; sentence 1 waiting for its score; sentence 2 current.
        QVERIFY(record(*c));
        QTRY_VERIFY(c->recordOf(500) && c->recordOf(500)->result);
        // From here scoring fails, which leaves the take of sentence 1 recorded but without a
        // result for the pictures.
        m_world->scoring.route(media::OtherHttp::kSentencePath, FakeReply::withStatus(500));
        c->setCurrentSentence(1);
        QVERIFY(record(*c));
        // The first picture is taken with the scored sentence as the current one, the second with
        // the sentence that waits for its score.
        c->setCurrentSentence(0);
        QTest::qWait(200);
        const QString layout = size.width() > size.height() ? QStringLiteral("landscape") : QStringLiteral("portrait");
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_follow_read_") + layout).isEmpty());
        c->setCurrentSentence(1);
        QTest::qWait(100);
        QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_follow_read_waiting_") + layout).isEmpty());
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output has to
// be included below for the program to link.
QTEST_MAIN(ArticleFollowReadTest)
#include "tst_article_follow_read.moc"
