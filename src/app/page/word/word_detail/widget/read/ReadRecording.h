#pragma once

// The recording cycle of the read step and of the sentence sheet: start a take, mark it for
// discarding while a long press slides off the record button, stop it and have it scored, and
// forget it all on a reset. A take is "<kind>_<learner key>_<word id>.wav" in the recordings
// folder, so a retake of the same word replaces the earlier file; without a learner there is
// no take. A reset, or the owner going, while a take runs cancels the take and removes its
// file; a finished earlier file stays where it is.

#include "common/audio/IRecorder.h"
#include "page/word/word_detail/bean/ReadScore.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace wordstudy {

inline const QString kRecordFailedText = QStringLiteral("录音失败!");
inline const QString kScoringText = QStringLiteral("测评中...");
inline const QString kScoringFailedText = QStringLiteral("评测失败,稍后重试");
inline const QString kNoRecordingText = QStringLiteral("暂无发音");

class ReadRecording : public QObject {
    Q_OBJECT
public:
    // What the owner asks of the scorer for a finished take; a failure of the future (also
    // "no learner" or missing texts) counts as a failed scoring.
    using Scoring = std::function<core::Future<ReadResult>(const QString &file)>;

    // `kind`: the file name's kind ("word", "wordsentence"); `flagsReadStep`: whether this
    // cycle keeps the process-wide readRecordingActive (only the read step does).
    ReadRecording(QString kind, bool flagsReadStep, QWidget *overlayContext, QObject *parent = nullptr);
    ~ReadRecording() override;

    // True while the read step records; the phonetic row ignores taps meanwhile.
    static bool readRecordingActive();

    void setScoring(Scoring scoring) { m_scoring = std::move(scoring); }

    bool isRecording() const { return m_isRecording; }
    bool isCancel() const { return m_isCancel; }
    const QString &filePath() const { return m_filePath; }
    const ReadResult &result() const { return m_result; }

    // Starts a take for the word `wordId` (the caller has asked for the microphone).
    void start(qint64 wordId);
    // Stops the take; unless it is marked for discarding, scores it without waiting.
    void stop();
    // The long press's mark: true while the pointer is outside the record button.
    void setCancel(bool cancel);
    // The reset of a word change: a running take is cancelled and removed; result and file
    // are forgotten.
    void reset();

signals:
    void changed();
    // A scoring has ended (the result is in `result()`).
    void scored();

private:
    media::IRecorder &recorder();
    void setRecordingFlags(bool recording);
    void failStart();
    void discardRunningTake();
    void score(const QString &file);

    QString m_kind;
    bool m_flagsReadStep;
    QPointer<QWidget> m_overlayContext;
    std::unique_ptr<media::IRecorder> m_recorder;
    Scoring m_scoring;
    bool m_isRecording = false;
    bool m_isCancel = false;
    QString m_filePath;
    ReadResult m_result;
    // Changed by every start and reset, so a step that finishes for an earlier take does nothing.
    int m_generation = 0;
};

} // namespace wordstudy
