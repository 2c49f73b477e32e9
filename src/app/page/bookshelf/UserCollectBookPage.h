#pragma once

// The collections page "我的收藏": the learner's collected phrases, sentence patterns, articles
// and books as four pages chosen with the source pills (or by swiping). A page is made when it
// first comes into view and kept while swiped away; only the page in view requests.

#include "page/bookshelf/BookshelfPagedTab.h"
#include "common/repository/model/BookShelf.h"

#include "widget/HorizontalPager.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <vector>

class QScrollArea;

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
class UserCollectTabPage : public BookshelfPagedTab {
    Q_OBJECT
public:
    UserCollectTabPage(int bookType, bool isActive, QWidget *parent = nullptr);

    const std::vector<net::book_shelf::BookShelf> &books() const { return _books; }
    // The rows on screen (book rows or article rows), in list order.
    QList<QWidget *> rows() const { return m_rows; }

    void _refreshCollectBookList();
    void _loadMoreCollectBookList();
    void _removeCollectedItem(qint64 bookId);

protected:
    void refreshList() override { _refreshCollectBookList(); }
    void loadMoreList() override { _loadMoreCollectBookList(); }
    void clearItems() override { _books.clear(); }
    void buildStateWrapper() override;

private:
    QWidget *_buildListItem(const net::book_shelf::BookShelf &book);
    QWidget *_buildArticleCollectItem(const net::book_shelf::BookShelf &book);
    void appendRows(const std::vector<net::book_shelf::BookShelf> &answer);
    // Adds the rows of books that arrived after the ones shown to the list shown; false when
    // the list must be built anew (another state, other books, another orientation).
    bool appendToList();
    void addRow(int index);

    std::vector<net::book_shelf::BookShelf> _books;
    QList<QWidget *> m_rows;
    // The list shown: its content, the article column or the book grid (one of the two) and
    // the books its rows were built from.
    QPointer<QWidget> m_listContent;
    QPointer<QVBoxLayout> m_articleColumn;
    QPointer<QGridLayout> m_bookGrid;
    int m_builtColumns = 1;
    std::vector<qint64> m_builtIds;
};

class UserCollectBookPage : public QWidget {
    Q_OBJECT
public:
    explicit UserCollectBookPage(QWidget *parent = nullptr);

    int collectType() const { return _collectType; }
    int currentPage() const;
    core::HorizontalPager *pager() const { return m_pages; }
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
    core::HorizontalPager *m_pages = nullptr;
    // The page made active last (the pager may still be sliding to it).
    int m_current = 0;
    std::array<QWidget *, 4> m_slots{};
    std::array<QWidget *, 4> m_made{};
};

} // namespace bookshelf
