#pragma once

// The book rows of the category tabs and the book search: one BookInfoListWidget per book in
// a LazyRowList, which keeps widgets only for the rows near the viewport.

#include "common/repository/model/BookShelf.h"
#include "widget/list_row/LazyRowList.h"

#include <functional>

namespace browse {

// Lets the page's background show through the list.
void prepareBookRowList(LazyRowList *list);
// Shows `count` rows made by `builder`. A new list starts at its top; more rows of the same
// list (a page appended) keep the place the learner scrolled to and the rows already built.
void showBookRows(LazyRowList *list, int count, const LazyRowList::Builder &builder, bool newList);
// The row of `book`; `onCollectCancelled` is told the book's id once the server accepted the
// cancellation of its collection, so that the list's own copy of the book follows.
QWidget *makeBookRow(const net::book_shelf::BookShelf &book, std::function<void(qint64)> onCollectCancelled = {});

} // namespace browse
