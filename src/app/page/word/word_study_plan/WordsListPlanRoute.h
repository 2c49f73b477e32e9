#pragma once

// Filled in when the word-plan pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsListPlanController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsListPlanView : public core::PlaceholderView<WordsListPlanController> {
public:
    WordsListPlanView() : PlaceholderView(QStringLiteral("单词计划")) {}
};

class WordsListPlanRoute : public core::PlaceholderRoute<WordsListPlanController, WordsListPlanView> {
public:
    QString name() const override { return QStringLiteral("/page/word/word_study_plan"); }
};

} // namespace notebook
