#pragma once

// The paged article list of the category and past-exam pages: pages of 20, page 1 replacing
// the list and later pages appended. Every request is numbered; an answer (or failure) of a
// request that a newer one overtook (another level or category, a refresh) is dropped. The
// page number moves on only when a page has arrived, so a failed load-more asks for the same
// page again; a failure also ends the list's loading flag and the refresh or load-more that
// was running.

#include "common/repository/model/SwBookListByTime.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <vector>

class QWidget;

namespace core {
class RefreshController;
}

namespace browse {

class ArticlePagedController : public core::BaseController {
    Q_OBJECT
public:
    using BookInfoList = model::sw_book_list_by_time::BookInfoList;
    using Page = model::sw_book_list_by_time::SwBookListByTime;

    static constexpr int kPageSize = 20;

    explicit ArticlePagedController(QObject *parent = nullptr);

    // Side margin of the list, fixed when the controller is made (16 / 12).
    const double sideMargin;
    const int pageSize = kPageSize;
    // A page request of the list is under way.
    core::Observable<bool> isLoading{false};
    core::Observable<std::vector<BookInfoList>> bookList;

    // The page the list shows up to (the last one that arrived; 1 before any).
    int pageNo() const { return m_pageNo; }

    // Page 1 of the current selection (fails with the request's failure).
    core::Future<void> initList();
    // The pull-down refresh; also run when the reader opened from this list has closed.
    core::Future<void> refreshData();
    // The pull-up load-more: the page after the last one that arrived.
    core::Future<void> loadMore();
    // Closes the page.
    void onTapBack(QWidget *context);
    // A tap on an article: login check, the reader, then a refresh once it has closed.
    void openArticle(QWidget *context, const BookInfoList &article);

    // The pull-to-refresh state of the list shown now.
    virtual core::RefreshController *listRefreshController() = 0;

protected:
    enum class Trigger { load, refresh, loadMore };

    // Whether the selection names a list to ask for (otherwise the list is emptied).
    virtual bool hasSource() const { return true; }
    virtual core::Future<Page> fetchPage(int page) = 0;
    // "past_exam" for the past-exam texts.
    virtual std::optional<QString> readerParam() const { return std::nullopt; }

    core::Future<void> requestPage(int page, Trigger trigger);

private:
    int m_pageNo = 1;
    quint64 m_generation = 0;
};

} // namespace browse
