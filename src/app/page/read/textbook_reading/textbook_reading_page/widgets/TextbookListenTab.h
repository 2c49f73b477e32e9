#pragma once

// The "听读" tab: every sentence of the unit page by page in one lazily built list under a
// header, a player bar, sentence-by-sentence playback in four play modes with the hand-over
// to another unit, the spoken word boxed, grammar colours with their legend and the Chinese
// line on demand. Each unit gets a fresh instance with its own player.

#include "common/audio/PlayModes.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookTabCommon.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace core {
class ElidedLabel;
class PositionedList;
}
namespace media {
class DefaultVoiceUtils;
}

namespace textbook {

struct TextbookListenConfig {
    QString title;
    std::vector<TextbookLessonSection> sections;
    bool isActiveTab = false;
    double textScale = 1.0;
    media::PlayMode playMode = media::PlayMode::SingleCycle;
    std::function<void(media::PlayMode)> onPlayModeChanged;
    double speed = 1.0;
    std::function<void(double)> onSpeedChanged;
    std::function<void()> onOpenUnitDrawer;
    std::function<core::Future<bool>(media::PlayMode)> onUnitPlaybackCompleted;
};

inline const QString kNoTextContent = QStringLiteral("暂无课文内容");

class TextbookListenTab : public TextbookTab {
    Q_OBJECT
public:
    explicit TextbookListenTab(TextbookListenConfig config, QWidget *parent = nullptr);
    ~TextbookListenTab() override;

    // A rebuilt configuration from the page: a new mode or speed takes effect at once.
    void setConfig(TextbookListenConfig config);

    core::Future<void> playFirstSentence();
    core::Future<void> pausePlayback() override;

    // The controls' actions.
    void selectSentence(int index, bool restart = false);
    void togglePlayback();
    void previous();
    void next();
    void toggleSyntax();
    void toggleChinese();
    void openPlayModeSheet();
    void openSpeedSheet();
    // The learner dragged or wheeled the list.
    void noteUserDrag();

    int selectedIndex() const { return m_selected; }
    int sentenceCount() const { return int(m_sentences.size()); }
    bool playbackActive() const { return m_active; }
    bool playerPlaying() const { return m_playerPlaying; }
    bool syntaxDisplay() const { return m_syntax; }
    bool chineseDisplay() const { return m_chinese; }
    bool draggedWhilePlaying() const { return m_dragged; }
    bool followScrollInProgress() const { return m_followInProgress; }
    media::PlayMode playMode() const { return m_playMode; }
    double speed() const { return m_speed; }
    std::optional<QString> loadedUrl() const { return m_loadedUrl; }
    core::PositionedList *list() const { return m_list; }
    media::DefaultVoiceUtils *player() const { return m_player; }
    QWidget *legend() const { return m_legend; }
    // The list row of a sentence (header rows come before each section's sentences).
    int itemIndexForSentence(int sentence) const;
    // How often each sentence row has painted (for the repaint benchmark).
    int rowPaintCount(int sentence) const;

    void setRandomIndex(std::function<int(int)> pick) { m_randomIndex = std::move(pick); }

    // Shared by the rows while they paint.
    struct RowContext {
        int selected = 0;
        bool syntax = false;
        bool chinese = true;
        bool playing = false;
        double textScale = 1.0;
        std::chrono::milliseconds position{0};
    };

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        int section = -1;  // a header row
        int sentence = -1; // a sentence row
    };

    void buildUi();
    void rebuildItems();
    void refreshControls();
    void refreshHeader();
    void refreshLegend();
    void repaintSentence(int sentence);
    void stopPlayback();
    void setPlaybackActive(bool value);
    core::Future<void> prepareSentenceAudio(int sentence, bool restart);
    void handlePlaybackCompleted();
    void ensureSentenceVisible(int sentence);
    void runFollowScroll(int sentence);
    QString audioUrl(int sentence) const;
    std::vector<bool> playable() const;
    int pick(int bound);
    QWidget *buildRow(int item);

    TextbookListenConfig m_config;
    std::vector<TextbookSentence> m_sentences;
    std::vector<Item> m_items;
    std::vector<int> m_sentenceItem;
    mutable std::vector<int> m_paints;
    RowContext m_rows;

    media::DefaultVoiceUtils *m_player = nullptr;
    int m_selected = 0;
    bool m_syntax = false;
    bool m_chinese = true;
    bool m_active = false;
    bool m_playerPlaying = false;
    bool m_completing = false;
    bool m_firstStartRunning = false;
    bool m_autoStartAllowed = true;
    bool m_followInProgress = false;
    bool m_dragged = false;
    bool m_firstShown = false;
    media::PlayMode m_playMode;
    double m_speed;
    std::chrono::milliseconds m_position{0};
    std::chrono::milliseconds m_duration{0};
    std::optional<QString> m_loadedUrl;
    std::function<int(int)> m_randomIndex;

    core::ElidedLabel *m_title = nullptr;
    QWidget *m_syntaxButton = nullptr;
    TabIcon *m_chineseToggle = nullptr;
    core::PositionedList *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_legend = nullptr;
    TabIcon *m_modeIcon = nullptr;
    QLabel *m_modeLabel = nullptr;
    TabIcon *m_previous = nullptr;
    QWidget *m_playButton = nullptr;
    TabIcon *m_next = nullptr;
    TabIcon *m_speedIcon = nullptr;
    QPointer<QVariantAnimation> m_scrollAnimation;

    friend class ListenSentenceRow;
};

} // namespace textbook
