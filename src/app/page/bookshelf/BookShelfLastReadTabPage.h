#pragma once

// One recently read list of the bookshelf (articles by day, or books). It requests only while
// a learner is logged in and it is the page in view; a login or a collect change while it is
// out of view marks it, and it reloads when it comes into view. A logout empties it.

#include "common/repository/model/BookShelf.h"
#include "common/repository/model/SwBookListByTime.h"
#include "page/bookshelf/BookshelfPagedTab.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QGridLayout;
class QScrollArea;

namespace core {
class RefreshController;
class SmartRefreshWidget;
} // namespace core

namespace bookshelf {

inline const QString kNoReadRecordText = QStringLiteral("暂无阅读记录");

class BookShelfLastReadTabPage : public BookshelfPagedTab {
    Q_OBJECT
public:
    BookShelfLastReadTabPage(int bookType, bool isActive, QWidget *parent = nullptr);

    const std::vector<net::book_shelf::BookShelf> &books() const { return _books; }
    const std::vector<model::sw_book_list_by_time::SwBookListByTime> &articleDays() const { return _articleDays; }

    void _refreshBooks();
    void _loadMoreBooks();
    // One page of the recently-read list; a refresh's answer starts the list afresh.
    void _requestPage(int page, quint64 generation, bool refresh);

protected:
    void refreshList() override { _refreshBooks(); }
    void loadMoreList() override { _loadMoreBooks(); }
    void clearItems() override;
    void buildStateWrapper() override;
    // The day list's two columns are measured from the list's width.
    bool laysOutByWidth() const override { return _isArticleType(); }

private:
    QWidget *_buildListView();
    // Adds the books not shown yet to the book grid in view; false when the list must be built
    // anew (another state shown, the window turned, books removed).
    bool appendToBookGrid();
    static QWidget *makeBookRow(const net::book_shelf::BookShelf &book);
    bool _isArticleType() const { return bookType() == 2; }
    bool _isCurrentListEmpty() const { return _isArticleType() ? _articleDays.empty() : _books.empty(); }

    std::vector<net::book_shelf::BookShelf> _books;
    std::vector<model::sw_book_list_by_time::SwBookListByTime> _articleDays;
    // The grid of the book list in view, one item per book shown.
    QPointer<QGridLayout> m_bookGrid;
};

} // namespace bookshelf
