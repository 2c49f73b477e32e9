#pragma once

// Filled in when the word notebook pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsAddController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsAddView : public core::PlaceholderView<WordsAddController> {
public:
    WordsAddView() : PlaceholderView(QStringLiteral("添加单词")) {}
};

class WordsAddRoute : public core::PlaceholderRoute<WordsAddController, WordsAddView> {
public:
    QString name() const override { return QStringLiteral("/words_add"); }
};

} // namespace notebook
