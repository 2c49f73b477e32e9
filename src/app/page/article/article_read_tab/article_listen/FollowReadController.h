#pragma once

// The follow-read mode's controller: the article's sentences as cards, one current; its model
// voice (the sentence's stretch of the whole-article recording), the learner's recording of it,
// the recorder and the scoring of a take. Each learner's takes and scores are kept per sentence
// in the table article_read_sentences; the takes are files in the recordings folder named per
// learner, article and sentence (media::RecordingFiles, kind "article").
//
// A new take is recorded beside the old one and only replaces it when it stopped well: until
// then the old take and its score stay. A scoring failure is never kept as a score: the card
// waits for one, and the next tap on it scores the take again.

#include "common/audio/DefaultVoiceUtils.h"
#include "common/audio/IRecorder.h"
#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/VoiceDto.h"
#include "core/base/Controller.h"

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace article {

using model::sw_book_read_detail::SenList;
using model::sw_book_read_detail::SwBookReadDetail;
using media::voice_dto::VoiceDto;

inline const QString kRecordingKind = QStringLiteral("article");
inline const QString kRecordingBusyText = QStringLiteral("录音中，请稍后再试");
inline const QString kNoOwnVoiceText = QStringLiteral("暂无我的发音");
inline const QString kRecordFailedText = QStringLiteral("录音失败!");
inline const QString kScoreUploadFailedText = QStringLiteral("上传失败");
inline const QString kScoringCaption = QStringLiteral("测评中...");

// One learner's follow-read of one article sentence: a row of article_read_sentences.
struct ScoreResultEntity {
    qint64 bookId = 0;
    qint64 sentenceId = 0;
    QString userId;
    std::optional<QString> localPath; // the take's bare file name in the recordings folder
    std::optional<VoiceDto> result;   // none while a take waits for its score

    bool hasWordScores() const { return result && !result->textScoreList.empty(); }

    // The rows of one article and learner, in the order they come back; an unreadable result
    // reads as none.
    static core::Future<std::vector<ScoreResultEntity>> queryDBByBookId(qint64 bookId, const QString &userId);
    // Inserts the row when the triple has none (result NULL); returns the record without result.
    static core::Future<ScoreResultEntity> insertOrUpdate(qint64 bookId, const QString &localPath, qint64 sentenceId,
                                                         const QString &userId);
    // Writes the result (only when there is one).
    core::Future<void> updateDB() const;
    // Empties the row's result: its take has been replaced.
    core::Future<void> clearResultDB() const;
    core::Future<void> deleteDB() const;
};

// The score badge picture for a score text: 0 below 40, 1 from 40 to 79, 2 from 80.
int scoreBand(const QString &score);
QString scoreBadgeAsset(const QString &score);

class ArticleListenFollowAndReadController : public core::Controller {
    Q_OBJECT
public:
    explicit ArticleListenFollowAndReadController(SwBookReadDetail detail, QObject *parent = nullptr);
    ~ArticleListenFollowAndReadController() override;

    const SwBookReadDetail &detail() const { return m_detail; }
    const std::vector<SenList> &sentences() const { return m_sentences; }
    std::vector<ScoreResultEntity> &records() { return m_records; }
    const ScoreResultEntity *recordOf(qint64 sentenceId) const;

    int currentIndex() const { return m_currentIndex; }
    const SenList *currentSentence() const;
    qint64 currentStartMillisecond() const { return m_startMs; }
    // Where the model voice stops; none for the last sentence while the recording's length is
    // unknown (it then plays to the end).
    std::optional<qint64> nextStartMillisecond() const { return m_nextMs; }
    bool isReady() const { return m_ready; }
    bool isStandardPlaying() const { return m_standardPlaying; }
    bool isRecording() const { return m_recording; }
    bool isOwnVoicePlaying() const;
    // The learner whose takes these are; empty when nobody is logged in.
    static QString learnerId();

    // Start-up once the view is shown: players, the first sentence, the learner's records.
    core::Future<void> onReady();
    core::Future<void> initHistory();
    void setCurrentSentence(int index);
    // A card tap: stops what plays and the recorder, makes the card current, plays its voice.
    void tapSentence(int index, QWidget *context);

    core::Future<void> playStandardVoice();
    core::Future<void> stopStandardIfNeeded();
    core::Future<void> playSound();
    core::Future<void> stopPlayerIfNeeded();
    // The record control: a learner first, the microphone next; then start or stop.
    core::Future<void> handlePermissionToRecord(QWidget *context);
    core::Future<void> startRecord();
    core::Future<void> stopRecorder(QWidget *context = nullptr);
    core::Future<void> uploadScoringData(QWidget *context = nullptr);
    core::Future<void> deleteScoreResult(qint64 sentenceId);
    // The pause handler: the model voice and the learner's recording stop; a take goes on.
    core::Future<void> pauseAudioOnTabChange();
    // Whether the recorder reports that it records.
    core::Future<bool> recorderIsRecording();

    // The full path of a take's bare name (none when it would lie outside the folder).
    static std::optional<QString> takePath(const QString &name);

    media::DefaultVoiceUtils &standardPlayer() { return *m_standardPlayer; }
    media::DefaultVoiceUtils &ownPlayer() { return *m_ownPlayer; }

    void onClose() override;
    bool closed() const { return m_closed; }

signals:
    void changed();
    // After the start-up: the list goes back to its first card.
    void jumpToTopRequested();

private:
    void rebuild() { emit changed(); }
    int indexOfSentence(qint64 sentenceId) const;
    ScoreResultEntity *mutableRecordOf(qint64 sentenceId);
    // Keeps a take that stopped well: replaces the old file, clears the old score.
    core::Future<void> keepTake(qint64 sentenceId, const QString &name, const QString &tempPath);

    SwBookReadDetail m_detail;
    std::vector<SenList> m_sentences;
    std::vector<ScoreResultEntity> m_records;
    int m_currentIndex = -1;
    qint64 m_startMs = 0;
    std::optional<qint64> m_nextMs;
    bool m_ready = false;
    bool m_standardPlaying = false;
    bool m_recording = false;
    bool m_closed = false;
    std::unique_ptr<media::IRecorder> m_recorder;
    media::DefaultVoiceUtils *m_ownPlayer;
    media::DefaultVoiceUtils *m_standardPlayer;
    // The take being recorded.
    qint64 m_takeSentenceId = 0;
    QString m_takeName;
    QString m_takeTempPath;
};

} // namespace article
