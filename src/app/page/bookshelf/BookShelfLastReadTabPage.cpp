/*
 * Shows one recently read list, days of articles for book type 2 and a grid of books otherwise,
 * and fetches it page by page. beginRefresh or beginLoadMore hands out a generation that the
 * request's callbacks carry, and an answer whose generation is no longer current is dropped before
 * it touches the lists. Accepted rows are appended to _articleDays or _books, then the base is
 * told how many rows the server sent. buildStateWrapper turns the lists into widgets, extending
 * the book grid in view where it can and building the content anew otherwise.
 */
#include "page/bookshelf/BookShelfLastReadTabPage.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/base/RefreshController.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "common/controller/BookController.h"
#include "widget/SeeThroughScroll.h"
#include "widget/SmartRefreshWidget.h"
#include "widget/StatePages.h"
#include "widget/book_info_list_widget/BookInfoListWidget.h"
#include "widget/daily_update_grouped_list_view/DailyUpdateGroupedListView.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/list_row/LazyRowList.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bookshelf {

using core::SizeExtension;

BookShelfLastReadTabPage::BookShelfLastReadTabPage(int bookType, bool isActive, QWidget *parent)
    : BookshelfPagedTab(bookType, isActive, parent)
{
    // The day list is laid out for the width it is given; a scroll bar appearing later would
    // take from it.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called from this constructor's body because the overrides of this class, such as refreshList
    // and buildStateWrapper, can't be reached by virtual calls while the base is still being
    // constructed.
    start();
}

void BookShelfLastReadTabPage::clearItems()
{
    // _requestPage fills just one of the two, chosen by the book type, so emptying both needs no
    // branch.
    _books.clear();
    _articleDays.clear();
}

void BookShelfLastReadTabPage::_refreshBooks()
{
    // Without a generation no request may start, so nothing is sent.
    if (const auto generation = beginRefresh())
        _requestPage(1, *generation, true);
}

void BookShelfLastReadTabPage::_loadMoreBooks()
{
    // With pageNo() at 3 this asks for page 4. The page number isn't advanced here, only read.
    if (const auto generation = beginLoadMore())
        _requestPage(pageNo() + 1, *generation, false);
}

void BookShelfLastReadTabPage::_requestPage(int page, quint64 generation, bool refresh)
{
    // Both lambdas capture by value since they run after this function has returned.
    const auto arrived = [this, refresh](std::size_t serverRows) {
        if (refresh)
            refreshArrived(serverRows);
        else
            moreArrived(serverRows);
    };
    // The generation goes along so that requestFailed can tell which request the failure belongs
    // to.
    const auto failed = [this, generation](const core::Failure &failure) { requestFailed(generation, failure); };
    if (_isArticleType()) {
        net::BookshelfApi::instance()
            .getLastSwReadBookDaysList(bookType(), page)
            .then(this,
                  [this, generation, arrived](const model::sw_book_list_by_time::SwBookTimeList &answer) {
                      if (!isCurrent(generation))
                          return;
                      // An answer without a list counts as zero groups, and arrived(0) is still
                      // reported.
                      const auto groups = answer.dataList.value_or(std::vector<model::sw_book_list_by_time::SwBookListByTime>{});
                      _articleDays.insert(_articleDays.end(), groups.begin(), groups.end());
                      // The count is of day groups, not articles: three days with five articles
                      // each report 3.
                      arrived(groups.size());
                  })
            .onFailed(this, failed);
    } else {
        net::BookshelfApi::instance()
            .getLastReadBookList(bookType(), page)
            .then(this,
                  [this, generation, arrived](const std::vector<net::book_shelf::BookShelf> &answer) {
                      if (!isCurrent(generation))
                          return;
                      // With 20 rows of which 15 have this tab's type, 15 are added and 20
                      // reported.
                      for (const auto &book : answer)
                          if (book.bookType == bookType())
                              _books.push_back(book);
                      // The page size counts the server's rows before the type filter.
                      arrived(answer.size());
                  })
            .onFailed(this, failed);
    }
}

// Compares the grid's item count with _books and adds just the books past it. It gives up before
// changing anything, so after a false the caller can build the whole content from the lists.
bool BookShelfLastReadTabPage::appendToBookGrid()
{
    if (_isArticleType() || !m_bookGrid || !loggedIn() || _books.empty())
        return false;
    QWidget *content = m_bookGrid->parentWidget();
    // Row stretches are not items, so the count equals the books shown and is also the index of
    // the first one to add.
    const int built = m_bookGrid->count();
    if (m_scroll->widget() != content || !laidOutForNow() || int(_books.size()) < built)
        return false;
    const int columns = laidOutLandscape() ? 2 : 1;
    // The last row holds the stretch that keeps the books at the top, and new books may land in
    // it. Five books in two columns fill rows 0 to 2 with the stretch on row 3; book index 5 goes
    // to row 2, column 1, and index 6 to row 3, which must not stretch any more.
    m_bookGrid->setRowStretch(m_bookGrid->rowCount() - 1, 0);
    for (int index = built; index < int(_books.size()); ++index)
        m_bookGrid->addWidget(makeBookRow(_books[std::size_t(index)]), index / columns, index % columns);
    m_bookGrid->setRowStretch(m_bookGrid->rowCount(), 1);
    return true;
}

QWidget *BookShelfLastReadTabPage::makeBookRow(const net::book_shelf::BookShelf &book)
{
    // The tab hears of collect changes through the book controller's signal.
    return new browse::BookInfoListWidget(book, [](qint64, bool) {});
}

void BookShelfLastReadTabPage::buildStateWrapper()
{
    // A page that arrived only adds its rows: the rows built stay, so a long list costs a page's
    // rows per load, not the whole list again.
    if (appendToBookGrid())
        return;
    // Forgotten before another state is built, so that a later page isn't appended to a grid that
    // has left the view.
    m_bookGrid = nullptr;
    noteLaidOut();
    QWidget *content = nullptr;
    // An empty list that is still loading goes to the list branch, so the no-record text doesn't
    // show before the answer is in.
    if (!loggedIn() || (_isCurrentListEmpty() && !isLoading())) {
        content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *block = nullptr;
        if (!loggedIn()) {
            block = new core::EmptyPage(QString(), true);
        } else if (QWidget *failure = firstPageFailureBlock()) {
            block = failure;
        } else {
            auto *label = new QLabel(kNoReadRecordText);
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(
                QStringLiteral("color: #777777; font-size: %1px;").arg(qRound(SizeExtension::fs(14))));
            block = label;
        }
        block->setFixedHeight(qRound(SizeExtension::r(240)));
        layout->addWidget(block);
        layout->addStretch(1);
    } else {
        content = _buildListView();
    }
    core::setSeeThroughContent(m_scroll, content);
}

QWidget *BookShelfLastReadTabPage::_buildListView()
{
    const bool landscape = SizeExtension::isLandscapeWindow();
    // The viewport can have no width before its first layout; the tab's own width stands in then.
    const double width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    if (_isArticleType()) {
        auto onTap = [](QWidget *context, const model::sw_book_list_by_time::BookInfoList &article) {
            if (!core::PlatformDialog::checkLogin(context))
                return;
            // An article without an id opens as id 1.
            article::ArticleReadTabRoute::toPage(article.bookId.value_or(1));
        };
        auto *view = new browse::DailyUpdateGroupedListView(landscape, onTap, _articleDays, SizeExtension::r(10),
                                                            SizeExtension::r(10), width,
                                                            QStringLiteral("last_read_article_list_%1").arg(bookType()));
        // The columns are laid out for the whole width; a scroll bar would take from it.
        view->list()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return view;
    }
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(qRound(SizeExtension::r(10)));
    grid->setVerticalSpacing(0);
    const int columns = landscape ? 2 : 1;
    int index = 0;
    for (const auto &book : _books) {
        grid->addWidget(makeBookRow(book), index / columns, index % columns);
        ++index;
    }
    // The stretch sits on a row past the last book and takes the spare height, so a few books stay
    // at the top instead of spreading out. appendToBookGrid relies on it being the last row.
    grid->setRowStretch(grid->rowCount(), 1);
    m_bookGrid = grid;
    return content;
}

} // namespace bookshelf
