#pragma once

// Filled in when the word notebook pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsListCustomNotebookController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsListCustomNotebookView : public core::PlaceholderView<WordsListCustomNotebookController> {
public:
    WordsListCustomNotebookView() : PlaceholderView(QStringLiteral("我的单词本")) {}
};

class WordsListCustomNotebookRoute : public core::PlaceholderRoute<WordsListCustomNotebookController, WordsListCustomNotebookView> {
public:
    QString name() const override { return QStringLiteral("/words_list_custom_notebook"); }
};

} // namespace notebook
