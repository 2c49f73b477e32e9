#pragma once

// The notebook list's route "/words_note_list" (no arguments).

#include "core/base/BaseViewRoute.h"
#include "page/word/words_note_list/WordsNoteListView.h"

namespace notebook {

class WordsNoteListRoute : public core::BaseViewRoute<WordsNoteListController> {
public:
    static inline const QString kName = QStringLiteral("/words_note_list");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsNoteListView; }
    WordsNoteListController *controller(const QVariant &) const override { return new WordsNoteListController; }

    // Opens the page; nobody waits for it.
    static void toPage(QWidget *context);
};

} // namespace notebook
