#pragma once

// The spell step's page of the word-study page. Filled in when the word steps arrive.

#include "page/word/word_detail/widget/StepPlaceholderView.h"

namespace wordstudy {

class SpellView : public StepPlaceholderView {
    Q_OBJECT
public:
    explicit SpellView(qint64 firstWordsBasicId, QWidget *parent = nullptr)
        : StepPlaceholderView(StepType::spell, firstWordsBasicId, parent)
    {
    }
};

} // namespace wordstudy
