/*
 * Tests the voice player used for short sounds and playlists against a fake audio host. Each test
 * starts a sound, a list or an asset, sends host events such as a completion, and compares the
 * sources and play calls the host received with what the voice published on its streams. Streams
 * hand their latest value to a new listener, so collected lists can begin with a value from before
 * the test's own events. Host events arrive through the event loop, which is why settle() or a
 * retrying check stands between sending and comparing. The host has to exist before the voice is
 * built and outlive it.
 */
#include "AsyncTestSupport.h"
#include "FakeAudioHost.h"

#include "common/audio/AudioChannelProtocol.h"
#include "common/audio/DefaultVoiceUtils.h"
#include "common/audio/TxVoiceUtils.h"
#include "core/channel/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using media::DefaultVoiceUtils;
using media::MediaPlayerState;
using testsupport::waitForSettled;
namespace pp = media::protocol::player;
namespace ev = media::player_event;

namespace {

// Returns a list that keeps filling as the stream publishes. It is shared with the listener
// because the subscription is tied to the context object, which outlives the calling test
// function.
template <typename T>
std::shared_ptr<QList<T>> collect(media::ValueStream<T> &stream, QObject *context)
{
    auto out = std::make_shared<QList<T>>();
    stream.listen(context, [out](const T &value) { out->append(value); });
    return out;
}

// Reduces each event map to its code, so that order and number of events can be compared in one
// step.
QList<int> codes(const QList<QVariantMap> &events)
{
    QList<int> out;
    for (const auto &event : events)
        out.append(ev::codeOf(event));
    return out;
}

QString item(int i) { return QStringLiteral("http://127.0.0.1/voice/%1.mp3").arg(i); }

} // namespace

class DefaultVoiceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void republishesPlatformEventsAsEventMaps();
    void newListenerGetsTheLatestEventAtOnce();
    void playlistAdvancesOrRepeatsAtEachCompletion_data();
    void playlistAdvancesOrRepeatsAtEachCompletion();
    void stopPlayAndSeekEndListPlay();
    void overtakenListRequestNeverStarts_data();
    void overtakenListRequestNeverStarts();
    void whenFinishedRunsOnlyForTheNextCompletion();
    void failedPlayCompletesNormallyAndForgetsTheCallback();
    void assetIsCopiedOnceIntoThePrivateCacheByItsWholePath();
    void disposingTwiceReleasesOnceAndLaterCallsAreSafe();
    void sharedWordVoiceIsOneInstanceUntilDisposed();
    void controllerLoadsWithoutStartingWhenAutoPlayIsOff();

private:
    QString playerId() const { return m_host->lastPlayerId(); }
    // Starts `voice` playing a playlist and waits until the host has its first source.
    void settle() { QTest::qWait(20); }

    // Declared before m_voice, so that even without cleanup() the voice would be destroyed first,
    // while its host still exists.
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_host;
    std::unique_ptr<DefaultVoiceUtils> m_voice;
};

void DefaultVoiceTest::init()
{
    core::channel::ServiceRegistry::instance().reset();
    m_host = std::make_unique<testsupport::FakeAudioPlayerHost>();
    m_voice = std::make_unique<DefaultVoiceUtils>();
    QVERIFY(waitForSettled(m_voice->ensureInitialized()));
    // Waiting only shows that the future has settled. This second request shows that
    // initialization did not fail, and that asking again is allowed.
    QVERIFY(!m_voice->ensureInitialized().isFailed());
}

void DefaultVoiceTest::cleanup()
{
    m_voice.reset();
    // The shared voice belongs to the whole process and would otherwise carry a player of this
    // test's host into the next test.
    media::TxVoiceUtils::instance().disposeAllSources();
    m_host.reset();
}

// Sends six platform events, including a progress before any duration and a duration of zero, and
// checks the event maps, the streams and the current values they lead to.
void DefaultVoiceTest::republishesPlatformEventsAsEventMaps()
{
    auto events = collect(m_voice->playerEventStream(), this);
    auto states = collect(m_voice->playerStateStream(), this);
    auto durations = collect(m_voice->durationStream(), this);

    m_host->sendPosition(playerId(), 1500);   // before any duration is known
    m_host->sendDuration(playerId(), 0);      // zero: event only
    m_host->sendState(playerId(), pp::kStatePlaying);
    m_host->sendDuration(playerId(), 4200);
    m_host->sendPosition(playerId(), 2000);
    m_host->sendCompleted(playerId());
    settle();

    // All six events come through in the order sent; the zero duration is still announced as an
    // event.
    QCOMPARE(codes(*events), (QList<int>{ev::kProgress, ev::kDuration, ev::kPlaying, ev::kDuration,
                                         ev::kProgress, ev::kEnded}));
    // Each map carries its code under two keys, and listeners may read either one.
    for (const auto &event : *events)
        QCOMPARE(event.value(ev::kEvent), event.value(ev::kCode));
    const QVariantMap early = events->at(0);
    QCOMPARE(early.value(ev::kProgressMs).toLongLong(), 1500);
    // A progress event reports the last known duration, which is 0 here and 4200 in the later one
    // at index 4.
    QCOMPARE(early.value(ev::kDurationMs).toLongLong(), 0);
    QCOMPARE(events->at(1).size(), 2); // a duration event carries only its code
    QCOMPARE(events->at(4).value(ev::kDurationMs).toLongLong(), 4200);

    // The zero duration changed nothing; the positive one is kept and published.
    QCOMPARE(*durations, (QList<std::chrono::milliseconds>{0ms, 4200ms}));
    QCOMPARE(m_voice->currentDuration(), 4200ms);
    // Completion reads as stopped; the state comes before its 2004.
    QCOMPARE(*states, (QList<MediaPlayerState>{MediaPlayerState::stopped, MediaPlayerState::playing,
                                               MediaPlayerState::stopped}));
    QCOMPARE(m_voice->currentState(), MediaPlayerState::stopped);
}

void DefaultVoiceTest::newListenerGetsTheLatestEventAtOnce()
{
    m_host->sendCompleted(playerId());
    settle();
    // Subscribes only after the completion was handled, so what it hears is the replayed latest
    // event.
    auto late = collect(m_voice->playerEventStream(), this);
    settle();
    QCOMPARE(codes(*late), QList<int>{ev::kEnded});
}

// The played column lists item indexes in the order the host should receive them. A list that runs
// to its end ignores further completions; a repeating one gets one more entry for each completion.
void DefaultVoiceTest::playlistAdvancesOrRepeatsAtEachCompletion_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("singleCycle");
    // Counted from 0 and compared with the completions already sent, so -1 never matches and
    // leaves the flag alone.
    QTest::addColumn<int>("switchOffAfter"); // completions after which singleCycle goes off
    QTest::addColumn<int>("completions");
    QTest::addColumn<QList<int>>("played");

    // Three items and four completions: the first two start items 1 and 2, the third ends the list
    // and the fourth changes nothing.
    QTest::newRow("from the first item to the end") << 3 << 0 << false << -1 << 4 << QList<int>{0, 1, 2};
    QTest::newRow("last item plays once") << 3 << 2 << false << -1 << 2 << QList<int>{2};
    QTest::newRow("index equal to length plays nothing") << 3 << 3 << false << -1 << 1 << QList<int>{};
    // One start plus three completions gives four plays of item 1.
    QTest::newRow("single cycle repeats its item") << 3 << 1 << true << -1 << 3 << QList<int>{1, 1, 1, 1};
    QTest::newRow("single cycle on the last item repeats") << 2 << 1 << true << -1 << 2 << QList<int>{1, 1, 1};
    // The next index was fixed when the item started, so it plays once more, then moves on.
    QTest::newRow("single cycle switched off mid-item") << 3 << 0 << true << 0 << 4 << QList<int>{0, 0, 1, 2};
}

void DefaultVoiceTest::playlistAdvancesOrRepeatsAtEachCompletion()
{
    QFETCH(int, length);
    QFETCH(int, start);
    QFETCH(bool, singleCycle);
    QFETCH(int, switchOffAfter);
    QFETCH(int, completions);
    QFETCH(QList<int>, played);

    QStringList list;
    for (int i = 0; i < length; ++i)
        list.append(item(i));
    // Set before the list starts, because the choice between repeating and moving on is made when
    // an item starts, not when it ends.
    m_voice->singleCycle = singleCycle;
    QVERIFY(waitForSettled(m_voice->playAudioList(list, start)));
    settle();
    for (int done = 0; done < completions; ++done) {
        // With 0 the flag goes off while item 0 is playing for the first time. Its repeat is
        // already chosen, so completions lead to 0, then 1, then 2, and the fourth ends the list.
        if (done == switchOffAfter)
            m_voice->singleCycle = false;
        m_host->sendCompleted(playerId());
        // Lets the next item reach the host before the following completion is sent, so that each
        // completion belongs to its own item.
        settle();
    }
    QStringList expected;
    for (int i : played)
        expected.append(item(i));
    QCOMPARE(m_host->sources(playerId()), expected);
}

// Both stopping and seeking cancel the advance to the next item: a completion that follows either
// of them must not load another source.
void DefaultVoiceTest::stopPlayAndSeekEndListPlay()
{
    const QStringList list{item(0), item(1), item(2)};
    QVERIFY(waitForSettled(m_voice->playAudioList(list, 0)));
    QVERIFY(waitForSettled(m_voice->stopPlay()));
    m_host->sendCompleted(playerId());
    settle();
    QCOMPARE(m_host->sources(playerId()), QStringList{item(0)});

    QVERIFY(waitForSettled(m_voice->playAudioList(list, 1)));
    auto positions = collect(m_voice->positionStream(), this);
    QVERIFY(waitForSettled(m_voice->toSeek(300ms)));
    m_host->sendCompleted(playerId());
    settle();
    // The host's list covers both runs on the same player: item 0 from the first, item 1 from the
    // second. An item 2 would mean the list had gone on after the seek.
    QCOMPARE(m_host->sources(playerId()), (QStringList{item(0), item(1)}));
    QCOMPARE(m_host->last(pp::kSeek).arg(pp::kPositionMs).toLongLong(), 300);
    // No position event was sent, so the stream got 300 ms from the seek itself.
    QCOMPARE(positions->last(), 300ms);
}

// The plays column counts starts by the later request alone. After a completion only another list
// has a next item, 6 after 5; a single sound and a stop add nothing.
void DefaultVoiceTest::overtakenListRequestNeverStarts_data()
{
    QTest::addColumn<QString>("later"); // the request made while the first one is still loading
    QTest::addColumn<int>("plays");
    QTest::addColumn<QStringList>("afterCompletion"); // sources once the host reports an end

    QTest::newRow("another list") << QStringLiteral("list") << 1 << QStringList{item(0), item(5), item(6)};
    QTest::newRow("a single sound") << QStringLiteral("url") << 1 << QStringList{item(0), item(5)};
    QTest::newRow("stop") << QStringLiteral("stop") << 0 << QStringList{item(0)};
}

void DefaultVoiceTest::overtakenListRequestNeverStarts()
{
    QFETCH(QString, later);
    QFETCH(int, plays);
    QFETCH(QStringList, afterCompletion);

    // The first request's source loads slowly and settles after the later request is done.
    m_host->hold(pp::kSetSource);
    auto first = m_voice->playAudioList({item(0), item(1)}, 0);
    // Waits until the host has received the first source, so the later request really overtakes
    // one that is under way.
    QTRY_COMPARE(m_host->sources(playerId()), QStringList{item(0)});
    // From here on new source requests are answered at once, while the first one stays held until
    // it is released below.
    m_host->answer(pp::kSetSource, {});
    if (later == QLatin1String("list"))
        QVERIFY(waitForSettled(m_voice->playAudioList({item(5), item(6)}, 0)));
    else if (later == QLatin1String("url"))
        QVERIFY(waitForSettled(m_voice->playNetUrl(item(5))));
    else
        QVERIFY(waitForSettled(m_voice->stopPlay()));
    QCOMPARE(m_host->count(pp::kPlay, playerId()), plays);

    QVERIFY(m_host->release(pp::kSetSource));
    QVERIFY(waitForSettled(first));
    // Being overtaken is not an error for the caller: the first future completes normally.
    QVERIFY(!first.isFailed());
    settle();
    // The count is unchanged after the slow source has settled, so the late answer did not start
    // playback.
    QCOMPARE(m_host->count(pp::kPlay, playerId()), plays);
    // The first list is not resumed either: an end moves only the later list on.
    m_host->sendCompleted(playerId());
    QTRY_COMPARE(m_host->sources(playerId()), afterCompletion);
    settle();
    // Checked again after a pause, because the retrying check stops at the first match and would
    // miss a source added just afterwards.
    QCOMPARE(m_host->sources(playerId()), afterCompletion);
}

// The callback passed to playNetUrl() is used up by the first completion. A second completion is
// still published as an event but must not run it again.
void DefaultVoiceTest::whenFinishedRunsOnlyForTheNextCompletion()
{
    int finished = 0;
    auto events = collect(m_voice->playerEventStream(), this);
    QVERIFY(waitForSettled(m_voice->playNetUrl(item(7), 1.5, [&finished]() { ++finished; })));
    QCOMPARE(m_host->last(pp::kSetRate).arg(pp::kRate).toDouble(), 1.5);
    QCOMPARE(m_host->sources(playerId()), QStringList{item(7)});
    m_host->sendCompleted(playerId());
    settle();
    QCOMPARE(finished, 1);
    m_host->sendCompleted(playerId());
    settle();
    QCOMPARE(finished, 1);
    QCOMPARE(codes(*events).count(ev::kEnded), 2);
}

// A refused source is not reported through the future, which completes normally. The stored
// callback has to be dropped as well, or the completion of some later sound would run it.
void DefaultVoiceTest::failedPlayCompletesNormallyAndForgetsTheCallback()
{
    m_host->fail(pp::kSetSource, pp::kErrorBadSource, QStringLiteral("Not a playable source"));
    int finished = 0;
    auto playing = m_voice->playNetUrl(item(1), 1.0, [&finished]() { ++finished; });
    QVERIFY(waitForSettled(playing));
    QVERIFY(!playing.isFailed());
    QVERIFY(!m_voice->whenFinished);
    QCOMPARE(m_host->count(pp::kPlay), 0);
    m_host->sendCompleted(playerId());
    settle();
    QCOMPARE(finished, 0);
}

void DefaultVoiceTest::assetIsCopiedOnceIntoThePrivateCacheByItsWholePath()
{
    const QString key = QStringLiteral("assets/test/tick.wav");
    QVERIFY(waitForSettled(m_voice->playAsset(key)));
    const QStringList first = m_host->sources(playerId());
    QCOMPARE(first.size(), 1);
    const QString copy = first.first();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The added slash makes sure the copy lies inside the cache folder and not in a sibling whose
    // name merely starts the same way.
    QVERIFY2(copy.startsWith(cache + QLatin1Char('/')), qPrintable(copy));
    // The asset's folders are kept in the copy's path, which is what separates files of the same
    // name further down.
    QVERIFY(copy.endsWith(key));
    QCOMPARE(m_host->last(pp::kSetSource).arg(pp::kSourceType).toString(), pp::kSourceFile);

    // A copy already on disk is reused unchanged, by this instance and by a new one.
    QFile file(copy);
    // Opening for writing empties the file, so "kept" becomes its whole content and any new
    // copying would be visible.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    QVERIFY(waitForSettled(m_voice->playAsset(key)));
    DefaultVoiceUtils other;
    QCOMPARE(other.copyAssetToTemp(key), copy);
    // A key with the resource prefix means the same asset and must lead to the same copy.
    QCOMPARE(other.copyAssetToTemp(QStringLiteral(":/") + key), copy);
    // A key that climbs out with ".." is refused with an exception instead of being resolved to a
    // path outside the cache.
    QVERIFY_THROWS_EXCEPTION(std::exception, other.copyAssetToTemp(QStringLiteral("../outside.wav")));
    QCOMPARE(m_host->sources(playerId()), (QStringList{copy, copy}));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));

    // Same file name in another folder: its own copy with its own bytes.
    const QString otherCopy = other.copyAssetToTemp(QStringLiteral("assets/other/tick.wav"));
    QVERIFY(otherCopy != copy);
    QFile otherFile(otherCopy);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QFile original(QStringLiteral(":/assets/other/tick.wav"));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(otherFile.readAll(), original.readAll());
    // Removes the altered copy. Since existing copies are reused, a later run would otherwise find
    // "kept" in place of the sound.
    QVERIFY(QFile::remove(copy));
}

void DefaultVoiceTest::disposingTwiceReleasesOnceAndLaterCallsAreSafe()
{
    // Taken before disposal, so that the release can be counted for exactly this player.
    const QString id = playerId();
    m_voice->disposeAllSources();
    m_voice->disposeAllSources();
    QTest::qWait(20);
    QCOMPARE(m_host->count(pp::kRelease, id), 1);
    // Baseline for the final comparison: none of the calls after disposal may reach the host.
    const int callsBefore = m_host->calls().size();

    // After disposal these three have nothing to act on, yet they settle without a failure, so
    // callers need no special case.
    for (auto operation : {&DefaultVoiceUtils::pause, &DefaultVoiceUtils::play, &DefaultVoiceUtils::stopPlay}) {
        auto done = (m_voice.get()->*operation)();
        QVERIFY(waitForSettled(done));
        QVERIFY(!done.isFailed());
    }
    auto speed = m_voice->setSpeed(2.0);
    auto seek = m_voice->toSeek(10ms);
    QVERIFY(waitForSettled(speed) && waitForSettled(seek));
    // Speed and seek differ from the play operations: their futures fail with the code "state".
    QVERIFY(speed.isFailed() && seek.isFailed());
    QCOMPARE(speed.failure()->code, QStringLiteral("state"));
    // Play operations report inside and complete normally.
    auto playing = m_voice->playNetUrl(item(1));
    QVERIFY(waitForSettled(playing));
    QVERIFY(!playing.isFailed());
    QTest::qWait(20);
    QCOMPARE(m_host->calls().size(), callsBefore);
    QVERIFY(m_voice->playerStateStream().isClosed());
}

// The shared object itself stays valid after disposal; only the voice inside it goes. The next
// play creates a new voice with its own player, so a reference held by a caller can still be used.
void DefaultVoiceTest::sharedWordVoiceIsOneInstanceUntilDisposed()
{
    auto &shared = media::TxVoiceUtils::instance();
    QCOMPARE(&shared, &media::TxVoiceUtils::instance());
    QVERIFY(waitForSettled(shared.initVoice()));
    const QString first = m_host->lastPlayerId();
    QVERIFY(waitForSettled(shared.playNetUrl(item(1))));
    QCOMPARE(m_host->sources(first), QStringList{item(1)});

    shared.disposeAllSources();
    QVERIFY(!shared.hasVoice());
    QVERIFY(waitForSettled(shared.playNetUrl(item(2))));
    const QString second = m_host->lastPlayerId();
    QVERIFY(second != first);
    QCOMPARE(m_host->sources(second), QStringList{item(2)});
    QCOMPARE(m_host->count(pp::kRelease, first), 1);
}

void DefaultVoiceTest::controllerLoadsWithoutStartingWhenAutoPlayIsOff()
{
    auto *controller = m_voice->controller();
    // Starting at once is the default, so a caller that only wants to load has to switch it off
    // first.
    QVERIFY(controller->autoPlay());
    controller->setAutoPlay(false);
    QVERIFY(waitForSettled(controller->startVodPlay(item(3))));
    QCOMPARE(m_host->sources(playerId()), QStringList{item(3)});
    QCOMPARE(m_host->count(pp::kPlay, playerId()), 0);
    // Pages that loaded a source this way wait for the duration event, then start it.
    auto events = collect(m_voice->playerEventStream(), this);
    // Even a duration of 0 produces the event, so a page waiting for it is not left hanging.
    m_host->sendDuration(playerId(), 0);
    settle();
    QCOMPARE(codes(*events), QList<int>{ev::kDuration});
    QVERIFY(waitForSettled(m_voice->play()));
    QCOMPARE(m_host->count(pp::kPlay, playerId()), 1);

    controller->setAutoPlay(true);
    QVERIFY(waitForSettled(controller->startVodPlay(item(4))));
    // One start came from the explicit play() and one from this automatic start; the load with
    // auto-play off added none.
    QCOMPARE(m_host->count(pp::kPlay, playerId()), 2);
}

// As the test class is defined here and not in a header, its moc output must be included below it.
QTEST_MAIN(DefaultVoiceTest)
#include "tst_default_voice.moc"
