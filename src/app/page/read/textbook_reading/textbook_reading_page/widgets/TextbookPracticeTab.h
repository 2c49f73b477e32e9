#pragma once

// The "跟读" tab: one card per sentence of the unit; the learner hears the standard voice,
// records a take, has it scored, sees the score and the coloured words, replays the take and
// can delete the score. Takes live in a folder of the private cache, named per learner, unit
// and sentence; scores stay in memory.

#include "common/repository/model/VoiceDto.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingSettings.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookTabCommon.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace media {
class DefaultVoiceUtils;
class IRecorder;
}

namespace textbook {

using media::voice_dto::VoiceDto;

inline const QString kRecordFailedText = QStringLiteral("录音失败!");
inline const QString kScoreFailedText = QStringLiteral("测评失败，请重试");
inline const QString kNoOwnRecordingText = QStringLiteral("暂无我的发音");
inline const QString kTextbookRecordingKind = QStringLiteral("textbook");

// The score badge's band: 0 below 40, 1 from 40 to 79, 2 from 80; a text that is not a whole
// number counts as 0.
int scoreBand(const QString &score);
// The folder of the follow-read takes.
QString textbookRecordingFolder();

struct TextbookPracticeConfig {
    std::vector<TextbookLessonSection> sections;
    bool autoReplay = true;
    double textScale = 1.0;
    qint64 unitId = 0;
};

class TextbookPracticeTab : public TextbookTab {
    Q_OBJECT
public:
    enum class RecordState { idle, starting, recording };
    using Scorer = std::function<core::Future<VoiceDto>(const QString &file, const QString &text, const QString &userId)>;

    explicit TextbookPracticeTab(TextbookPracticeConfig config, QWidget *parent = nullptr);
    ~TextbookPracticeTab() override;

    void setConfig(TextbookPracticeConfig config);
    core::Future<void> pausePlayback() override;

    // The card actions.
    void playStandard(int index);
    core::Future<void> tapRecord(int index);
    void playOwn(int index);
    void deleteScore(int index);

    RecordState recordState() const;
    int selectedIndex() const { return m_selected; }
    int sentenceCount() const { return int(m_sentences.size()); }
    // The key recordings and scores are kept under: the sentence's id, else "i" and its index.
    QString sentenceKey(int index) const;
    std::optional<QString> recordingOf(int index) const;
    std::optional<VoiceDto> scoreOf(int index) const;
    media::DefaultVoiceUtils *standardPlayer() const { return m_standard; }
    media::DefaultVoiceUtils *ownPlayer() const { return m_own; }
    QScrollArea *list() const { return m_scroll; }
    QWidget *card(int index) const { return m_cards.value(index); }

    // Tests replace the scoring service.
    static void setScorer(Scorer scorer);

private:
    core::Future<void> stopRecording(int index, bool replay, bool waitForScore);
    core::Future<void> score(int index, const QString &path);
    // Builds again the cards whose look changed (all of them the first time); the others stay.
    void rebuild();
    void scrollIntoView(int index);
    QWidget *buildCard(int index);
    // Everything a card's look depends on, so a change can tell which cards it touches.
    QString cardLook(int index) const;

    TextbookPracticeConfig m_config;
    std::vector<TextbookSentence> m_sentences;
    media::DefaultVoiceUtils *m_standard = nullptr;
    media::DefaultVoiceUtils *m_own = nullptr;
    std::unique_ptr<media::IRecorder> m_recorder;
    QHash<QString, QString> m_recordings;
    QHash<QString, VoiceDto> m_scores;
    int m_selected = 0;
    bool m_standardPlaying = false;
    bool m_ownPlaying = false;
    std::optional<int> m_recordingIndex;
    bool m_pending = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QList<QWidget *> m_cards;
    QStringList m_cardLooks;
};

} // namespace textbook
