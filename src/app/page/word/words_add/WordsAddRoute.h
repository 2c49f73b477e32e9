#pragma once

// The add-words page's route "/words_add"; arguments "notebookId" (decimal text),
// "notebookCover" and "notebookName".

#include "core/base/BaseViewRoute.h"
#include "page/word/words_add/WordsAddView.h"

namespace notebook {

class WordsAddRoute : public core::BaseViewRoute<WordsAddController> {
public:
    static inline const QString kName = QStringLiteral("/words_add");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsAddView; }
    WordsAddController *controller(const QVariant &arguments) const override
    {
        return new WordsAddController(arguments.toMap());
    }

    // Opens the page; settles with {"result": true, "notebookName": ...} when the learner
    // confirmed a save's result, else with nothing.
    static core::Future<QVariant> toPage(QWidget *context, const QVariantMap &arguments);
};

} // namespace notebook
