#include "page/bookshelf/BookShelfLastReadTabPage.h"

#include "common/controller/UserInfoController.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/read/book/BookController.h"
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
    : QWidget(parent), m_bookType(bookType), m_isActive(isActive)
{
    _refreshController = new core::RefreshController(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The day list is laid out for the width it is given; a scroll bar appearing later would
    // take from it.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    core::SmartRefreshOptions options;
    options.onRefresh = [this] { _refreshBooks(); };
    options.onLoadMore = [this] { _loadMoreBooks(); };
    options.clampingPhysics = true;
    m_refreshWidget = new core::SmartRefreshWidget(_refreshController, m_scroll, options, this);
    layout->addWidget(m_refreshWidget);

    // The user and the login flag change one after the other; either change is handled, and a
    // refresh started by the first is not repeated while it runs.
    auto onUser = [this] {
        if (!loggedIn()) {
            _resetListState();
            _buildStateWrapper();
        } else {
            _scheduleRefresh();
        }
    };
    if (auto *user = core::UserInfoController::to()) {
        user->user.watch(this, onUser);
        user->isLogin.watch(this, onUser);
    }
    if (auto *books = reader::BookController::to())
        books->collectSignal.watch(this, [this] { _scheduleRefresh(); });
    _buildStateWrapper();
    _tryLoadInitialData();
}

bool BookShelfLastReadTabPage::loggedIn()
{
    auto *user = core::UserInfoController::to();
    return user && user->isLogin.value() && user->user.value().has_value();
}

void BookShelfLastReadTabPage::setActive(bool isActive)
{
    const bool wasActive = m_isActive;
    m_isActive = isActive;
    if (isActive && !wasActive && (_pendingRefresh || !_hasLoadedOnce)) {
        _pendingRefresh = false;
        _tryLoadInitialData(_hasLoadedOnce);
    }
}

void BookShelfLastReadTabPage::_tryLoadInitialData(bool forceRefresh)
{
    if (!loggedIn() || !m_isActive)
        return;
    if (!forceRefresh) {
        if (_hasLoadedOnce)
            return;
        _hasLoadedOnce = true;
    }
    _refreshBooks();
}

void BookShelfLastReadTabPage::_scheduleRefresh()
{
    if (!loggedIn())
        return;
    if (m_isActive)
        _refreshBooks();
    else
        _pendingRefresh = true;
}

void BookShelfLastReadTabPage::_resetListState()
{
    ++m_generation;
    _pageNo = 1;
    _books.clear();
    _articleDays.clear();
    _hasMore = true;
    _isLoading = false;
    _pendingRefresh = false;
    _hasLoadedOnce = false;
    if (_refreshController->phase() == core::RefreshController::Phase::refreshing)
        _refreshController->refreshCompleted(true);
    else if (_refreshController->phase() == core::RefreshController::Phase::loading)
        _refreshController->loadComplete();
    _refreshController->resetNoData();
}

void BookShelfLastReadTabPage::_refreshBooks()
{
    if (_isLoading || !m_isActive)
        return;
    const quint64 generation = ++m_generation;
    _isLoading = true;
    _pageNo = 1;
    _hasMore = true;
    _books.clear();
    _articleDays.clear();
    _hasLoadedOnce = true;
    if (_refreshController->phase() == core::RefreshController::Phase::idle)
        _refreshController->beginRefresh();
    _buildStateWrapper();

    auto finish = [this, generation](bool failed) {
        if (generation != m_generation)
            return;
        if (failed && _refreshController->phase() == core::RefreshController::Phase::refreshing)
            _refreshController->refreshFailed();
        _isLoading = false;
        _buildStateWrapper();
    };
    auto endRefresh = [this](bool noMore) {
        if (_refreshController->phase() == core::RefreshController::Phase::refreshing)
            _refreshController->refreshCompleted(true);
        if (noMore) {
            _hasMore = false;
            _refreshController->setNoMoreData(true);
        }
    };
    if (_isArticleType()) {
        net::BookshelfApi::instance()
            .getLastSwReadBookDaysList(m_bookType, 1)
            .then(this,
                  [this, generation, endRefresh, finish](const model::sw_book_list_by_time::SwBookTimeList &answer) {
                      if (generation != m_generation)
                          return;
                      const auto groups = answer.dataList.value_or(std::vector<model::sw_book_list_by_time::SwBookListByTime>{});
                      _articleDays.insert(_articleDays.end(), groups.begin(), groups.end());
                      endRefresh(groups.size() < std::size_t(kPageSize));
                      finish(false);
                  })
            .onFailed(this, [finish](const auto &) { finish(true); });
    } else {
        net::BookshelfApi::instance()
            .getLastReadBookList(m_bookType, 1)
            .then(this,
                  [this, generation, endRefresh, finish](const std::vector<net::book_shelf::BookShelf> &answer) {
                      if (generation != m_generation)
                          return;
                      for (const auto &book : answer)
                          if (book.bookType == m_bookType)
                              _books.push_back(book);
                      // The page size counts the server's rows before the type filter.
                      endRefresh(answer.size() < std::size_t(kPageSize));
                      finish(false);
                  })
            .onFailed(this, [finish](const auto &) { finish(true); });
    }
}

void BookShelfLastReadTabPage::_loadMoreBooks()
{
    if (_isLoading || !_hasMore || !m_isActive)
        return;
    const quint64 generation = m_generation;
    _isLoading = true;
    const int nextPage = _pageNo + 1;
    if (_refreshController->phase() == core::RefreshController::Phase::idle)
        _refreshController->beginLoad();

    auto noMore = [this] {
        _hasMore = false;
        if (_refreshController->phase() == core::RefreshController::Phase::loading)
            _refreshController->loadNoData();
        _refreshController->setNoMoreData(true);
    };
    auto endLoad = [this] {
        if (_refreshController->phase() == core::RefreshController::Phase::loading)
            _refreshController->loadComplete();
    };
    auto finish = [this, generation](bool failed) {
        if (generation != m_generation)
            return;
        if (failed && _refreshController->phase() == core::RefreshController::Phase::loading)
            _refreshController->loadFailed();
        _isLoading = false;
        _buildStateWrapper();
    };
    if (_isArticleType()) {
        net::BookshelfApi::instance()
            .getLastSwReadBookDaysList(m_bookType, nextPage)
            .then(this,
                  [this, generation, nextPage, noMore, endLoad,
                   finish](const model::sw_book_list_by_time::SwBookTimeList &answer) {
                      if (generation != m_generation)
                          return;
                      const auto groups = answer.dataList.value_or(std::vector<model::sw_book_list_by_time::SwBookListByTime>{});
                      if (groups.empty()) {
                          noMore();
                      } else {
                          _pageNo = nextPage;
                          _articleDays.insert(_articleDays.end(), groups.begin(), groups.end());
                          endLoad();
                          if (groups.size() < std::size_t(kPageSize))
                              noMore();
                      }
                      finish(false);
                  })
            .onFailed(this, [finish](const auto &) { finish(true); });
    } else {
        net::BookshelfApi::instance()
            .getLastReadBookList(m_bookType, nextPage)
            .then(this,
                  [this, generation, nextPage, noMore, endLoad,
                   finish](const std::vector<net::book_shelf::BookShelf> &answer) {
                      if (generation != m_generation)
                          return;
                      if (answer.empty()) {
                          noMore();
                      } else {
                          _pageNo = nextPage;
                          for (const auto &book : answer)
                              if (book.bookType == m_bookType)
                                  _books.push_back(book);
                          endLoad();
                          if (answer.size() < std::size_t(kPageSize))
                              noMore();
                      }
                      finish(false);
                  })
            .onFailed(this, [finish](const auto &) { finish(true); });
    }
}

void BookShelfLastReadTabPage::_buildStateWrapper()
{
    QWidget *content = nullptr;
    if (!loggedIn() || (_isCurrentListEmpty() && !_isLoading)) {
        content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *block = nullptr;
        if (!loggedIn()) {
            block = new core::EmptyPage(QString(), true);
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
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->setWidget(content);
}

QWidget *BookShelfLastReadTabPage::_buildListView()
{
    const bool landscape = SizeExtension::isLandscapeWindow();
    const double width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    if (_isArticleType()) {
        auto onTap = [](QWidget *context, const model::sw_book_list_by_time::BookInfoList &article) {
            if (!core::PlatformDialog::checkLogin(context))
                return;
            article::ArticleReadTabRoute::toPage(article.bookId.value_or(1));
        };
        auto *view = new browse::DailyUpdateGroupedListView(landscape, onTap, _articleDays, SizeExtension::r(10),
                                                            SizeExtension::r(10), width,
                                                            QStringLiteral("last_read_article_list_%1").arg(m_bookType));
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
        // The tab hears of collect changes through the book controller's signal.
        auto *row = new browse::BookInfoListWidget(book, [](qint64, bool) {});
        grid->addWidget(row, index / columns, index % columns);
        ++index;
    }
    grid->setRowStretch(grid->rowCount(), 1);
    return content;
}

} // namespace bookshelf
