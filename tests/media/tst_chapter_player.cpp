/*
 * Runs the chapter player controller against a fake audio host and checks what it does when media
 * ends, stops, seeks or reports new values. Each test loads a chapter through load(), plays it,
 * then sends host events by player id. It then reads back the controller's state, the calls the
 * host received, and the fetches and toasts recorded by callbacks that init() installs. Events and
 * futures are delivered through the event loop, so checks follow a short wait or a retrying macro.
 * The play mode, the reload signal and any changed host answer are set before load(), because
 * loading already uses the host.
 */
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/service/MediaFeedback.h"
#include "common/audio/TxVodPlayerGetController.h"
#include "core/base/ControllerRegistry.h"
#include "core/channel/ServiceRegistry.h"

#include <QTest>

using namespace std::chrono_literals;
using media::MediaPlayerState;
using media::PlayMode;
using media::PlayTypeEnum;
using media::TxVodPlayerGetController;
using testsupport::waitForSettled;
namespace pp = media::protocol::player;
namespace book_model = model::book_detail_data;
namespace chapter_model = model::catalogue_detail_data;

// Both enums travel through the QVariant-based cells of the test tables, so they need to be known
// to Qt's meta-type system for addColumn and QFETCH.
Q_DECLARE_METATYPE(media::PlayMode)
Q_DECLARE_METATYPE(media::PlayTypeEnum)

namespace {

constexpr std::int64_t kBookId = 7;
// The sentence table depends on this length: the last sentence turns back at 8000 - 800 = 7200 ms,
// so a change here must also change those rows.
constexpr qint64 kChapterMs = 8000;

// Ids are kept apart from indexes: index 3 becomes id 103, so an index passed where an id belongs
// shows up in the comparisons.
std::int64_t catalogueIdAt(int index) { return 100 + index; }
QString mediaUrlOf(std::int64_t catalogueId) { return QStringLiteral("http://127.0.0.1/chapter/%1.mp3").arg(catalogueId); }

// With 0 chapters the list is present but empty, which is the case the "random without chapters"
// row needs.
book_model::BookDetailData bookWith(int chapters)
{
    book_model::BookDetailData book;
    book.bookId = kBookId;
    book.catalogueDtoList.emplace();
    for (int i = 0; i < chapters; ++i) {
        book_model::CatalogueDtoList entry;
        entry.catalogueId = catalogueIdAt(i);
        entry.catalogueName = QStringLiteral("第%1章").arg(i + 1);
        book.catalogueDtoList->push_back(entry);
    }
    return book;
}

// Sentences start at 0, 2 s and 5 s of an 8 s chapter.
chapter_model::CatalogueDetailData chapterAt(std::int64_t catalogueId)
{
    chapter_model::CatalogueDetailData chapter;
    chapter.catalogueId = catalogueId;
    chapter.catalogueName = QStringLiteral("Chapter %1").arg(catalogueId);
    chapter.mediaUrl = mediaUrlOf(catalogueId);
    chapter.mediaType = 1;
    chapter.sentenceDtoList.emplace();
    // The last start has no successor, so the end of that sentence can only come from the
    // chapter's duration.
    for (qint64 start : {0, 2000, 5000}) {
        chapter_model::SentenceDtoList sentence;
        sentence.startMillisecond = start;
        chapter.sentenceDtoList->push_back(sentence);
    }
    return chapter;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, and again for each data row, all
// on this one object.
class ChapterPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endOfMediaFollowsThePlayMode_data();
    void endOfMediaFollowsThePlayMode();
    void everyChapterEndAsksTheOpenPageAgain();
    void zeroDurationIsNeverTheEnd();
    void sentenceCycleJumpsBackBeforeTheNextSentence_data();
    void sentenceCycleJumpsBackBeforeTheNextSentence();
    void miniPlayerFlagFollowsPlayAndStop();
    void removeInfoKeepsTheMediaPlayable();
    void publishesBufferingAndAspectRatio();
    void positionListenersCanBeAddedAndRemoved();
    void seekSurvivesALaterStateChange();

private:
    void load(int index, int chapters);
    void playToTheEnd();
    // Follows the most recently created player. A test that expects a new player has to save the
    // old id first.
    QString playerId() const { return m_host->lastPlayerId(); }

    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_host;
    // Not deleted here: the controller is put into the controller registry, and cleanup() resets
    // that registry.
    TxVodPlayerGetController *m_player = nullptr;
    // Pairs of book id and catalogue id, one for each call of the chapter fetcher, in call order.
    QList<std::pair<std::int64_t, std::int64_t>> m_fetched;
    QStringList m_toasts;
    // The index that the random picker returns, so random mode gives a predictable chapter.
    int m_randomPick = 0;
};

void ChapterPlayerTest::init()
{
    // Comes before the new host is built, so the reset cannot undo what the host sets up.
    core::channel::ServiceRegistry::instance().reset();
    m_host = std::make_unique<testsupport::FakeAudioPlayerHost>();
    // The duration matches kChapterMs. The size of 0 x 0 stands for audio without a picture and
    // leads to the default aspect ratio tested further down.
    m_host->answer(pp::kPrepare, QVariantMap{{pp::kDurationMs, kChapterMs}, {pp::kWidth, 0}, {pp::kHeight, 0}});
    // Installed the way start-up installs the server's chapter request: before the player exists.
    TxVodPlayerGetController::setDefaultChapterFetcher([this](std::int64_t bookId, std::int64_t catalogueId) {
        m_fetched.append({bookId, catalogueId});
        // The future is already resolved when returned, so a fetch needs no network and its result
        // is built from the requested id.
        return core::Future<chapter_model::CatalogueDetailData>::resolved(chapterAt(catalogueId));
    });
    m_player = core::ControllerRegistry::instance().put(new TxVodPlayerGetController, {}, true);
    m_player->setRandomPicker([this](int bound) {
        // A row's pick has to be below the bound the controller passes in. The assertion only acts
        // in builds where Q_ASSERT is enabled.
        Q_ASSERT(m_randomPick < bound);
        return m_randomPick;
    });
    // The test object is reused, so entries left by the previous row would otherwise be counted in
    // this one.
    m_fetched.clear();
    m_toasts.clear();
    // Collects toast texts in a list, so a test can compare exactly which messages were shown.
    media::MediaFeedback::install([this](const QString &text) { m_toasts.append(text); }, {});
}

// Order matters: the registry is reset while the host still exists, the wait lets queued work run,
// and only then is the host destroyed.
void ChapterPlayerTest::cleanup()
{
    core::ControllerRegistry::instance().reset();
    // Replaces the callback that captured this object, so no later toast is recorded for a
    // finished test.
    media::MediaFeedback::install({}, {});
    QTest::qWait(10);
    m_host.reset();
}

// Hands over the chapter data directly, so loading this way adds nothing to m_fetched. A failed
// check returns from this helper only; the calling test goes on, though it is already marked as
// failed.
void ChapterPlayerTest::load(int index, int chapters)
{
    const auto id = catalogueIdAt(index);
    QVERIFY(waitForSettled(m_player->initPlayer(mediaUrlOf(id), QStringLiteral("Chapter"), 1, id, kBookId,
                                                bookWith(chapters), chapterAt(id))));
    // An empty book has no chapter to point at, so the index is expected to be 0 whatever was
    // asked for.
    QCOMPARE(m_player->currentIndex(), chapters == 0 ? 0 : index);
}

// Reports playing, the 8000 ms duration, a position of 7960 ms and then the end. The playing
// report has to come first: a repeated end is ignored until something has played again, so a
// second call would otherwise have no effect.
void ChapterPlayerTest::playToTheEnd()
{
    m_host->sendState(playerId(), pp::kStatePlaying);
    m_host->sendDuration(playerId(), kChapterMs);
    m_host->sendPosition(playerId(), kChapterMs - 40);
    m_host->sendCompleted(playerId());
    QTest::qWait(30);
}

// Each row starts at one chapter, lets it end once, and states the resulting index and which of
// three reactions follows: the player loads a chapter itself, it signals the page, or it announces
// that all chapters are played. Rows with none of them expect no reaction.
void ChapterPlayerTest::endOfMediaFollowsThePlayMode_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<PlayTypeEnum>("playType");
    QTest::addColumn<bool>("pageOpen");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("start");
    // Only matters in random mode; the other rows leave it at 0.
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<bool>("loadsItself"); // fetches and plays the chapter without the page
    QTest::addColumn<bool>("signalsPage");
    QTest::addColumn<bool>("allPlayed");

    const auto D = PlayTypeEnum::Default;
    // Single cycle does not involve the page even when one is open: the index stays 1 and the
    // player fetches chapter 101 again.
    QTest::newRow("single cycle reloads the chapter itself") << PlayMode::SingleCycle << D << true << 4 << 1 << 0 << 1 << true << false << false;
    QTest::newRow("sequence asks the open page") << PlayMode::Sequence << D << true << 6 << 3 << 0 << 4 << false << true << false;
    QTest::newRow("sequence without a page loads the next") << PlayMode::Sequence << D << false << 4 << 1 << 0 << 2 << true << false << false;
    // Picking 1 while at 1 is a valid result: the index does not change, yet the chapter is
    // fetched and started afresh.
    QTest::newRow("random may pick the current chapter") << PlayMode::Random << D << false << 4 << 1 << 1 << 1 << true << false << false;
    QTest::newRow("random asks the open page") << PlayMode::Random << D << true << 4 << 0 << 3 << 3 << false << true << false;
    // The last chapter (index 3 of 4) overrides the mode in this and the next two rows: nothing
    // repeats or is picked at random, the index stays and the toast appears.
    QTest::newRow("last chapter ends single cycle") << PlayMode::SingleCycle << D << false << 4 << 3 << 0 << 3 << false << false << true;
    QTest::newRow("last chapter ends sequence") << PlayMode::Sequence << D << true << 4 << 3 << 0 << 3 << false << false << true;
    QTest::newRow("last chapter ends random") << PlayMode::Random << D << false << 4 << 3 << 0 << 3 << false << false << true;
    QTest::newRow("sentence cycle does nothing at the end") << PlayMode::SentenceCycle << D << false << 4 << 1 << 0 << 1 << false << false << false;
    QTest::newRow("practice playback does nothing at the end") << PlayMode::Sequence << PlayTypeEnum::Function << false << 4 << 1 << 0 << 1 << false << false << false;
    // There is nothing to choose from here. Asking the picker with a bound of 0 would trip its
    // assertion, since 0 < 0 is false.
    QTest::newRow("random without chapters does nothing") << PlayMode::Random << D << false << 0 << 0 << 0 << 0 << false << false << false;
}

void ChapterPlayerTest::endOfMediaFollowsThePlayMode()
{
    QFETCH(PlayMode, mode);
    QFETCH(PlayTypeEnum, playType);
    QFETCH(bool, pageOpen);
    QFETCH(int, chapters);
    QFETCH(int, start);
    QFETCH(int, pick);
    QFETCH(int, expectedIndex);
    QFETCH(bool, loadsItself);
    QFETCH(bool, signalsPage);
    QFETCH(bool, allPlayed);

    // Zero means that a page is open and has not been asked yet; kNoReadPage makes the player load
    // chapters on its own.
    m_player->reloadSignal = pageOpen ? 0 : TxVodPlayerGetController::kNoReadPage;
    m_player->playMode = mode;
    m_randomPick = pick;
    load(start, chapters);
    // Saved now because playerId() switches to the new player once the next chapter is loaded.
    const QString firstPlayer = playerId();
    QVERIFY(waitForSettled(m_player->play(playType)));
    playToTheEnd();

    QCOMPARE(m_player->currentIndex(), expectedIndex);
    QCOMPARE(m_toasts, allPlayed ? QStringList{QStringLiteral("全部章节已播放完")} : QStringList{});
    // A positive value is the request to the page. Rows without a page expect false here, so
    // kNoReadPage must not be positive either.
    QCOMPARE(m_player->reloadSignal() > 0, signalsPage);
    if (loadsItself) {
        const auto id = catalogueIdAt(expectedIndex);
        // Compares the whole list, so a second fetch for the same end would fail as well as a
        // wrong id.
        QCOMPARE(m_fetched, (QList<std::pair<std::int64_t, std::int64_t>>{{kBookId, id}}));
        // Even a repeat of the same chapter gets a new player. Loading is asynchronous, hence the
        // retrying checks.
        QTRY_VERIFY(playerId() != firstPlayer);
        QTRY_COMPARE(m_host->count(pp::kPlay, playerId()), 1);
        QCOMPARE(m_host->sources(playerId()), QStringList{mediaUrlOf(id)});
        QCOMPARE(m_player->catalogueId(), std::optional<std::int64_t>(id));
        QVERIFY(m_player->showFloatingButton());
        // The old chapter's player is released once the new one has loaded.
        QTRY_COMPARE(m_host->count(pp::kRelease, firstPlayer), 1);
    } else {
        QVERIFY(m_fetched.isEmpty());
        QCOMPARE(playerId(), firstPlayer);
    }
}

void ChapterPlayerTest::everyChapterEndAsksTheOpenPageAgain()
{
    m_player->reloadSignal = 0;
    m_player->playMode = PlayMode::Sequence;
    load(3, 10);
    // Shared ownership keeps the list alive for the watcher, which is tied to the test object and
    // can outlast this function's locals.
    auto seen = std::make_shared<QList<int>>();
    m_player->reloadSignal.watch(this, [this, seen]() { seen->append(m_player->reloadSignal()); });
    QVERIFY(waitForSettled(m_player->play()));
    playToTheEnd();
    // The player moves the index from 3 to 4 itself, before the page has loaded anything.
    QCOMPARE(m_player->currentIndex(), 4);
    // The same end reported again, before anything plays, is handled once.
    m_host->sendCompleted(playerId());
    QTest::qWait(30);
    QCOMPARE(m_player->currentIndex(), 4);
    // The page loads chapter 4 into the player and it plays to its end too.
    playToTheEnd();
    QCOMPARE(m_player->currentIndex(), 5);
    QCOMPARE(seen->size(), 2);
    QVERIFY(seen->at(0) > 0 && seen->at(1) > 0);
    // The two requests need different values, so that the page can tell the second from the first.
    QVERIFY(seen->at(0) != seen->at(1));
    QVERIFY(m_fetched.isEmpty());
}

// With an unknown length of 0, a completion must not count as the chapter's end: it is published
// as paused, the index stays and no next chapter is fetched.
void ChapterPlayerTest::zeroDurationIsNeverTheEnd()
{
    // Replaces the answer from init(). It has to precede load(), which is when the player is
    // prepared.
    m_host->answer(pp::kPrepare, QVariantMap{{pp::kDurationMs, 0}});
    m_player->reloadSignal = TxVodPlayerGetController::kNoReadPage;
    m_player->playMode = PlayMode::Sequence;
    load(0, 4);
    auto states = std::make_shared<QList<MediaPlayerState>>();
    m_player->stateStream().listen(this, [states](MediaPlayerState s) { states->append(s); });
    m_host->sendCompleted(playerId());
    QTest::qWait(30);
    QCOMPARE(states->last(), MediaPlayerState::paused);
    QVERIFY(!states->contains(MediaPlayerState::stopped));
    QCOMPARE(m_player->currentIndex(), 0);
    QVERIFY(m_fetched.isEmpty());
}

// A sentence turns back 500 ms before the next one starts: 2000 - 500 = 1500 and 5000 - 500 =
// 4500, so 4600 jumps to 2000. The last one turns back at 7200 and jumps to 5000. The rows at 1499
// and 7199 fix the boundaries as inclusive.
void ChapterPlayerTest::sentenceCycleJumpsBackBeforeTheNextSentence_data()
{
    QTest::addColumn<PlayMode>("mode");
    QTest::addColumn<PlayTypeEnum>("playType");
    QTest::addColumn<qint64>("positionMs");
    QTest::addColumn<qint64>("seekMs"); // -1: no jump

    const auto cycle = PlayMode::SentenceCycle;
    const auto D = PlayTypeEnum::Default;
    QTest::newRow("first sentence, before its turning point") << cycle << D << qint64(1499) << qint64(-1);
    QTest::newRow("500 ms before the second sentence") << cycle << D << qint64(1500) << qint64(0);
    QTest::newRow("500 ms before the third sentence") << cycle << D << qint64(4600) << qint64(2000);
    QTest::newRow("last sentence, before 800 ms to the end") << cycle << D << qint64(7199) << qint64(-1);
    QTest::newRow("last sentence, 800 ms before the end") << cycle << D << qint64(7200) << qint64(5000);
    QTest::newRow("practice playback never jumps") << cycle << PlayTypeEnum::Function << qint64(1500) << qint64(-1);
    QTest::newRow("other modes never jump") << PlayMode::Sequence << D << qint64(1500) << qint64(-1);
}

void ChapterPlayerTest::sentenceCycleJumpsBackBeforeTheNextSentence()
{
    QFETCH(PlayMode, mode);
    QFETCH(PlayTypeEnum, playType);
    QFETCH(qint64, positionMs);
    QFETCH(qint64, seekMs);

    m_player->playMode = mode;
    load(0, 2);
    QVERIFY(waitForSettled(m_player->play(playType)));
    m_host->sendState(playerId(), pp::kStatePlaying);
    m_host->sendPosition(playerId(), positionMs);
    QTest::qWait(30);
    // Gathers every seek since the host was created, so the comparison also fails if loading or
    // playing causes one, or if a single position report causes two.
    QList<qint64> seeks;
    for (const auto &call : m_host->calls())
        if (call.method == pp::kSeek)
            seeks.append(call.arg(pp::kPositionMs).toLongLong());
    QCOMPARE(seeks, seekMs < 0 ? QList<qint64>{} : QList<qint64>{seekMs});
}

void ChapterPlayerTest::miniPlayerFlagFollowsPlayAndStop()
{
    load(0, 2);
    // Loading alone does not show the mini player; playing does.
    QVERIFY(!m_player->showFloatingButton());
    QVERIFY(waitForSettled(m_player->play()));
    QVERIFY(m_player->showFloatingButton());

    auto states = std::make_shared<QList<MediaPlayerState>>();
    m_player->stateStream().listen(this, [states](MediaPlayerState s) { states->append(s); });
    auto stopped = m_player->stop();
    QVERIFY(m_player->showFloatingButton()); // cleared one frame later
    QVERIFY(waitForSettled(stopped));
    QTRY_VERIFY(!m_player->showFloatingButton());
    QCOMPARE(m_player->duration(), 0ms);
    QCOMPARE(m_player->position(), 0ms);
    QCOMPARE(m_player->state(), MediaPlayerState::stopped);
    QTRY_COMPARE(states->last(), MediaPlayerState::stopped);
    // Stopping also rewinds the media on the host, not just the position the controller shows.
    QCOMPARE(m_host->last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 0);

    QVERIFY(waitForSettled(m_player->play()));
    QVERIFY(m_player->showFloatingButton());
    // Called without an argument it hides the button, and like stop() it does so later: the flag
    // is still true right after the call.
    m_player->setShowFloatingButton();
    QVERIFY(m_player->showFloatingButton());
    QTRY_VERIFY(!m_player->showFloatingButton());
}

void ChapterPlayerTest::removeInfoKeepsTheMediaPlayable()
{
    // Asked before anything is loaded, the answer is a normal false and not a failure.
    auto idle = m_player->isPlaying();
    QVERIFY(waitForSettled(idle));
    QCOMPARE(*idle.result(), false);

    load(1, 3);
    // Clears the descriptive data only. The source stays loaded in the host's player, so play()
    // below works without another load().
    m_player->removeInfo();
    QCOMPARE(m_player->title(), QString());
    QCOMPARE(m_player->url(), QString());
    QVERIFY(!m_player->catalogueId() && !m_player->bookId() && !m_player->bookDetail() && !m_player->catalogueDetail());
    QVERIFY(waitForSettled(m_player->play()));
    QCOMPARE(m_host->count(pp::kPlay, playerId()), 1);
    m_host->sendState(playerId(), pp::kStatePlaying);
    auto playing = m_player->isPlaying();
    QVERIFY(waitForSettled(playing));
    QCOMPARE(*playing.result(), true);
}

void ChapterPlayerTest::publishesBufferingAndAspectRatio()
{
    load(0, 1);
    // The 0 x 0 size from the prepare answer gives no usable ratio, so 16:9 is used.
    QCOMPARE(m_player->aspectRatio(), 16.0 / 9.0);
    m_host->sendSize(playerId(), 640, 480);
    QCOMPARE(m_player->aspectRatio(), 640.0 / 480.0);
    // A width of 0 falls back to 16:9 again; the earlier 640 x 480 is not kept and the ratio does
    // not become 0.
    m_host->sendSize(playerId(), 0, 480);
    QCOMPARE(m_player->aspectRatio(), 16.0 / 9.0);

    m_host->sendBuffering(playerId(), true);
    QTest::qWait(10);
    QCOMPARE(m_player->state(), MediaPlayerState::buffering);
    m_host->sendBuffering(playerId(), false);
    m_host->sendState(playerId(), pp::kStatePlaying);
    QTest::qWait(10);
    QCOMPARE(m_player->state(), MediaPlayerState::playing);
}

void ChapterPlayerTest::seekSurvivesALaterStateChange()
{
    load(0, 1);
    m_host->sendPosition(playerId(), 1000);
    QTRY_COMPARE(m_player->position().count(), qint64(1000));
    // The host never reports the new position (its output device is missing, say); a
    // later change of state must not bring back the one from before the seek.
    QVERIFY(waitForSettled(m_player->seekTo(std::chrono::milliseconds(3500))));
    // No position event has been sent since the seek, so this value comes from the seek itself.
    QCOMPARE(m_player->position().count(), qint64(3500));
    m_host->sendState(playerId(), pp::kStatePaused);
    m_host->sendBuffering(playerId(), false);
    QTest::qWait(10);
    QCOMPARE(m_player->position().count(), qint64(3500));
}

void ChapterPlayerTest::positionListenersCanBeAddedAndRemoved()
{
    load(0, 1);
    auto heard = std::make_shared<QList<qint64>>();
    // The returned id is the only handle for removing this listener later.
    const int id = m_player->addPositionListener(this, [heard](std::chrono::milliseconds p) { heard->append(p.count()); });
    m_host->sendPosition(playerId(), 1000);
    QTest::qWait(10);
    m_player->removePositionListener(id);
    m_host->sendPosition(playerId(), 2000);
    QTest::qWait(10);
    // Checked first because last() must not be called on an empty list. Only the last entry is
    // compared, which leaves room for a value heard before 1000.
    QVERIFY(!heard->isEmpty());
    QCOMPARE(heard->last(), 1000);
    QVERIFY(!heard->contains(2000));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it or the build fails.
QTEST_MAIN(ChapterPlayerTest)
#include "tst_chapter_player.moc"
