#pragma once

// The plan word-book chooser, "/page/word/word_study_plan/book_list"; its argument is a list
// whose first element is the map {"typeId", "bookId"}.

#include "core/base/BaseViewRoute.h"
#include "page/word/word_study_plan/book_list/BookListView.h"

namespace notebook {

class BookListRoute : public core::BaseViewRoute<BookListController> {
public:
    static inline const QString kName = QStringLiteral("/page/word/word_study_plan/book_list");

    QString name() const override { return kName; }
    QWidget *page() const override { return new BookListView; }
    BookListController *controller(const QVariant &arguments) const override { return new BookListController(arguments); }

    // Opens the chooser; settles when it closes.
    static core::Future<QVariant> toPage(QWidget *context, const QVariantList &arguments);
};

} // namespace notebook
