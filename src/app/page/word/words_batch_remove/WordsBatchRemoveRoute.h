#pragma once

// The batch removal page's route "/words_batch_remove"; arguments "notebookId", "type"
// (1 own notebook, 2 default new-word book) and "title".

#include "core/base/BaseViewRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveView.h"

namespace notebook {

class WordsBatchRemoveRoute : public core::BaseViewRoute<WordsBatchRemoveController> {
public:
    static inline const QString kName = QStringLiteral("/words_batch_remove");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsBatchRemoveView; }
    WordsBatchRemoveController *controller(const QVariant &arguments) const override
    {
        return new WordsBatchRemoveController(arguments.toMap());
    }

    // Opens the page; settles when it has closed (it hands back nothing).
    static core::Future<void> toPage(QWidget *context, const QVariantMap &arguments);
};

} // namespace notebook
