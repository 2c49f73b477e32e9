/*
 * Loads the reading levels, selects the level and category named by the page arguments, and feeds
 * the paged list of the base class from that category. The two indexes and kindList are the shared
 * state: currentCategories() derives the categories from them, and hasSource() and fetchPage()
 * build on that. An index therefore has to be set before initList() is called, both in loadData()
 * and in the tap methods.
 */
#include "ClassifyController.h"

#include "core/utils/VariantNumbers.h"
#include "page/article/article_common/ReplaceList.h"

#include "common/repository/api/ApiRequest.h"
#include "core/base/RefreshController.h"

namespace browse {

namespace {

// An absent argument reads as 0; a value that is not a whole number fails the page load.
std::optional<qint64> integerArgument(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (!value.isValid() || value.isNull())
        return 0;
    return core::integerOf(value);
}

} // namespace

ClassifyController::ClassifyController(QVariantMap args, QObject *parent)
    : ArticlePagedController(parent), arguments(std::move(args))
{
}

std::vector<ClassifyController::ChildKindList> ClassifyController::currentCategories() const
{
    const int level = currentLevelIndex();
    if (level < 0 || level >= int(kindList().size()))
        return {};
    // Returns a copy, so a caller's list stays as it is when the level changes later.
    return kindList()[size_t(level)].childKindList.value_or(std::vector<ChildKindList>{});
}

bool ClassifyController::hasSource() const
{
    const int category = currentCategoryIndex();
    // fetchPage() indexes the categories without a check of its own, so it may run only while this
    // holds.
    return category >= 0 && category < int(currentCategories().size());
}

core::Future<ClassifyController::Page> ClassifyController::fetchPage(int page)
{
    const ChildKindList category = currentCategories()[size_t(currentCategoryIndex())];
    // A category without an id is sent with a JSON null, so the key is present in either case.
    model::Json body = {{"kindId", category.kindId ? model::Json(*category.kindId) : model::Json(nullptr)},
                        {"pageNo", page},
                        {"pageSize", pageSize}};
    return api().swBookListByKind(body);
}

core::Future<void> ClassifyController::loadData()
{
    showLoading();
    return api()
        .swHomeData()
        .then(this,
              [this](const model::sw_home_data::SwHomeData &home) -> core::Future<void> {
                  // The levels go in first, because currentCategories() below reads them from
                  // kindList.
                  replaceList(kindList, home.kindList.value_or(std::vector<KindList>{}));
                  const auto levelId = integerArgument(arguments, QStringLiteral("kindId"));
                  const auto categoryId = integerArgument(arguments, QStringLiteral("categoryId"));
                  if (!levelId || !categoryId)
                      return core::Future<void>::failed(core::Failure::of(QStringLiteral("bad page argument"),
                                                                          QStringLiteral("argument")));
                  const auto &levels = kindList();
                  // An id that matches no level leaves the index as it was, 0 on a fresh page.
                  // With levels 1, 2 and 3, a "kindId" of 2 selects index 1. A level without an id
                  // matches nothing, not even the 0 of an absent argument.
                  for (size_t i = 0; i < levels.size(); ++i)
                      if (levels[i].kindId == *levelId) {
                          currentLevelIndex = int(i);
                          break;
                      }
                  // Read only after the level has been chosen, since the categories are those of
                  // the selected level.
                  const auto categories = currentCategories();
                  for (size_t i = 0; i < categories.size(); ++i)
                      if (categories[i].kindId == *categoryId) {
                          currentCategoryIndex = int(i);
                          break;
                      }
                  // Handing back this future makes showSuccess() wait until the list has been
                  // loaded as well.
                  return initList();
              })
        .then(this, [this]() { showSuccess(); });
}

core::Future<void> ClassifyController::onTapCategory(int index)
{
    // A tap on the selected category loads nothing.
    if (index == currentCategoryIndex())
        return core::Future<void>::resolved();
    currentCategoryIndex = index;
    // The failure is taken up here, so the caller's future does not fail because of the list.
    return initList().recover(this, [](const core::Failure &) {});
}

core::Future<void> ClassifyController::onTapLevel(int index)
{
    if (index == currentLevelIndex())
        return core::Future<void>::resolved();
    currentLevelIndex = index;
    // The old position means nothing among the categories of another level, so the selection
    // starts at the first one.
    currentCategoryIndex = 0;
    return initList().recover(this, [](const core::Failure &) {});
}

core::RefreshController *ClassifyController::getCategoryRefreshController(int categoryIndex)
{
    const int level = currentLevelIndex();
    QString levelKey = QString::number(level);
    if (level >= 0 && level < int(kindList().size()) && kindList()[size_t(level)].kindId)
        levelKey = QString::number(*kindList()[size_t(level)].kindId);
    QString categoryKey = QString::number(categoryIndex);
    const auto categories = currentCategories();
    if (categoryIndex >= 0 && categoryIndex < int(categories.size()) && categories[size_t(categoryIndex)].kindId)
        categoryKey = QString::number(*categories[size_t(categoryIndex)].kindId);
    const QString key = levelKey + QLatin1Char('_') + categoryKey;
    auto it = m_refreshControllers.constFind(key);
    if (it != m_refreshControllers.constEnd())
        return *it;
    // Owned by this controller, so it is deleted with it at the latest.
    auto *refresh = new core::RefreshController(this);
    m_refreshControllers.insert(key, refresh);
    return refresh;
}

void ClassifyController::onClose()
{
    // deleteLater() lets a call still running in a refresh controller finish. Clearing the table
    // afterwards keeps getCategoryRefreshController() from handing out a pointer that is about to
    // go.
    for (core::RefreshController *refresh : std::as_const(m_refreshControllers))
        refresh->deleteLater();
    m_refreshControllers.clear();
    ArticlePagedController::onClose();
}

} // namespace browse
