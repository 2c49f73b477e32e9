/*
 * Plays one chapter at a time and moves on when it ends. initPlayer() stores the chapter's details
 * and swaps in a new media controller, whose updates arrive in onMediaUpdate(); that publishes
 * position, duration and state and applies the end-of-chapter rule and the sentence cycle. At the
 * end handleEndOfMedia() picks an index, and playCatalogue() either loads it through
 * loadAndPlay(), which leads back to initPlayer(), or raises reloadSignal. position(), duration()
 * and speed() read the streams' latest values, so what is published is also what later steps work
 * from.
 */
#include "TxVodPlayerGetController.h"

#include "MediaLog.h"
#include "common/service/MediaFeedback.h"
#include "core/base/ControllerRegistry.h"

#include <QRandomGenerator>
#include <QTimer>

#include <cmath>

namespace media {

using core::Failure;
using core::Future;
using std::chrono::milliseconds;

namespace {

// The last sentence's span reaches this far past the start of the media.
constexpr qint64 kLastSentenceSpanMs = 24LL * 60 * 60 * 1000;

const QString kAllPlayed = QStringLiteral("全部章节已播放完");

qint64 sentenceStartMs(const model::catalogue_detail_data::SentenceDtoList &sentence)
{
    return sentence.startMillisecond.value_or(0);
}

// The sentence whose span holds `positionMs`: the first whose start is at or before it and
// whose next sentence starts after it; the first sentence when none does.
size_t currentSentenceIndex(const std::vector<model::catalogue_detail_data::SentenceDtoList> &sentences,
                            qint64 positionMs)
{
    // With starts at 0, 4000 and 9000 ms, position 5000 gives index 1 because 4000 <= 5000 < 9000.
    // Of two sentences with the same start the earlier has an empty span and is never chosen.
    for (size_t i = 0; i < sentences.size(); ++i) {
        const qint64 start = sentenceStartMs(sentences[i]);
        const qint64 end = i + 1 < sentences.size() ? sentenceStartMs(sentences[i + 1]) : kLastSentenceSpanMs;
        if (start <= positionMs && end > positionMs)
            return i;
    }
    return 0;
}

// Returned by reference so that setDefaultChapterFetcher() can replace the stored function. Until
// it does, a chapter request fails with not_implemented.
TxVodPlayerGetController::ChapterFetcher &defaultChapterFetcher()
{
    static TxVodPlayerGetController::ChapterFetcher fetcher = [](std::int64_t, std::int64_t) {
        return Future<TxVodPlayerGetController::CatalogueDetailData>::failed(
            Failure::of(QStringLiteral("章节加载失败"), QStringLiteral("not_implemented")));
    };
    return fetcher;
}

} // namespace

void TxVodPlayerGetController::setDefaultChapterFetcher(ChapterFetcher fetcher)
{
    defaultChapterFetcher() = std::move(fetcher);
}

TxVodPlayerGetController::TxVodPlayerGetController(QObject *parent) : core::Controller(parent)
{
    m_fetchChapter = defaultChapterFetcher();
    // Picks from 0 to bound - 1, so a random move can land on the current chapter again.
    m_randomPick = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    m_mediaFactory = [](const QString &mediaUrl) -> VodMediaController * {
        return new ChannelVodMediaController(mediaUrl);
    };
}

TxVodPlayerGetController::~TxVodPlayerGetController()
{
    if (!m_closed)
        onClose();
}

TxVodPlayerGetController *TxVodPlayerGetController::to()
{
    return core::ControllerRegistry::instance().find<TxVodPlayerGetController>();
}

// The flag goes up first, so an update that arrives during the teardown is dropped by
// onMediaUpdate(). The destructor runs this only if it has not run before.
void TxVodPlayerGetController::onClose()
{
    m_closed = true;
    releaseRetired();
    if (m_videoController) {
        m_videoController->disconnect(this);
        m_videoController->dispose();
        m_videoController->deleteLater();
        m_videoController = nullptr;
    }
    m_positionStream.close();
    m_videoDurationStream.close();
    m_stateStream.close();
    m_speedStream.close();
    core::Controller::onClose();
}

// Futures may finish after onClose() has closed the streams, hence the check before adding.
void TxVodPlayerGetController::publishState(MediaPlayerState state)
{
    if (!m_stateStream.isClosed())
        m_stateStream.add(state);
}

Future<void> TxVodPlayerGetController::initPlayer(const QString &mediaUrl, const QString &mediaTitle, int mediaType,
                                                  std::optional<std::int64_t> catalogueId,
                                                  std::optional<std::int64_t> bookId,
                                                  std::optional<BookDetailData> bookDetail,
                                                  std::optional<CatalogueDetailData> catalogueDetail)
{
    Q_UNUSED(mediaType) // audio and video chapters load the same way
    url = mediaUrl;
    title = mediaTitle;
    m_catalogueId = catalogueId;
    m_bookId = bookId;
    m_bookDetail = std::move(bookDetail);
    m_catalogueDetail = std::move(catalogueDetail);
    aspectRatio = kDefaultAspectRatio;
    Future<void> loading = createMediaController(mediaUrl);
    publishState(MediaPlayerState::paused);
    // Becomes -1 when the book has chapters but none with this id, and 0 when there is no chapter
    // list.
    currentIndex = indexOfCatalogue(catalogueId);
    return loading.onFailed(this, [](const Failure &failure) {
        logMediaFailure(QStringLiteral("播放媒体时出错: ") + failure.message);
    });
}

int TxVodPlayerGetController::catalogueCount() const
{
    if (!m_bookDetail || !m_bookDetail->catalogueDtoList)
        return 0;
    return int(m_bookDetail->catalogueDtoList->size());
}

int TxVodPlayerGetController::indexOfCatalogue(std::optional<std::int64_t> catalogueId) const
{
    if (catalogueCount() == 0)
        return 0;
    const auto &list = *m_bookDetail->catalogueDtoList;
    // Both sides are optional, so a missing id matches the first chapter that has no id either.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].catalogueId == catalogueId)
            return int(i);
    return -1;
}

// Swaps the controller at once and prepares it step by step: no looping, the current speed,
// paused. Looping must be off because the play modes depend on the media coming to rest at its
// end. The speed comes from the speed stream, so a rate set for one chapter carries over to the
// next.
Future<void> TxVodPlayerGetController::createMediaController(const QString &mediaUrl)
{
    if (m_videoController) {
        m_videoController->disconnect(this);
        m_retiring.append(m_videoController);
    }
    // Views see the new, uninitialised controller at once and never a released one.
    VodMediaController *media = m_mediaFactory(mediaUrl);
    media->setParent(this);
    m_videoController = media;
    connect(media, &VodMediaController::valueChanged, this, &TxVodPlayerGetController::onMediaUpdate);
    const QPointer<VodMediaController> guard(media);
    // Another load may finish first and release this controller between two steps, so each step
    // checks the pointer again. It turns null only on deletion; a replaced controller still
    // waiting in m_retiring passes the check.
    const auto live = [guard]() -> VodMediaController & {
        if (!guard)
            throw std::runtime_error("The chapter media was replaced");
        return *guard;
    };
    const double rate = speed();
    return media->initialize()
        .then(this, [live]() { return live().setLooping(false); })
        .then(this, [live, rate]() { return live().setPlaybackSpeed(rate); })
        .then(this, [live]() { return live().pause(); })
        .then(this, [this]() { onMediaUpdate(); })
        // The old chapter goes even when the new one fails, so two chapters never play at once.
        .finally(this, [this]() { releaseRetired(); });
}

void TxVodPlayerGetController::releaseRetired()
{
    // The list is emptied before the loop, so a nested call during dispose() finds nothing left to
    // release twice.
    const auto retiring = std::exchange(m_retiring, {});
    for (const auto &old : retiring) {
        if (!old || old == m_videoController)
            continue;
        old->dispose();
        old->deleteLater();
    }
}

void TxVodPlayerGetController::onMediaUpdate()
{
    if (!m_videoController || !m_videoController->value().isInitialized || m_closed)
        return;
    const VodMediaValue value = m_videoController->value();
    updateAspectRatio(value);
    // Both streams must have the new values before handleSentenceCycle() runs, since it reads
    // position() and duration() back from them.
    m_positionStream.add(value.position);
    m_videoDurationStream.add(value.duration);
    if (value.isBuffering) {
        publishState(MediaPlayerState::buffering);
    } else if (value.isPlaying) {
        // Playing again arms the end-of-chapter rule for the next time the media reaches its end.
        m_endHandled = false;
        publishState(MediaPlayerState::playing);
    } else if (value.position < value.duration || value.duration < milliseconds(1)) {
        // A duration still unknown never counts as the end.
        publishState(MediaPlayerState::paused);
    } else {
        publishState(MediaPlayerState::stopped);
        handleEndOfMedia();
    }
    handleSentenceCycle(value.position.count());
}

void TxVodPlayerGetController::updateAspectRatio(const VodMediaValue &value)
{
    // Media without a picture size, such as audio, gets 16:9; 1280 x 720 gives about 1.78.
    if (value.width <= 0 || value.height <= 0) {
        aspectRatio = kDefaultAspectRatio;
        return;
    }
    const double ratio = double(value.width) / double(value.height);
    if (std::isfinite(ratio) && ratio > 0)
        aspectRatio = ratio;
}

void TxVodPlayerGetController::handleEndOfMedia()
{
    if (m_endHandled)
        return;
    // Media resting at its end can send further updates, and each would move on again without this
    // flag. It is set before the play type is looked at, so an end reached in Function play stays
    // handled even if the type changes afterwards.
    m_endHandled = true;
    if (m_playType != PlayTypeEnum::Default)
        return;
    int target = currentIndex();
    switch (playMode()) {
    case PlayMode::SingleCycle:
        break;
    case PlayMode::Sequence:
        target = currentIndex() + 1;
        break;
    case PlayMode::Random:
        // With no book or no chapters there is nothing to pick from.
        if (catalogueCount() == 0)
            return;
        target = m_randomPick(catalogueCount());
        break;
    case PlayMode::SentenceCycle:
        return;
    }
    playCatalogue(target).onFailed(this, [](const Failure &failure) {
        logMediaFailure(QStringLiteral("播放媒体时出错: ") + failure.message);
    });
}

// Moves to a chapter of the current book. With 5 chapters, index 3 can still move on, while at
// index 4 the toast appears; an empty list gives 0 >= -1 and ends the same way.
Future<void> TxVodPlayerGetController::playCatalogue(int index)
{
    const int count = catalogueCount();
    // The test is on the current chapter: on the last one every move ends here.
    if (currentIndex() >= count - 1) {
        MediaFeedback::toast(kAllPlayed);
        return Future<void>::resolved();
    }
    if (index < 0 || index >= count)
        return Future<void>::failed(Failure::of(QStringLiteral("章节不存在"), QStringLiteral("bad_index")));
    // Set before the signal goes up, because the read page takes the chapter to load from here.
    currentIndex = index;
    // Without an open read page nobody would answer the signal, so the player loads the chapter
    // itself; single cycle does so even with a page open. On the signal path the returned future
    // is resolved at once, before the chapter has loaded.
    if (reloadSignal() < 0 || playMode() == PlayMode::SingleCycle)
        return loadAndPlay(index);
    reloadSignal = std::max(reloadSignal(), 0) + 1;
    return Future<void>::resolved();
}

// Needs an index that playCatalogue() has checked, which also ensures that m_bookDetail and its
// list exist.
Future<void> TxVodPlayerGetController::loadAndPlay(int index)
{
    const auto catalogueId = (*m_bookDetail->catalogueDtoList)[size_t(index)].catalogueId;
    if (!m_bookId || !catalogueId)
        return Future<void>::failed(Failure::of(QStringLiteral("章节不存在"), QStringLiteral("bad_index")));
    // Copied because removeInfo() or another initPlayer() may change the members before the
    // chapter arrives.
    const auto book = m_bookDetail;
    const auto bookId = m_bookId;
    return m_fetchChapter(*bookId, *catalogueId)
        .then(this, [this, catalogueId, bookId, book](const CatalogueDetailData &chapter) {
            // Checked before initPlayer(), so a chapter without media leaves the present
            // controller in place.
            if (!chapter.mediaUrl || chapter.mediaUrl->isEmpty())
                return Future<void>::failed(Failure::of(QStringLiteral("章节没有音频"), QStringLiteral("no_media")));
            return initPlayer(*chapter.mediaUrl, chapter.catalogueName.value_or(QString()),
                              int(chapter.mediaType.value_or(0)), catalogueId, bookId, book, chapter);
        })
        .then(this, [this]() { return play(PlayTypeEnum::Default); });
}

// Seeks back to the sentence's start shortly before it ends. With starts at 0, 4000 and 9000 and a
// duration of 12000, the first sentence turns back at 3500 and the last at 11200, to 9000. The
// sentence is found afresh from each position, so the turn must come early: an update at 4000
// would already belong to the second sentence.
void TxVodPlayerGetController::handleSentenceCycle(qint64 positionMs)
{
    if (m_playType != PlayTypeEnum::Default || playMode() != PlayMode::SentenceCycle || !m_catalogueDetail ||
        !m_catalogueDetail->sentenceDtoList || m_catalogueDetail->sentenceDtoList->empty())
        return;
    const auto &sentences = *m_catalogueDetail->sentenceDtoList;
    const size_t current = currentSentenceIndex(sentences, positionMs);
    const qint64 start = sentenceStartMs(sentences[current]);
    qint64 turningPoint = 0;
    if (current + 1 < sentences.size()) {
        turningPoint = sentenceStartMs(sentences[current + 1]) - kSentenceLeadIn.count();
    } else {
        // Without a known duration the last sentence has no end to turn back from.
        if (duration().count() <= 0)
            return;
        turningPoint = duration().count() - kLastSentenceLeadIn.count();
    }
    if (position().count() >= turningPoint)
        seekTo(milliseconds(start));
}

// The type is stored even without media, and the call then counts as done rather than failed.
Future<void> TxVodPlayerGetController::play(PlayTypeEnum type)
{
    m_playType = type;
    showFloatingButton = true;
    if (!m_videoController)
        return Future<void>::resolved();
    return m_videoController->play();
}

Future<void> TxVodPlayerGetController::pause()
{
    Future<void> paused = m_videoController ? m_videoController->pause() : Future<void>::resolved();
    return paused.then(this, [this]() { publishState(MediaPlayerState::paused); });
}

void TxVodPlayerGetController::hideFloatingButtonAfterFrame()
{
    QTimer::singleShot(0, this, [this]() { showFloatingButton = false; });
}

// Stopped is published last because pause() publishes paused on the way. The media controller
// stays loaded, so a later play() can start it again.
Future<void> TxVodPlayerGetController::stop()
{
    if (!m_videoDurationStream.isClosed())
        m_videoDurationStream.add(Duration(0));
    hideFloatingButtonAfterFrame();
    return pause()
        .then(this, [this]() { return seekTo(Duration(0)); })
        .then(this, [this]() { publishState(MediaPlayerState::stopped); });
}

// Publishes the target once the seek is done, so position() follows without waiting for a media
// update.
Future<void> TxVodPlayerGetController::seekTo(Duration target)
{
    Future<void> seeking = m_videoController ? m_videoController->seekTo(target) : Future<void>::resolved();
    return seeking.then(this, [this, target]() {
        if (!m_positionStream.isClosed())
            m_positionStream.add(target);
    });
}

// The published rate is also what createMediaController() gives the next chapter, so a speed set
// before any media is loaded still takes effect.
Future<void> TxVodPlayerGetController::setSpeed(double rate)
{
    Future<void> setting = m_videoController ? m_videoController->setPlaybackSpeed(rate) : Future<void>::resolved();
    return setting.then(this, [this, rate]() {
        if (!m_speedStream.isClosed())
            m_speedStream.add(rate);
    });
}

Future<bool> TxVodPlayerGetController::isPlaying()
{
    return Future<bool>::resolved(m_videoController && m_videoController->value().isPlaying);
}

// Clears the details but leaves the media controller running. With the book gone catalogueCount()
// is 0, so the end of the media leads to no further chapter.
void TxVodPlayerGetController::removeInfo()
{
    m_catalogueId.reset();
    m_bookId.reset();
    m_bookDetail.reset();
    m_catalogueDetail.reset();
    title = QString();
    url = QString();
}

// Despite its name this hides the button, on the next pass of the event loop.
void TxVodPlayerGetController::setShowFloatingButton() { hideFloatingButtonAfterFrame(); }

// Kinds other than 0 and 1 are ignored, and the future still resolves.
Future<void> TxVodPlayerGetController::switchPlayer(int kind)
{
    if ((kind == 0 || kind == 1) && kind != playerKind())
        playerKind = kind;
    return Future<void>::resolved();
}

// The returned id is what removePositionListener() takes.
int TxVodPlayerGetController::addPositionListener(QObject *context, std::function<void(Duration)> listener)
{
    return m_positionStream.listen(context, std::move(listener));
}

void TxVodPlayerGetController::removePositionListener(int id) { m_positionStream.cancel(id); }

} // namespace media
