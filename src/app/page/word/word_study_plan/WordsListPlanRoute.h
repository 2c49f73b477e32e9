#pragma once

// Today's plan word list, "/page/word/word_study_plan" {"planId", "bookName"}.

#include "core/base/BaseViewRoute.h"
#include "page/word/word_study_plan/WordsListPlanView.h"

namespace notebook {

class WordsListPlanRoute : public core::BaseViewRoute<WordsListPlanController> {
public:
    static inline const QString kName = QStringLiteral("/page/word/word_study_plan");

    QString name() const override { return kName; }
    QWidget *page() const override { return new WordsListPlanView; }
    WordsListPlanController *controller(const QVariant &arguments) const override
    {
        return new WordsListPlanController(arguments.toMap());
    }

    // Opens the page; settles when it closes.
    static core::Future<QVariant> toPage(QWidget *context, const QVariantMap &arguments);
};

} // namespace notebook
