#pragma once

// The practice page's "跟读" tab: the learner picks a sentence, hears its model voice, records
// a take and gets a pronunciation score with the words coloured by quality. Takes are WAV files
// in the recordings folder named per learner, book and sentence; each learner's last score per
// book and sentence is kept in sentence_read_sentences. No widget header: tests drive it
// headless.

#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "core/async/Future.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace media {
class DefaultVoiceUtils;
class IRecorder;
} // namespace media

namespace spoken {

inline const QString kRecordingBusyText = QStringLiteral("录音中，请稍后再试");
inline const QString kNoRecordingText = QStringLiteral("暂无我的发音");
inline const QString kUploadFailedText = QStringLiteral("上传失败");
inline const QString kScoringText = QStringLiteral("测评中...");
// The kind part of the take names of this tab.
inline const QString kSceneRecordingKind = QStringLiteral("scene");

// One learner's record of one sentence of a book.
struct ScoreResultEntity {
    qint64 bookId = 0;
    qint64 sentenceId = 0;
    QString userId;
    QString localPath; // the take's bare file name
    std::optional<media::voice_dto::VoiceDto> result;
};

// The rows of sentence_read_sentences. With the database closed (no password configured)
// nothing is read or kept; recording and scoring still work for the visit.
class ScoreResultStore {
public:
    static core::Future<QList<ScoreResultEntity>> queryDBByBookId(qint64 bookId, const QString &userId);
    // Inserts the row unless one exists for the triple; the entity of the four values.
    static core::Future<ScoreResultEntity> insertOrUpdate(qint64 bookId, const QString &localPath, qint64 sentenceId,
                                                          const QString &userId);
    static core::Future<void> updateDB(const ScoreResultEntity &entity);
    // A new take of the sentence: its stored score goes with the old audio.
    static core::Future<void> clearResult(const ScoreResultEntity &entity);
    static core::Future<void> deleteDB(const ScoreResultEntity &entity);
    // A stored result; nothing for text that is not a score's JSON.
    static std::optional<media::voice_dto::VoiceDto> parseResult(const QString &text);
};

class SentenceFollowReadController : public QObject {
    Q_OBJECT
public:
    using Sentence = model::book_sentence_list::SceneBookSentenceList;

    SentenceFollowReadController(qint64 bookId, model::book_sentence_list::BookSentenceList sentences,
                                 QObject *parent = nullptr);
    ~SentenceFollowReadController() override;

    const qint64 bookId;
    const model::book_sentence_list::BookSentenceList sentences;
    QList<ScoreResultEntity> records;

    bool isReady() const { return m_ready; }
    bool isStandardPlaying() const { return m_standardPlaying; }
    bool isRecording() const { return m_recording; }
    bool isRecordingPlayerPlaying() const;
    int currentIndex() const { return m_currentIndex; }
    std::optional<Sentence> currentSentence() const;
    int sentenceCount() const;
    std::optional<Sentence> sentenceAt(int index) const;
    // The record of a sentence id, if any.
    const ScoreResultEntity *recordFor(qint64 sentenceId) const;

    // The tab's first showing: the first sentence becomes current (its voice plays) and the
    // learner's records are loaded.
    void onReady();
    core::Future<void> initHistory();
    void setCurrentSentence(int index);
    // A tap on a cell outside its controls: everything stops, the sentence becomes current.
    void tapCell(int index);

    void playStandardVoice();
    void stopStandardIfNeeded();
    core::Future<void> playSound();
    core::Future<void> stopPlayerIfNeeded();
    // Stops everything this tab plays or records (the practice page's tab change); a running
    // take is stopped and scored.
    void stopAll();

    core::Future<void> handlePermissionToRecord(QWidget *context = nullptr);
    core::Future<void> startRecord();
    core::Future<void> stopRecorder();
    // Scores the take of sentence `sentenceId` against `text`.
    core::Future<void> uploadScoringData(qint64 sentenceId, const QString &text);
    core::Future<void> deleteScoreResult(const ScoreResultEntity &entity);

    void dispose();

    // The take's path for a stored name, only inside the recordings folder.
    static std::optional<QString> getFilePath(const QString &localPath);

    // The cell's colours (red, orange, green, green) and which one a score badge or a word
    // takes; out-of-range scores and classes are clamped.
    static QList<QColor> cellColours();
    static int badgeColourIndex(const QString &score);
    static int wordColourIndex(std::int64_t colourClass);

    // The learner's id (tests put their own).
    static void setLearnerSource(std::function<QString()> source);
    static QString learnerId();

signals:
    void updated();

private:
    void update() { emit updated(); }
    ScoreResultEntity *mutableRecordFor(qint64 sentenceId);

    std::unique_ptr<media::IRecorder> m_recorder;
    media::DefaultVoiceUtils *m_recordingPlayer;
    media::DefaultVoiceUtils *m_standardPlayer;
    int m_currentIndex = -1;
    bool m_ready = false;
    bool m_standardPlaying = false;
    bool m_recording = false;
    bool m_disposed = false;
    // The sentence a running take belongs to, captured when it started.
    std::optional<qint64> m_takeSentenceId;
    QString m_takeText;
    // Settles when the start of the latest take has gone through or failed. A stop waits for
    // it, so the take that starts is the one stopped and scored, however quick the taps.
    core::Future<void> m_takeStarted = core::Future<void>::resolved();
    bool m_stopping = false;
    // The scoring overlay is up; whoever ends the controller takes it down.
    bool m_scoring = false;
};

} // namespace spoken
