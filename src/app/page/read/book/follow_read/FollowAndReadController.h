#pragma once

// Follow-and-read ("逐句精读") of a chapter, one sentence at a time: the model voice is the
// chapter's stretch of the sentence, the learner records a take and sees it scored with every
// word coloured. Scores live in memory while the page is open; the takes are the same files as
// the read-after list's, so a take made on either page plays on the other.
//
// A take belongs to the sentence it was started on, and the page does not move to another
// sentence while recording.

#include "FollowReadServices.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/Controller.h"
#include "page/read/book/exercise_page/helpers/PracticePlayer.h"

#include <QHash>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace reader {

class FollowAndReadController : public core::Controller {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using SentenceDtoList = model::catalogue_detail_data::SentenceDtoList;
    using Duration = std::chrono::milliseconds;

    static constexpr Duration kLastSentenceLead{800};
    static inline const QString kSoundFailed = QStringLiteral("音频播放失败");

    FollowAndReadController(CatalogueDetailData chapter, std::vector<SentenceDtoList> sentences, int startIndex,
                            QObject *parent = nullptr);
    ~FollowAndReadController() override;

    // Selects the start sentence and plays its model voice.
    void start();
    void onClose() override;

    const CatalogueDetailData &chapter() const { return m_chapter; }
    const std::vector<SentenceDtoList> &sentences() const { return m_sentences; }
    int sentenceCount() const { return int(m_sentences.size()); }
    int currentIndex() const { return m_currentIndex; }
    Duration currentStartMillisecond() const { return m_currentStart; }
    Duration nextStartMillisecond() const;
    // 0 nothing covered, 1 English, 2 Chinese, 3 both.
    int coverMode = 0;

    bool isStandardPlaying() const { return m_standardPlaying; }
    bool isRecording() const { return m_recording; }
    bool isOwnVoicePlaying() const;
    int recordingIndex() const { return m_recordingIndex; }
    const QHash<int, media::voice_dto::VoiceDto> &scores() const { return m_scores; }
    const media::voice_dto::VoiceDto *scoreAt(int index) const;

    // Moves to sentence `index` (swipe, drawer) and plays its model voice; refused (false)
    // while recording.
    bool selectSentence(int index);
    void playStandardPlaying();
    void stopStandardPlaying();
    void toggleStandard();
    core::Future<void> recordButton();
    core::Future<void> record();
    core::Future<void> stopRecorder();
    void play();
    // The back icon: the chapter player goes back to 0 when it is elsewhere.
    void back();
    void onPlayerPosition(Duration position);

signals:
    void changed();
    // The pager should show `index` (a refused move asks to go back to the current page).
    void pageRequested(int index);

private:
    struct Take {
        int index = 0;
        QString path;
        QString text;
        QString userId;
    };
    void handleTabChange(int index);
    void playFeedback(const QString &scoreText);
    void redraw() { emit changed(); }

    CatalogueDetailData m_chapter;
    std::vector<SentenceDtoList> m_sentences;
    int m_startIndex;
    int m_currentIndex = 0;
    Duration m_currentStart{0};
    Duration m_nextStart{0};
    bool m_standardPlaying = false;
    bool m_recording = false;
    bool m_recorderReady = false;
    bool m_micPermitted = false;
    int m_recordingIndex = 0;
    std::optional<Take> m_take;
    QHash<int, media::voice_dto::VoiceDto> m_scores;
    FollowReadServices m_services;
    std::unique_ptr<media::IRecorder> m_recorder;
    QPointer<OwnVoicePlayer> m_ownVoice;
    QPointer<FeedbackSoundPlayer> m_feedback;
    QPointer<PracticePlayer> m_player;
};

} // namespace reader
