#pragma once

// The plan review list, "/page/word/word_study_review" {"planId", "bookName"}.

#include "core/base/BaseViewRoute.h"
#include "page/word/word_study_review/WordsListReviewView.h"

namespace notebook {

class WordsListReviewRoute : public core::BaseViewRoute<WordsListReviewController> {
public:
    static inline const QString kName = QStringLiteral("/page/word/word_study_review");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsListReviewView; }
    WordsListReviewController *controller(const QVariant &arguments) const override
    {
        return new WordsListReviewController(arguments.toMap());
    }

    // Opens the page; settles when it closes.
    static core::Future<QVariant> toPage(QWidget *context, const QVariantMap &arguments);
};

} // namespace notebook
