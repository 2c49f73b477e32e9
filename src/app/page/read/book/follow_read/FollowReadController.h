#pragma once

// The read-after list of a chapter: one card per sentence; the current one plays its model
// voice from the chapter player, records the learner and gets the take scored. Each scored
// take is kept per learner and sentence (read_sentences) and shown again on every visit.
//
// A take belongs to the sentence it was started on: sentence, file and text are captured when
// recording starts, and its score lands there even when another card has been picked since.
// Stopping and scoring run in a job that outlives the page, so leaving the list while a take
// is recorded or scored still stores its score; the job then releases the recorder.

#include "FollowReadServices.h"
#include "ScoreResultEntity.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/BaseController.h"
#include "page/read/book/exercise_page/helpers/PracticePlayer.h"

#include <QPointer>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace reader {

class FollowReadController : public core::BaseController {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using SentenceDtoList = model::catalogue_detail_data::SentenceDtoList;
    using Duration = std::chrono::milliseconds;

    static inline const QString kRecordingKind = QStringLiteral("book");
    static inline const QString kRecordingBusy = QStringLiteral("录音中，请稍后再试");
    static inline const QString kNoOwnVoice = QStringLiteral("暂无我的发音");
    static inline const QString kRecordFailed = QStringLiteral("录音失败!");
    static inline const QString kUploadFailed = QStringLiteral("上传失败");
    static inline const QString kScoring = QStringLiteral("测评中...");

    FollowReadController(qint64 bookId, std::optional<QString> bookName, CatalogueDetailData chapter,
                         qint64 catalogueId, int initialIndex, QObject *parent = nullptr);
    ~FollowReadController() override;

    core::Future<void> loadData() override;
    void onClose() override;

    const CatalogueDetailData &chapter() const { return m_chapter; }
    const QList<SentenceDtoList> &sentences() const { return m_sentences; }
    QString bookName() const { return m_bookName.value_or(QString()); }
    int initialIndex() const { return m_initialIndex; }
    const QList<ScoreResultEntity> &history() const { return m_history; }
    const ScoreResultEntity *entityOf(qint64 sentenceId) const;
    int currentIndex() const { return m_currentIndex; }
    const SentenceDtoList *currentSentence() const;
    Duration currentStartMillisecond() const { return m_currentStart; }
    Duration nextStartMillisecond() const;

    bool isReady() const { return m_ready; }
    bool isStandardPlaying() const { return m_standardPlaying; }
    bool isRecording() const { return m_recording; }
    bool isOwnVoicePlaying() const;
    bool isScoring() const { return m_scoring > 0; }

    // Start-up, once the page shows: subscriptions, the start sentence and the history.
    void onReady();
    core::Future<void> initHistory();
    void setCurrentSentence(int index);
    void playStandardVoice();
    core::Future<void> stopStandardIfNeeded();
    core::Future<void> stopPlayerIfNeeded();
    core::Future<void> handlePermissionToRecord();
    core::Future<void> startRecord();
    // Ends a running take and scores it; also resends an unscored take of the current sentence.
    core::Future<void> stopRecorder();
    void playSound();
    core::Future<void> deleteScoreResult(qint64 sentenceId);
    // The card tap: stop voices and the take (scored for its own sentence), then select.
    void tapCard(int index);
    // The back control: stops, scores what is pending, never waits.
    void back();

    // The chapter player's position (tests and the page's forwarding).
    void onPlayerPosition(Duration position);

private:
    struct Take {
        qint64 sentenceId = 0;
        QString userId;
        QString fileName;
        QString text;
    };
    ScoreResultEntity *entityFor(qint64 sentenceId);
    struct ScoringRequest {
        ScoreResultEntity snapshot;
        QString text;
    };
    using ScoreFunction = decltype(FollowReadServices::score);
    std::optional<ScoringRequest> requestFor(const Take &take) const;
    static core::Future<void> runScoring(QPointer<FollowReadController> self, ScoringRequest request,
                                         ScoreFunction score);
    std::optional<Take> pendingTakeOfCurrent() const;
    void stopModelVoiceAtEnd();
    void endStandard();

    CatalogueDetailData m_chapter;
    QList<SentenceDtoList> m_sentences;
    qint64 m_bookId;
    qint64 m_catalogueId;
    std::optional<QString> m_bookName;
    int m_initialIndex;
    QList<ScoreResultEntity> m_history;
    int m_currentIndex = -1;
    Duration m_currentStart{0};
    Duration m_nextStart{0};
    bool m_ready = false;
    bool m_standardPlaying = false;
    bool m_recording = false;
    bool m_micPermitted = false;
    int m_scoring = 0;
    QSet<qint64> m_inFlight;
    std::optional<Take> m_take;
    FollowReadServices m_services;
    std::shared_ptr<media::IRecorder> m_recorder;
    QPointer<OwnVoicePlayer> m_ownVoice;
    QPointer<PracticePlayer> m_player;
};

} // namespace reader
