#pragma once

// The article category page: the reading levels, the selected level and category, and the
// paged list of the selected category. Each level and category keeps its own pull-to-refresh
// state while the page is open.

#include "common/repository/model/SwHomeData.h"
#include "page/article/article_common/ArticlePagedController.h"

#include <QHash>
#include <QVariantMap>

namespace browse {

class ClassifyController : public ArticlePagedController {
    Q_OBJECT
public:
    using KindList = model::sw_home_data::KindList;
    using ChildKindList = model::sw_home_data::ChildKindList;

    // {"kindId": level id, "categoryId": category id}; either may be absent.
    explicit ClassifyController(QVariantMap arguments, QObject *parent = nullptr);

    const QVariantMap arguments;
    core::Observable<int> currentLevelIndex{0};
    core::Observable<int> currentCategoryIndex{0};
    core::Observable<std::vector<KindList>> kindList;

    // The categories of the selected level (empty when there is none).
    std::vector<ChildKindList> currentCategories() const;

    core::Future<void> onTapLevel(int index);
    core::Future<void> onTapCategory(int index);
    // The pull-to-refresh state of that category of the selected level, made on first use;
    // keyed "<level kindId>_<category kindId>" (indexes stand in for absent ids).
    core::RefreshController *getCategoryRefreshController(int categoryIndex);
    core::RefreshController *listRefreshController() override
    {
        return getCategoryRefreshController(currentCategoryIndex());
    }

    void onClose() override;

protected:
    core::Future<void> loadData() override;
    bool hasSource() const override;
    core::Future<Page> fetchPage(int page) override;

private:
    QHash<QString, core::RefreshController *> m_refreshControllers;
};

} // namespace browse
