/*
 * Loads the home data and then the day's articles into observables, and derives the page's state
 * from the two lists. loadData and refreshData both run initData, which takes a new number from
 * m_generation; a run that finds a newer number settles with false, and its caller then leaves the
 * page state alone. The level index is kept inside the level list whenever that list is replaced
 * or a tab is picked.
 */
#include "ArticleIndexControllerController.h"
#include "page/article/article_common/ReplaceList.h"

#include "common/repository/api/ApiRequest.h"
#include "core/base/RefreshController.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Clock.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/classify/ClassifyRoute.h"

#include <QWidget>

namespace browse {

ArticleIndexControllerController::ArticleIndexControllerController(QObject *parent)
    : BaseController(parent), sideMargin(core::SizeExtension::isLandscapeWindow() ? 16 : 12)
{
}

core::RefreshController *ArticleIndexControllerController::refreshLastController()
{
    if (!m_refresh)
        m_refresh = new core::RefreshController(this);
    return m_refresh;
}

core::Future<void> ArticleIndexControllerController::loadData()
{
    showLoading();
    // A failure stays in the returned future for the caller, while refreshData handles its own.
    return initData().then(this, [this](bool applied) {
        if (applied)
            showByContent();
    });
}

core::Future<bool> ArticleIndexControllerController::initData()
{
    // If a refresh takes number 2 while load 1 is still waiting, the answer to 1 finds 1 != 2 and
    // is dropped.
    const quint64 generation = ++m_generation;
    auto current = [this, generation]() { return generation == m_generation; };
    return api()
        .swHomeData()
        .then(this,
              [this, current](const model::sw_home_data::SwHomeData &home) -> core::Future<bool> {
                  if (!current())
                      return core::Future<bool>::resolved(false);
                  realExamBannerUrl = home.realExamBannerUrl.value_or(QString());
                  realExamBannerPadUrl = home.realExamBannerPadUrl.value_or(QString());
                  realExamBannerLandscapeUrl = home.realExamBannerLandscapeUrl.value_or(QString());
                  replaceList(kindList, home.kindList.value_or(std::vector<KindList>{}));
                  // Has to follow the replacement, because the bounds are read from the new list.
                  // Observers hear of the list before the index is corrected, so they should not
                  // index into it from inside the notification.
                  normalizeCurrentKindIndex();
                  return api().swBookListByTime().then(
                      this, [this, current](const model::sw_book_list_by_time::SwBookListByTime &daily) {
                          // Checked again because a newer run may have started during the second
                          // request. The levels and banners stored above stay even if this request
                          // fails.
                          if (!current())
                              return false;
                          replaceList(dailyBookList, daily.bookInfoList.value_or(std::vector<BookInfoList>{}));
                          const auto date = m_timeUtils.parseDate(daily.dateTime.value_or(QString()));
                          // A date that does not parse is replaced by the clock's current time.
                          dailyDate = m_timeUtils.formatDate(date.value_or(core::Clock::current().now()));
                          return true;
                      });
              })
        .recover(this, [current](const core::Failure &failure) -> core::Future<bool> {
            // A failure of an overtaken load is as stale as its answers.
            if (!current())
                return core::Future<bool>::resolved(false);
            return core::Future<bool>::failed(failure);
        });
}

core::Future<void> ArticleIndexControllerController::refreshData()
{
    return initData()
        .then(this,
              [this](bool applied) {
                  if (!applied)
                      return;
                  showByContent();
                  refreshLastController()->refreshCompleted();
              })
        .recover(this, [this](const core::Failure &failure) {
            handleApiError(failure);
            refreshLastController()->refreshFailed();
        });
}

void ArticleIndexControllerController::showByContent()
{
    // One filled list is enough to show the page; banners alone do not count.
    if (!kindList().empty() || !dailyBookList().empty())
        showSuccess();
    else
        showEmpty();
}

void ArticleIndexControllerController::normalizeCurrentKindIndex()
{
    const int count = int(kindList().size());
    // With an empty list the index is 0 although no element exists, so readers test the list
    // first.
    if (count == 0 || currentKindIndex() < 0 || currentKindIndex() >= count)
        currentKindIndex = 0;
}

void ArticleIndexControllerController::setCurrentKindIndex(int index)
{
    if (index < 0 || index >= int(kindList().size()))
        return;
    currentKindIndex = index;
}

void ArticleIndexControllerController::toArticleClassifyPage(const ChildKindList &category)
{
    QVariantMap arguments;
    const int index = currentKindIndex();
    // A level without an id, or an index outside the list, leaves the argument out.
    if (index >= 0 && index < int(kindList().size()) && kindList()[size_t(index)].kindId)
        arguments.insert(QStringLiteral("kindId"), qint64(*kindList()[size_t(index)].kindId));
    if (category.kindId)
        arguments.insert(QStringLiteral("categoryId"), qint64(*category.kindId));
    ClassifyRoute::toPage(arguments);
}

void ArticleIndexControllerController::openArticle(QWidget *context, const BookInfoList &article)
{
    openArticleReader(context, article).then(this, [this](bool opened) {
        if (opened)
            refreshData();
    });
}

void ArticleIndexControllerController::onClose()
{
    if (m_refresh) {
        // Deletion waits for the event loop, so a call still running on the object can finish.
        m_refresh->deleteLater();
        m_refresh = nullptr;
    }
    BaseController::onClose();
}

} // namespace browse
