#pragma once

// Filled in when the word-plan pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsListReviewController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsListReviewView : public core::PlaceholderView<WordsListReviewController> {
public:
    WordsListReviewView() : PlaceholderView(QStringLiteral("单词复习")) {}
};

class WordsListReviewRoute : public core::PlaceholderRoute<WordsListReviewController, WordsListReviewView> {
public:
    QString name() const override { return QStringLiteral("/page/word/word_study_review"); }
};

} // namespace notebook
