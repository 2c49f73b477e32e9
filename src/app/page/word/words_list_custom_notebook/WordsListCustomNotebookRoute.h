#pragma once

// The own-notebook word list's route "/words_list_custom_notebook"; its arguments are the map
// the notebook list builds ("notebookId", "notebookCover", "notebookName", "wordsNumber").

#include "core/base/BaseViewRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookView.h"

namespace notebook {

class WordsListCustomNotebookRoute : public core::BaseViewRoute<WordsListCustomNotebookController> {
public:
    static inline const QString kName = QStringLiteral("/words_list_custom_notebook");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsListCustomNotebookView; }
    WordsListCustomNotebookController *controller(const QVariant &arguments) const override
    {
        return new WordsListCustomNotebookController(arguments.toMap());
    }

    // Opens the page; settles with its result when it closes.
    static core::Future<QVariant> toPage(QWidget *context, const QVariantMap &arguments);
};

} // namespace notebook
