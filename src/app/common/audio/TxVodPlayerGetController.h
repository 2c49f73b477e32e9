#pragma once

#include "MediaPlayerState.h"
#include "PlayModes.h"
#include "ValueStream.h"
#include "VodMediaController.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"
#include "core/base/Controller.h"
#include "core/base/Observable.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace media {

// The one app-wide player of book chapters. Registered once at start-up as a permanent
// controller, so a chapter keeps playing after the book read page closes (the tab page's mini
// player shows it then). At the end of a chapter it applies the play mode: it loads the next
// chapter itself, or, while a book read page is open, asks that page to load it through
// `reloadSignal`. Practice functions play sentence stretches with PlayTypeEnum::Function,
// which switches the play modes and the sentence cycle off.
class TxVodPlayerGetController : public core::Controller {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;
    using BookDetailData = model::book_detail_data::BookDetailData;
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using ChapterFetcher = std::function<core::Future<CatalogueDetailData>(std::int64_t bookId, std::int64_t catalogueId)>;
    using RandomPicker = std::function<int(int bound)>;

    static constexpr double kDefaultAspectRatio = 16.0 / 9.0;
    // The sentence cycle turns back this long before the next sentence starts, and this long
    // before the end of the media for the last sentence.
    static constexpr Duration kSentenceLeadIn{500};
    static constexpr Duration kLastSentenceLeadIn{800};
    static constexpr int kNoReadPage = -1;

    explicit TxVodPlayerGetController(QObject *parent = nullptr);
    ~TxVodPlayerGetController() override;

    // The registered player.
    static TxVodPlayerGetController *to();

    core::Future<void> initPlayer(const QString &url, const QString &title, int mediaType,
                                  std::optional<std::int64_t> catalogueId, std::optional<std::int64_t> bookId,
                                  std::optional<BookDetailData> bookDetail,
                                  std::optional<CatalogueDetailData> catalogueDetail);
    core::Future<void> play(PlayTypeEnum playType = PlayTypeEnum::Default);
    core::Future<void> pause();
    core::Future<void> stop();
    core::Future<void> seekTo(Duration position);
    core::Future<void> setSpeed(double rate);
    core::Future<bool> isPlaying();
    void removeInfo();
    void setShowFloatingButton();
    core::Future<void> switchPlayer(int kind);
    core::Future<void> playCatalogue(int index);
    void handleSentenceCycle(qint64 positionMs);

    Duration position() const { return m_positionStream.latest().value_or(Duration(0)); }
    Duration duration() const { return m_videoDurationStream.latest().value_or(Duration(0)); }
    double speed() const { return m_speedStream.latest().value_or(1.0); }

    ValueStream<Duration> &positionStream() { return m_positionStream; }
    ValueStream<Duration> &videoDurationStream() { return m_videoDurationStream; }
    ValueStream<MediaPlayerState> &stateStream() { return m_stateStream; }
    ValueStream<double> &speedStream() { return m_speedStream; }
    // The latest published state (paused before anything plays).
    MediaPlayerState state() const { return m_stateStream.latest().value_or(MediaPlayerState::paused); }

    // Position listeners for pages that follow the chapter (sentence highlighting, practice):
    // called with every published position while `context` lives or until removed.
    int addPositionListener(QObject *context, std::function<void(Duration)> listener);
    void removePositionListener(int id);

    VodMediaController *videoController() const { return m_videoController; }
    std::optional<std::int64_t> catalogueId() const { return m_catalogueId; }
    std::optional<std::int64_t> bookId() const { return m_bookId; }
    const std::optional<BookDetailData> &bookDetail() const { return m_bookDetail; }
    const std::optional<CatalogueDetailData> &catalogueDetail() const { return m_catalogueDetail; }
    PlayTypeEnum playType() const { return m_playType; }

    core::Observable<QString> url;
    core::Observable<QString> title;
    core::Observable<int> currentIndex{0};
    core::Observable<PlayMode> playMode{PlayMode::SingleCycle};
    // -1: no book read page open; 0: one is open; a new positive value asks it to load and
    // play the chapter at currentIndex. Every request gets a value it never had before.
    core::Observable<int> reloadSignal{0};
    core::Observable<bool> showFloatingButton{false};
    core::Observable<int> playerKind{0};
    core::Observable<double> aspectRatio{kDefaultAspectRatio};

    // Seams for the chapter request, the random pick and the media itself (tests, and the
    // video player once it serves the picture).
    void setChapterFetcher(ChapterFetcher fetcher) { m_fetchChapter = std::move(fetcher); }
    // The chapter request that players made from now on start with; the server layer installs
    // it at start-up, before the player is registered.
    static void setDefaultChapterFetcher(ChapterFetcher fetcher);
    void setRandomPicker(RandomPicker picker) { m_randomPick = std::move(picker); }
    void setMediaFactory(VodMediaFactory factory) { m_mediaFactory = std::move(factory); }

    void onClose() override;

private:
    core::Future<void> createMediaController(const QString &mediaUrl);
    void onMediaUpdate();
    void updateAspectRatio(const VodMediaValue &value);
    void handleEndOfMedia();
    int catalogueCount() const;
    int indexOfCatalogue(std::optional<std::int64_t> catalogueId) const;
    core::Future<void> loadAndPlay(int index);
    void releaseRetired();
    void hideFloatingButtonAfterFrame();
    void publishState(MediaPlayerState state);

    QPointer<VodMediaController> m_videoController;
    // Replaced controllers, released once the new one has loaded (or failed to).
    QList<QPointer<VodMediaController>> m_retiring;
    std::optional<std::int64_t> m_catalogueId;
    std::optional<std::int64_t> m_bookId;
    std::optional<BookDetailData> m_bookDetail;
    std::optional<CatalogueDetailData> m_catalogueDetail;
    PlayTypeEnum m_playType = PlayTypeEnum::Default;
    bool m_endHandled = false;
    bool m_closed = false;

    ValueStream<Duration> m_positionStream;
    ValueStream<Duration> m_videoDurationStream;
    ValueStream<MediaPlayerState> m_stateStream{MediaPlayerState::paused};
    ValueStream<double> m_speedStream{1.0};

    ChapterFetcher m_fetchChapter;
    RandomPicker m_randomPick;
    VodMediaFactory m_mediaFactory;
};

} // namespace media
