#pragma once

// "听力模式": the article's title and sentences as a list following one whole-article recording
// in the learner's voice; a bottom bar with the progress, cycle toggle, previous, play/pause,
// next and speed. The current sentence lives in the listen handler, so it survives the mode.

#include "common/audio/DefaultVoiceUtils.h"
#include "page/article/article_read_tab/ArticleTabHandlers.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <chrono>
#include <optional>

class QLabel;
class QStackedLayout;
class QVariantAnimation;

namespace core {
class AssetIconView;
class PositionedList;
}
namespace media {
class MediaSlider;
}

namespace article {

class ArticleReadTabController;

inline const QString kFirstSentenceText = QStringLiteral("已经是第一句了");
inline const QString kLastSentenceText = QStringLiteral("已经是最后一句了");
inline constexpr std::array<double, 6> kListenSpeeds{0.5, 0.8, 1.0, 1.2, 1.5, 2.0};

// The sentence a playback position belongs to: the last whose start is at or before it (the
// first for positions before every start); -1 without sentences. A start that cannot be read
// makes the lookup fail (nothing).
std::optional<int> sentenceIndexAt(const std::vector<std::optional<qint64>> &starts, qint64 positionMs);

// The start of every sentence in the recording of `voice` ("MM:SS.mmm"); none where missing or
// unreadable.
std::vector<std::optional<qint64>> sentenceStarts(const model::sw_book_read_detail::SwBookReadDetail &detail,
                                                  PronunciationEnum voice);
QString articleVoiceUrl(const model::sw_book_read_detail::SwBookReadDetail &detail, PronunciationEnum voice);
QString titleVoiceUrl(const model::sw_book_read_detail::SwBookReadDetail &detail, PronunciationEnum voice);

class ArticleListenMode : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSeekGuardMs = 600;
    static constexpr int kScrollPauseMs = 3000;
    static constexpr int kDurationWaitMs = 15000;

    ArticleListenMode(ArticleReadTabController *controller, ListenTabHandler *handler, QWidget *parent = nullptr);
    ~ArticleListenMode() override;

    media::DefaultVoiceUtils &player() { return *m_player; }
    media::DefaultVoiceUtils &titlePlayer() { return *m_titlePlayer; }
    std::optional<PronunciationEnum> loadedVoice() const { return m_loadedVoice; }
    bool autoScrollEnabled() const { return m_autoScroll; }
    std::optional<int> seekGuardIndex() const { return m_guardIndex; }
    core::PositionedList *list() const { return m_list; }
    media::MediaSlider *slider() const { return m_slider; }
    QString positionText() const;
    double currentSpeed() const;

    // The operations behind the controls (public for tests and the bar).
    core::Future<void> loadVoiceSource();
    core::Future<void> ensureVoiceLoaded();
    core::Future<void> seekToSentence(int index);
    void onPlayTapped();
    void onPauseTapped();
    void onPreviousTapped();
    void onNextTapped();
    void onTitleTapped();
    void onSpeedChosen(double speed);
    void titleStopPlay();
    // The learner scrolled the list: following stops for a while.
    void pauseAutoScroll();
    void autoSen(bool force = false);
    bool isSentenceVisible(int index) const;
    // The registered pause handler.
    core::Future<void> pauseAudioOnTabChange();
    void syncSentenceByPosition(qint64 positionMs);

    QWidget *speedButton() const { return m_speedButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const model::sw_book_read_detail::SwBookReadDetail *detail() const;
    int sentenceCount() const;
    std::optional<qint64> startOf(int index) const;
    const std::vector<std::optional<qint64>> &sentenceStartsNow() const;
    void onPosition(qint64 positionMs);
    void startManualSeekGuard(int index);
    void startPlay();
    void refresh();
    void rebuildList();
    QWidget *buildItem(int index);
    void markCurrent(int item, bool current);
    QWidget *buildBar();
    void refreshBar();
    // The time texts and the slider only.
    void refreshProgress();
    void openSpeedMenu();

    QPointer<ArticleReadTabController> m_controller;
    ListenTabHandler *m_handler;
    media::DefaultVoiceUtils *m_player;
    media::DefaultVoiceUtils *m_titlePlayer;
    std::optional<PronunciationEnum> m_loadedVoice;
    core::Future<void> m_voiceLoad = core::Future<void>::resolved();
    bool m_autoScroll = true;
    bool m_programmaticScroll = false;
    std::optional<int> m_guardIndex;
    int m_guardGeneration = 0;
    int m_scrollPauseGeneration = 0;
    int m_seekGeneration = 0;
    int m_shownIndex = -3;
    TranslateMode m_shownMode = TranslateMode::eng;
    FontSizeEnum m_shownSize = FontSizeEnum::Default;
    FontWeightEnum m_shownWeight = FontWeightEnum::Bold;
    int m_shownGeneration = -1;
    struct StartsKey {
        const model::sw_book_read_detail::SwBookReadDetail *detail = nullptr;
        int generation = 0;
        PronunciationEnum voice{};
        bool operator==(const StartsKey &) const = default;
    };
    mutable StartsKey m_startsKey;
    mutable std::optional<std::vector<std::optional<qint64>>> m_starts;

    QStackedLayout *m_stack = nullptr;
    core::PositionedList *m_list = nullptr;
    QWidget *m_hiddenPicture = nullptr;
    QWidget *m_bar = nullptr;
    media::MediaSlider *m_slider = nullptr;
    QLabel *m_positionText = nullptr;
    QLabel *m_durationText = nullptr;
    std::optional<std::pair<qint64, qint64>> m_shownProgress; // position, duration
    core::AssetIconView *m_cycleIcon = nullptr;
    QLabel *m_cycleText = nullptr;
    QWidget *m_playButton = nullptr;
    core::AssetIconView *m_playIcon = nullptr;
    QWidget *m_speedButton = nullptr;
    core::AssetIconView *m_speedIcon = nullptr;
    QList<QWidget *> m_speedItems;
    QVariantAnimation *m_scrollAnimation = nullptr;
};

} // namespace article
