#pragma once

// What a step page shows until its step arrives: the step's title and the current word of
// WordDetailController, rebuilt whenever the word changes. Filled in when the word steps arrive.

#include "page/word/word_detail/bean/StepBean.h"

#include <QWidget>

class QLabel;

namespace wordstudy {

class StepPlaceholderView : public QWidget {
    Q_OBJECT
public:
    StepPlaceholderView(StepType type, qint64 firstWordsBasicId, QWidget *parent = nullptr);

    StepType stepType() const { return m_type; }
    qint64 firstWordsBasicId() const { return m_firstWordsBasicId; }
    QString shownText() const;

private:
    void rebuild();

    StepType m_type;
    qint64 m_firstWordsBasicId;
    QLabel *m_word = nullptr;
    QLabel *m_meaning = nullptr;
};

} // namespace wordstudy
