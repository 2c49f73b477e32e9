#pragma once

// The read-aloud step: the word, its phonetic row, the model voice, the learner's take scored
// by the pronunciation service (a phrase as a sentence), the overall score with a face, stars
// and a feedback sound, and for a single word one column per spelled part with its phonemes
// (a tap plays the phoneme). Scores live only until the word changes.

#include "page/word/word_detail/bean/ReadScore.h"
#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace core {
class CustomNetworkImage;
}
namespace interaction {
class PlayingAnimation;
}

namespace wordstudy {

class PhoneticView;
class ReadButtons;
class SightGate;
class ReadRecording;
class ScorePill;
class WordLine;

// One phoneme column of a scored word.
struct PhonemeColumn {
    QString spell;
    QString key; // the phonemes joined
    int score = 0;
};

class ReadAllView : public QWidget {
    Q_OBJECT
public:
    // The landscape card's word line; none in portrait.
    WordLine *wordLine() const;
    ReadAllView(const WordDetailBean &bean, bool desktopLandscape, QWidget *parent = nullptr);
    ~ReadAllView() override;

    // Arranges the view for the other layout when the window turns; the take and the score
    // stay.
    void setLandscape(bool landscape);

    void setBean(const WordDetailBean &bean);
    static QList<PhonemeColumn> phonemeColumnsOf(const ReadResult &result);

    ReadRecording *recording() const { return m_recording; }
    // The landscape layout's own word line and phonetic row.
    PhoneticView *phoneticView() const;
    ReadButtons *buttons() const { return m_buttons; }
    // Parts and state, for tests.
    ScorePill *scorePill() const;
    bool isScoreShown() const;
    QList<QWidget *> phonemeColumns() const { return m_columns; }
    int selectedPhonemeIndex() const { return m_selectedPhoneme; }
    void tapPhoneme(int index);
    bool isRecordingAnimationShown() const;
    bool isPictureShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    core::Future<ReadResult> score(const QString &file);
    void onScored();
    void refresh();
    void reset();
    QWidget *buildPhonemeScores();
    void placeRecordingAnimation();
    void arrange();

    SightGate *m_gate;
    WordDetailBean m_bean;
    bool m_landscape;
    QPointer<WordLine> m_word;
    QPointer<PhoneticView> m_phonetic;
    ReadRecording *m_recording;
    ReadButtons *m_buttons;
    ScorePill *m_pill;
    QWidget *m_pillHolder;
    QWidget *m_emptyPill;
    QWidget *m_scoresBox;
    QVBoxLayout *m_scoresHolder;
    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_scores;
    QPointer<core::CustomNetworkImage> m_picture;
    QWidget *m_recordingArea;
    interaction::PlayingAnimation *m_recordingGif;
    QList<QWidget *> m_columns;
    int m_selectedPhoneme = -1;
};

class ReadView : public QWidget {
    Q_OBJECT
public:
    explicit ReadView(qint64 firstWordsBasicId, QWidget *parent = nullptr);

    ReadAllView *allView() const;
    PhoneticView *phoneticView() const;
    WordLine *wordLine() const;

private:
    void build();
    void refresh();

    SightGate *m_gate;
    qint64 m_firstWordsBasicId;
    bool m_landscape = true;
    QPointer<QWidget> m_body;
    QPointer<ReadAllView> m_all;
    QPointer<PhoneticView> m_phonetic;
    QPointer<WordLine> m_word;
};

} // namespace wordstudy
