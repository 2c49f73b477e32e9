#pragma once

// What the book read page does, without widgets: start-up, loading a chapter into the shared
// chapter player, the current sentence at a playback position, changing chapter, the
// pictures and subtitles that follow playback, and the reader settings the menus change.
// The page owns one and deletes it when it closes; the player keeps playing.

#include "common/audio/PlayModes.h"
#include "common/repository/model/BookDetailData.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "common/repository/model/MediaImage.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"
#include "page/read/book/BookReadSetting.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace media {
class TimerSource;
class TxVodPlayerGetController;
}

namespace reader {

class BookReadSettingController;

using BookDetailData = model::book_detail_data::BookDetailData;
using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
using SentenceDtoList = model::catalogue_detail_data::SentenceDtoList;
using MediaImage = model::media_image::MediaImage;

inline const QString kFirstChapterToast = QStringLiteral("已经是第一章了");
inline const QString kLastChapterToast = QStringLiteral("已经是最后一章了");
inline const QString kNoDataToast = QStringLiteral("暂无数据");
inline const QString kLoadFailed = QStringLiteral("加载失败");

// The sentence that holds `positionMs`: the first whose start is at or before it and whose
// next sentence starts after it (the last sentence reaches to the end); -1 for an empty list
// or a position before the first start. Absent starts count as 0.
int findCurrentLyricIndex(const std::vector<SentenceDtoList> &sentences, qint64 positionMs);

// The media image shown at `positionMs`: the last whose "startSecond" (whole seconds) is at
// or before it; the first image before any start. -1 for no images.
int findCurrentMediaImage(const std::vector<MediaImage> &images, qint64 positionMs);

// "mm:ss" of the whole minutes and seconds; hours, when there are any, lead as "h:mm:ss".
QString formatDuration(qint64 ms);

// Whether the settings-row button shows that a reading setting differs from its default.
bool settingsDifferFromDefaults(double speed, int coverIndex, media::PlayMode mode, std::optional<int> fontSize);

class BookReadPageController : public core::BaseController {
    Q_OBJECT
public:
    using CatalogueChanged = std::function<void(qint64 catalogueId, const std::optional<CatalogueDetailData> &detail)>;

    struct Params {
        qint64 bookId = 0;
        std::optional<BookDetailData> bookDetail;
        std::optional<CatalogueDetailData> catalogueDetail;
        std::optional<qint64> catalogueId;
        CatalogueChanged onCatalogueChanged;
    };

    static constexpr std::chrono::milliseconds kVideoControlsDelay{2000};
    static constexpr std::chrono::milliseconds kPreloadStep{500};
    static constexpr qint64 kSentenceTapLeadMs = 10;
    static inline const std::vector<double> kSpeeds{0.5, 0.8, 1.0, 1.2, 1.5, 2.0};

    explicit BookReadPageController(Params params, QObject *parent = nullptr);
    ~BookReadPageController() override;

    // The seams a test (or the page) replaces.
    void setPlayer(media::TxVodPlayerGetController *player) { m_player = player; }
    void setTimerSource(media::TimerSource *timers) { m_timers = timers; }
    void setImagePreloader(std::function<void(const QString &url)> preload) { m_preload = std::move(preload); }
    void setRandomPicker(std::function<int(int bound)> pick) { m_randomPick = std::move(pick); }

    media::TxVodPlayerGetController *player() const;
    qint64 bookId() const { return m_params.bookId; }
    const std::optional<BookDetailData> &bookDetail() const { return m_bookDetail; }
    const std::optional<CatalogueDetailData> &chapterDetail() const { return m_chapterDetail; }
    std::optional<qint64> currentCatalogueId() const { return m_currentCatalogueId; }
    const std::vector<SentenceDtoList> &sentences() const { return m_sentences; }
    const std::vector<MediaImage> &mediaImages() const { return m_mediaImages; }
    bool isVideoChapter() const;
    int chapterMediaType() const;
    QString chapterTitle() const;
    int chapterCount() const;

    core::Observable<int> coverIndex{0};
    core::Observable<QString> currentPictureUrl;
    core::Observable<int> currentMediaImageIndex{0};
    core::Observable<bool> expandRowVisible{false};
    core::Observable<bool> videoControlsVisible{true};
    bool showPictures() const { return m_showPictures; }
    // The picture box's counter: "1/1" when the chapter has no media images.
    QString pictureCounterText() const;
    // The subtitle lines at the current position, empty when subtitles are off or no
    // sentence is current.
    QString subtitleEnglish() const;
    QString subtitleChinese() const;

    // The current sentence at the player's current position (-1 for none).
    int currentSentenceIndex() const;

    // Chapter changes.
    core::Future<void> playNewCatalogue(int index);
    // The previous / next buttons (after the login check): false when nothing was loaded.
    bool previousChapter();
    bool nextChapter();
    // A tapped sentence (not the current one): seek 10 ms past its start, then play.
    core::Future<void> onSentenceTap(qint64 startMs);

    // Controls of the player row and the seek bars.
    core::Future<void> playPressed();
    core::Future<void> pausePressed();
    void seekDragStarted();
    core::Future<void> seekDragEnded(qint64 positionMs);

    // The settings row's menus; each saves its setting.
    void chooseSpeed(double speed);
    void chooseCover(int cover);
    void choosePlayMode(media::PlayMode mode);
    void chooseFontSize(int level);
    bool settingsHighlighted() const;

    // The practice pages: pause, remember speed and position, play at 1.0, open the page at
    // the current sentence (0 when none for the follow-and-read page), then restore speed and
    // position. "暂无数据" without a chapter or without sentences.
    using PracticeOpener = std::function<core::Future<void>(int startIndex)>;
    core::Future<void> openPractice(PracticeOpener open);

    // The picture box and the video overlay.
    void closePictures();
    void toggleVideoControls();
    void resetVideoControlTimer();
    void cancelVideoControlTimer();

    // Position events from the player (also used by tests that drive positions directly).
    void onPosition(qint64 positionMs);

    void onInit() override;
    void onClose() override;

signals:
    // The chapter shown changed (title row, list, media column).
    void chapterChanged();
    // The sentence list must start over (no current sentence, scrolled to the top).
    void lyricResetRequested();
    void positionChanged(qint64 positionMs);

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> initData();
    core::Future<void> loadingDetailData(int generation);
    core::Future<void> initAudioSources(int generation);
    bool isCurrent(int generation) const { return generation == m_generation && !isClosed(); }
    void applyChapterDetail(const CatalogueDetailData &detail);
    void onReloadSignal();
    void updatePicture(qint64 positionMs);
    void preloadImages(int sentenceIndex);
    void toast(const QString &text);
    BookReadSettingController *settings() const;

    Params m_params;
    QPointer<media::TxVodPlayerGetController> m_player;
    media::TimerSource *m_timers = nullptr;
    std::function<void(const QString &)> m_preload;
    std::function<int(int)> m_randomPick;

    bool m_started = false;
    int m_generation = 0;
    std::optional<BookDetailData> m_bookDetail;
    std::optional<CatalogueDetailData> m_chapterDetail;
    std::optional<qint64> m_currentCatalogueId;
    std::vector<SentenceDtoList> m_sentences;
    std::vector<MediaImage> m_mediaImages;
    bool m_showPictures = true;
    int m_positionListener = -1;
    qint64 m_lastPositionMs = -1;
    int m_preloadedSentence = -1;
    QPointer<QObject> m_controlsTimer;
};

} // namespace reader
