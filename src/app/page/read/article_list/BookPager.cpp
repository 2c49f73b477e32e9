/*
 * Builds one growing list from numbered pages that a caller-supplied function fetches. restart()
 * and refresh() raise a generation number, and each request remembers the number it started under,
 * so its handlers return at once when a newer list has begun meanwhile. An answer that still
 * counts updates the page number and the books, tells the refresh controller how the pull ended
 * and emits booksChanged(). A failure only reaches the refresh controller.
 */
#include "page/read/article_list/BookPager.h"

#include "core/base/RefreshController.h"

namespace browse {


BookPager::BookPager(Rules rules, QObject *parent)
    : QObject(parent), m_rules(rules), m_refresh(new core::RefreshController(this))
{
}

core::Future<void> BookPager::restart(Fetch fetch)
{
    m_fetch = std::move(fetch);
    ++m_generation;
    m_pageNo = 0;
    m_books.clear();
    ++m_listVersion;
    // A pull still running belongs to the list that is gone.
    if (m_refresh->phase() == core::RefreshController::Phase::refreshing)
        m_refresh->refreshCompleted();
    else if (m_refresh->phase() == core::RefreshController::Phase::loading)
        m_refresh->loadComplete();
    m_refresh->resetNoData();
    emit booksChanged();
    return loadPage(1);
}

core::Future<void> BookPager::loadMore()
{
    // With no fetch function no answer will ever end the pull, so it is ended here.
    if (!m_fetch) {
        m_refresh->loadComplete();
        return core::Future<void>::resolved();
    }
    return loadPage(m_pageNo + 1);
}

core::Future<void> BookPager::loadPage(qint64 pageNo)
{
    if (!m_fetch)
        return core::Future<void>::resolved();
    const quint64 generation = m_generation;
    return m_fetch(pageNo)
        .then(this,
              [this, generation, pageNo](const std::vector<BookShelf> &page) {
                  if (generation != m_generation)
                      return;
                  m_pageNo = pageNo;
                  // 16 books are a full page and keep the pull-up open; 15 or none end the list. A
                  // list of exactly 32 books therefore ends only when page 3 arrives empty.
                  if (int(page.size()) < kBookPageSize)
                      m_refresh->loadNoData();
                  else
                      m_refresh->loadComplete();
                  m_books.insert(m_books.end(), page.begin(), page.end());
                  emit booksChanged();
              })
        .onFailed(this, [this, generation](const core::Failure &) {
            if (generation != m_generation)
                return;
            // The footer offers the pull-up again; the page number stays, so it asks this page.
            m_refresh->loadFailed();
        });
}

core::Future<void> BookPager::refresh()
{
    if (!m_fetch) {
        m_refresh->refreshCompleted();
        return core::Future<void>::resolved();
    }
    // Raised before asking, so that a further page still on its way cannot be appended to the
    // refreshed list.
    const quint64 generation = ++m_generation;
    if (m_rules.refreshClearsFirst) {
        m_pageNo = 0;
        m_books.clear();
        ++m_listVersion;
        emit booksChanged();
    }
    return m_fetch(1)
        .then(this,
              [this, generation](const std::vector<BookShelf> &page) {
                  if (generation != m_generation)
                      return;
                  m_pageNo = 1;
                  m_books = page;
                  ++m_listVersion;
                  m_refresh->refreshCompleted();
                  if (m_rules.refreshMarksEnd && int(page.size()) < kBookPageSize)
                      m_refresh->setNoMoreData(true);
                  emit booksChanged();
              })
        .onFailed(this, [this, generation](const core::Failure &) {
            if (generation != m_generation)
                return;
            m_refresh->refreshFailed();
        });
}

void BookPager::markNotCollected(qint64 bookId)
{
    // The loop goes on after a match, since the same book may stand in more than one page. No
    // signal is emitted and the list version stays.
    for (auto &book : m_books)
        if (book.bookId == bookId)
            book.collectStatus = 0;
}

} // namespace browse
