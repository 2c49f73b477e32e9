#pragma once

// The phonetic row under the word of every step: the word's pronunciation between grey
// slashes, coloured piece by piece when the server split the word, and a sound icon. A tap
// plays the word (and stops the learn card's own reading); the icon loops until the sound
// ends. While the read step records, the read step's row ignores taps.

#include "page/word/word_detail/bean/StepBean.h"
#include "page/word/word_detail/widget/learn/LearnUtil.h"

#include <QWidget>

class QLabel;

namespace interaction {
class PlayingAnimation;
}

namespace wordstudy {

struct PhoneticSpan {
    QString text;
    QColor colour;
};

class PhoneticView : public QWidget {
    Q_OBJECT
public:
    PhoneticView(qint64 wordId, StepType stepType, QWidget *parent = nullptr);

    // The row's text by split kind, slashes included.
    static QList<PhoneticSpan> spansOf(const WordDetailBean &bean);

    // The read step's landscape row follows the current word's id.
    void setWordId(qint64 wordId);
    QString text() const;
    bool isAnimating() const;
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    qint64 m_wordId;
    qint64 m_nowId = -1;
    StepType m_stepType;
    QString m_plain;
    QLabel *m_label;
    interaction::PlayingAnimation *m_icon;
};

} // namespace wordstudy
