#pragma once

// The row of one book in the category tabs and the book search, and the room each row takes.

#include "common/repository/model/BookShelf.h"

#include <functional>

class QWidget;

namespace browse {

class BookRowList;

// Sets the list's row pitch and side margins for book rows.
void prepareBookRowList(BookRowList *list);
// The row of `book`; `onCollectCancelled` is told when the learner cancelled its collection.
QWidget *makeBookRow(const net::book_shelf::BookShelf &book, std::function<void()> onCollectCancelled = {});

} // namespace browse
