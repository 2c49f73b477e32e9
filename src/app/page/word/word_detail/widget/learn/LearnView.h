#pragma once

// The learn step's page of the word-study page. Filled in when the word steps arrive.

#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/word_detail/widget/StepPlaceholderView.h"

namespace wordstudy {

class LearnView : public StepPlaceholderView {
    Q_OBJECT
public:
    explicit LearnView(qint64 firstWordsBasicId, const WordDetailParam &param, QWidget *parent = nullptr)
        : StepPlaceholderView(StepType::learn, firstWordsBasicId, parent), m_param(param)
    {
    }

    const WordDetailParam &param() const { return m_param; }

private:
    WordDetailParam m_param;
};

} // namespace wordstudy
