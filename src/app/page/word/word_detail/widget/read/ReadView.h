#pragma once

// The read step's page of the word-study page. Filled in when the word steps arrive.

#include "page/word/word_detail/widget/StepPlaceholderView.h"

namespace wordstudy {

class ReadView : public StepPlaceholderView {
    Q_OBJECT
public:
    explicit ReadView(qint64 firstWordsBasicId, QWidget *parent = nullptr)
        : StepPlaceholderView(StepType::read, firstWordsBasicId, parent)
    {
    }
};

} // namespace wordstudy
