#pragma once

// One recently read list of the bookshelf (articles by day, or books). It requests only while
// a learner is logged in and it is the page in view; a login or a collect change while it is
// out of view marks it, and it reloads when it comes into view. A logout empties it.

#include "common/repository/model/BookShelf.h"
#include "common/repository/model/SwBookListByTime.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace core {
class RefreshController;
class SmartRefreshWidget;
} // namespace core

namespace bookshelf {

inline const QString kNoReadRecordText = QStringLiteral("暂无阅读记录");

class BookShelfLastReadTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;

    BookShelfLastReadTabPage(int bookType, bool isActive, QWidget *parent = nullptr);

    // The owner's new inputs: whether this tab is now the page in view.
    void setActive(bool isActive);

    int bookType() const { return m_bookType; }
    bool isActive() const { return m_isActive; }
    const std::vector<net::book_shelf::BookShelf> &books() const { return _books; }
    const std::vector<model::sw_book_list_by_time::SwBookListByTime> &articleDays() const { return _articleDays; }
    int pageNo() const { return _pageNo; }
    bool hasMore() const { return _hasMore; }
    bool isLoading() const { return _isLoading; }
    bool pendingRefresh() const { return _pendingRefresh; }
    core::RefreshController *refreshController() const { return _refreshController; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refreshWidget; }

    void _refreshBooks();
    void _loadMoreBooks();

private:
    void _tryLoadInitialData(bool forceRefresh = false);
    void _scheduleRefresh();
    void _resetListState();
    void _buildStateWrapper();
    QWidget *_buildListView();
    bool _isArticleType() const { return m_bookType == 2; }
    bool _isCurrentListEmpty() const { return _isArticleType() ? _articleDays.empty() : _books.empty(); }
    static bool loggedIn();

    int m_bookType;
    bool m_isActive;
    std::vector<net::book_shelf::BookShelf> _books;
    std::vector<model::sw_book_list_by_time::SwBookListByTime> _articleDays;
    core::RefreshController *_refreshController = nullptr;
    int _pageNo = 1;
    bool _isLoading = false;
    bool _hasMore = true;
    bool _hasLoadedOnce = false;
    bool _pendingRefresh = false;
    // Bumped by every reset and refresh: an answer started under an older value is dropped
    // without touching the list or the loading state.
    quint64 m_generation = 0;

    QScrollArea *m_scroll = nullptr;
    core::SmartRefreshWidget *m_refreshWidget = nullptr;
};

} // namespace bookshelf
