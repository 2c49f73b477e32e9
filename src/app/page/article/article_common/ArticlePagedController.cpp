/*
 * Loads articles page by page and keeps the pull-to-refresh state in step with the answers. The
 * first load, the refresh and the load of more rows all pass through requestPage, where the
 * trigger decides how the outcome is reported. Each request raises a shared generation number, and
 * only an answer that still carries the latest one may change the list, the page number or the
 * loading flag.
 */
#include "ArticlePagedController.h"
#include "page/article/article_common/ReplaceList.h"

#include "ArticleListNavigation.h"
#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"

#include <QPointer>

namespace browse {

namespace {

// Ends what an overtaken request had started on its list, without a verdict on the list.
void endOvertaken(core::RefreshController *refresh)
{
    if (!refresh)
        return;
    if (refresh->phase() == core::RefreshController::Phase::refreshing)
        refresh->refreshCompleted(false);
    else if (refresh->phase() == core::RefreshController::Phase::loading)
        refresh->loadComplete();
}

} // namespace

// The margin is picked once, from the window's shape at construction.
ArticlePagedController::ArticlePagedController(QObject *parent)
    : BaseController(parent), sideMargin(core::SizeExtension::isLandscapeWindow() ? 16 : 12)
{
}

core::Future<void> ArticlePagedController::initList() { return requestPage(1, Trigger::load); }

core::Future<void> ArticlePagedController::refreshData() { return requestPage(1, Trigger::refresh); }

// The page number moves only on success, so after a failed page 3 the next call asks for 3 again.
// Of two quick calls for the same page the earlier is dropped, so its rows are not added twice.
core::Future<void> ArticlePagedController::loadMore() { return requestPage(m_pageNo + 1, Trigger::loadMore); }

core::Future<void> ArticlePagedController::requestPage(int page, Trigger trigger)
{
    const quint64 generation = ++m_generation;
    QPointer<core::RefreshController> refresh = listRefreshController();
    // The generation has already been raised, so an answer still under way cannot refill the list
    // cleared here.
    if (!hasSource()) {
        replaceList(bookList, std::vector<BookInfoList>{});
        isLoading = false;
        m_pageNo = 1;
        endOvertaken(refresh);
        return core::Future<void>::resolved();
    }
    isLoading = true;
    auto current = [this, generation]() { return generation == m_generation; };
    return fetchPage(page)
        .then(this,
              [this, page, trigger, refresh, current](const Page &answer) {
                  // The loading flag is left alone, since it now belongs to the newer request.
                  if (!current()) {
                      endOvertaken(refresh);
                      return;
                  }
                  const auto articles = answer.bookInfoList.value_or(std::vector<BookInfoList>{});
                  if (page == 1) {
                      replaceList(bookList, articles);
                  } else {
                      bookList.edit().insert(bookList.edit().end(), articles.begin(), articles.end());
                      bookList.refresh();
                  }
                  m_pageNo = page;
                  // A short page ends the list: with a page size of 20, 19 articles mean no more
                  // and 20 mean there may be. When the total is an exact multiple, one further,
                  // empty page settles it.
                  const bool full = int(articles.size()) >= pageSize;
                  isLoading = false;
                  if (!refresh)
                      return;
                  switch (trigger) {
                  // No pull gesture is waiting on a plain load, so only the no-more-data state is
                  // set.
                  case Trigger::load:
                      refresh->setNoMoreData(!full);
                      break;
                  case Trigger::refresh:
                      refresh->setNoMoreData(!full);
                      refresh->refreshCompleted(false);
                      break;
                  case Trigger::loadMore:
                      full ? refresh->loadComplete() : refresh->loadNoData();
                      break;
                  }
              })
        .recover(this, [this, trigger, refresh, current](const core::Failure &failure) -> core::Future<void> {
            if (!current()) {
                endOvertaken(refresh);
                return core::Future<void>::resolved();
            }
            isLoading = false;
            // Only the plain load passes its failure to the caller; the other two show it in the
            // refresh controller and resolve normally.
            if (trigger == Trigger::load)
                return core::Future<void>::failed(failure);
            // The server client has already told the learner of a server error; the list keeps
            // what it shows and the same page may be asked for again.
            if (refresh)
                trigger == Trigger::refresh ? refresh->refreshFailed() : refresh->loadFailed();
            return core::Future<void>::resolved();
        });
}

void ArticlePagedController::onTapBack(QWidget *context) { closePage(context); }

// Once the reader has closed, the list is asked for again from page 1, and that answer replaces
// all the pages loaded so far. If nothing was opened, the list stays as it is.
void ArticlePagedController::openArticle(QWidget *context, const BookInfoList &article)
{
    openArticleReader(context, article, readerParam()).then(this, [this](bool opened) {
        if (opened)
            refreshData();
    });
}

} // namespace browse
