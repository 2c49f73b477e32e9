#pragma once

// The write step's page of the word-study page. Filled in when the word steps arrive.

#include "page/word/word_detail/widget/StepPlaceholderView.h"

namespace wordstudy {

class WriteView : public StepPlaceholderView {
    Q_OBJECT
public:
    explicit WriteView(qint64 firstWordsBasicId, QWidget *parent = nullptr)
        : StepPlaceholderView(StepType::write, firstWordsBasicId, parent)
    {
    }
};

} // namespace wordstudy
