#pragma once

// Filled in when the word notebook pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class WordsNoteListController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class WordsNoteListView : public core::PlaceholderView<WordsNoteListController> {
public:
    WordsNoteListView() : PlaceholderView(QStringLiteral("生词本")) {}
};

class WordsNoteListRoute : public core::PlaceholderRoute<WordsNoteListController, WordsNoteListView> {
public:
    QString name() const override { return QStringLiteral("/words_note_list"); }
};

} // namespace notebook
