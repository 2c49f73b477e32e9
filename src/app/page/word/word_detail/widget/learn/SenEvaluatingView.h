#pragma once

// The sentence-evaluation sheet the learn step opens for an example sentence: the sentence and
// its translation, the model voice, the learner's take scored as a sentence, and the score with
// a face, stars, completeness, accuracy and fluency and the words coloured by how well each was
// said. Nothing but the take's file outlives the sheet; each opening starts unscored.

#include "page/word/word_detail/bean/ReadScore.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace interaction {
class PlayingAnimation;
}

namespace wordstudy {

class ReadButtons;
class ReadRecording;
class ScorePill;

class SenEvaluatingView : public QWidget {
    Q_OBJECT
public:
    SenEvaluatingView(const QString &sentence, const QString &chinese, const QString &voiceUrl, QWidget *parent = nullptr);
    ~SenEvaluatingView() override;

    QString sentence() const { return m_sentence; }
    QString voiceUrl() const { return m_voiceUrl; }

    // The word colours of the score display by colour class.
    static QColor scoreColour(std::int64_t colourClass);

    ReadRecording *recording() const { return m_recording; }
    ReadButtons *buttons() const { return m_buttons; }
    bool isScoreShown() const;
    ScorePill *scorePill() const { return m_pill; }
    // The texts of the score display ("完整度90分" ...) and the coloured words, for tests.
    QStringList detailTexts() const;
    QList<QPair<QString, QColor>> scoredWords() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    core::Future<ReadResult> score(const QString &file);
    void refresh();
    void placeRecordingAnimation();

    QString m_sentence;
    QString m_voiceUrl;
    ReadRecording *m_recording;
    ReadButtons *m_buttons;
    QWidget *m_scoreArea;
    QVBoxLayout *m_scoreColumn;
    ScorePill *m_pill;
    QPointer<QWidget> m_details;
    QStringList m_detailTexts;
    QList<QPair<QString, QColor>> m_words;
    interaction::PlayingAnimation *m_recordingGif;
};

} // namespace wordstudy
