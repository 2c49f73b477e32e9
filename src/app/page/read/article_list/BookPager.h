#pragma once

// The paged book list behind a category tab and the learning library's grid: pages of 16
// books from page 1, a pull-down refresh that starts again at page 1, a pull-up that asks the
// next page. The page number moves on only when a page has arrived, so the next pull-up after
// a failure asks the same page again. Every restart (a new sub-kind, tab or entry, a refresh)
// drops the answers asked for before it, so books of two sub-kinds never mix.

#include "common/repository/model/BookShelf.h"
#include "core/async/Future.h"

#include <QObject>

#include <functional>
#include <vector>

namespace core {
class RefreshController;
}

namespace browse {

inline constexpr int kBookPageSize = 16;

class BookPager : public QObject {
    Q_OBJECT
public:
    using BookShelf = net::book_shelf::BookShelf;
    // Asks one page of the current list.
    using Fetch = std::function<core::Future<std::vector<BookShelf>>(qint64 pageNo)>;

    struct Rules {
        // A refresh clears the books before it asks (the library) rather than replacing them
        // when the answer arrives (the category tabs).
        bool refreshClearsFirst = false;
        // A short first page of a refresh ends the list (the library); otherwise the next
        // pull-up finds out.
        bool refreshMarksEnd = false;
    };

    explicit BookPager(Rules rules, QObject *parent = nullptr);

    core::RefreshController *refreshController() const { return m_refresh; }
    const std::vector<BookShelf> &books() const { return m_books; }
    // The last page that arrived (0 before the first).
    qint64 pageNo() const { return m_pageNo; }
    // Moves on whenever the books are cleared or replaced rather than appended to.
    quint64 listVersion() const { return m_listVersion; }

    // A new list: the books are cleared and its first page is asked.
    core::Future<void> restart(Fetch fetch);
    // Pull-down: page 1 again.
    core::Future<void> refresh();
    // Pull-up: the page after the last one that arrived.
    core::Future<void> loadMore();
    // The learner cancelled the collection of a book shown: rows made again for it (after
    // scrolling away and back) show it as not collected.
    void markNotCollected(qint64 bookId);

signals:
    void booksChanged();

private:
    core::Future<void> loadPage(qint64 pageNo);

    Rules m_rules;
    core::RefreshController *m_refresh;
    Fetch m_fetch;
    std::vector<BookShelf> m_books;
    qint64 m_pageNo = 0;
    quint64 m_generation = 0;
    quint64 m_listVersion = 0;
};

} // namespace browse
