#pragma once

// The collections page "我的收藏": the learner's collected phrases, sentence patterns, articles
// and books as four pages chosen with the source pills (or by swiping). A page is made when it
// first comes into view and kept while swiped away; only the page in view requests.

#include "common/repository/model/BookShelf.h"

#include <QWidget>

#include <array>
#include <vector>

class QScrollArea;
class QStackedWidget;

namespace core {
class RefreshController;
class SmartRefreshWidget;
} // namespace core

namespace bookshelf {

class BookshelfSourceTabBar;

inline const QString kMyCollectTitle = QStringLiteral("我的收藏");
inline const QString kNoCollectText = QStringLiteral("暂无收藏内容");
inline const QString kUserCollectBookPageName = QStringLiteral("UserCollectBookPage");

// The collected articles (bookType 2) or books (1). Same loading rules as the recently read
// tabs; a book whose collection is cancelled from its row leaves the list at once, and the
// collect signal then reloads it from the server.
class UserCollectTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;

    UserCollectTabPage(int bookType, bool isActive, QWidget *parent = nullptr);

    void setActive(bool isActive);

    int bookType() const { return m_bookType; }
    bool isActive() const { return m_isActive; }
    const std::vector<net::book_shelf::BookShelf> &books() const { return _books; }
    int pageNo() const { return _pageNo; }
    bool hasMore() const { return _hasMore; }
    bool isLoading() const { return _isLoading; }
    bool pendingRefresh() const { return _pendingRefresh; }
    core::RefreshController *refreshController() const { return _refreshController; }
    core::SmartRefreshWidget *refreshWidget() const { return m_refreshWidget; }
    // The rows on screen (book rows or article rows), in list order.
    QList<QWidget *> rows() const { return m_rows; }

    void _refreshCollectBookList();
    void _loadMoreCollectBookList();
    void _removeCollectedItem(qint64 bookId);

private:
    void _tryLoadInitialData(bool forceRefresh = false);
    void _scheduleRefresh();
    void _resetListState();
    void _buildStateWrapper();
    QWidget *_buildListItem(const net::book_shelf::BookShelf &book);
    QWidget *_buildArticleCollectItem(const net::book_shelf::BookShelf &book);
    void appendRows(const std::vector<net::book_shelf::BookShelf> &answer);
    static bool loggedIn();

    int m_bookType;
    bool m_isActive;
    std::vector<net::book_shelf::BookShelf> _books;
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
    QList<QWidget *> m_rows;
};

class UserCollectBookPage : public QWidget {
    Q_OBJECT
public:
    explicit UserCollectBookPage(QWidget *parent = nullptr);

    int collectType() const { return _collectType; }
    int currentPage() const;
    BookshelfSourceTabBar *sourceTabBar() const { return m_tabBar; }
    // The page of `index` (0 phrases, 1 sentence patterns, 2 articles, 3 books); nullptr until
    // it has first come into view.
    QWidget *page(int index) const;

    void _onCollectTypeChanged(int type);
    // The paged view moved to `index` (a swipe).
    void _onCollectPageChanged(int index);

    static int pageOfType(int type);
    static int typeOfPage(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage(int index);
    void setPageActive(int index, bool active);

    int _collectType = 3;
    BookshelfSourceTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::array<QWidget *, 4> m_slots{};
    std::array<QWidget *, 4> m_made{};
};

} // namespace bookshelf
