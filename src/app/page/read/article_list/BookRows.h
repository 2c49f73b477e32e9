#pragma once

// The row of one book in the category tabs and the book search, and the room each row takes.

#include "common/repository/model/BookShelf.h"

#include <functional>

class QWidget;

namespace browse {

class BookRowList;

// Sets the list's row pitch and side margins for book rows.
void prepareBookRowList(BookRowList *list);
// The row of `book`; `onCollectCancelled` is told the book's id when the learner cancelled
// its collection, so that the list's own copy of the book follows.
QWidget *makeBookRow(const net::book_shelf::BookShelf &book, std::function<void(qint64)> onCollectCancelled = {});

} // namespace browse
