#pragma once

// Filled in when the word-plan pages arrive.

#include "core/base/PlaceholderPages.h"

namespace notebook {

class BookListController : public core::PlaceholderController {
    Q_OBJECT
public:
    using PlaceholderController::PlaceholderController;
};

class BookListView : public core::PlaceholderView<BookListController> {
public:
    BookListView() : PlaceholderView(QStringLiteral("选择词书")) {}
};

class BookListRoute : public core::PlaceholderRoute<BookListController, BookListView> {
public:
    QString name() const override { return QStringLiteral("/page/word/word_study_plan/book_list"); }
};

} // namespace notebook
