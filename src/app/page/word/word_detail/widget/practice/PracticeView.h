#pragma once

// The practice step's page of the word-study page. Filled in when the word steps arrive.

#include "page/word/word_detail/widget/StepPlaceholderView.h"

namespace wordstudy {

class PracticeView : public StepPlaceholderView {
    Q_OBJECT
public:
    explicit PracticeView(qint64 firstWordsBasicId, QWidget *parent = nullptr)
        : StepPlaceholderView(StepType::practice, firstWordsBasicId, parent)
    {
    }
};

} // namespace wordstudy
