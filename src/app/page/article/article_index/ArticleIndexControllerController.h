#pragma once

// The article home's state: the reading levels with their categories, the selected level,
// the past-exam banners and the day's articles. Each load or refresh is numbered; answers of
// one that a newer one has overtaken are dropped, so the page shows the newest answers only.

#include "common/repository/model/SwBookListByTime.h"
#include "common/repository/model/SwHomeData.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"
#include "core/utils/TimeUtils.h"

#include <QString>

#include <vector>

class QWidget;

namespace core {
class RefreshController;
}

namespace browse {

class ArticleIndexControllerController : public core::BaseController {
    Q_OBJECT
public:
    using KindList = model::sw_home_data::KindList;
    using ChildKindList = model::sw_home_data::ChildKindList;
    using BookInfoList = model::sw_book_list_by_time::BookInfoList;

    explicit ArticleIndexControllerController(QObject *parent = nullptr);

    // Side margin of the page's blocks, fixed when the controller is made (16 / 12).
    const double sideMargin;
    core::Observable<std::vector<KindList>> kindList;
    core::Observable<int> currentKindIndex{0};
    core::Observable<std::vector<BookInfoList>> dailyBookList;
    core::Observable<QString> dailyDate;
    core::Observable<QString> realExamBannerUrl;
    core::Observable<QString> realExamBannerPadUrl;
    core::Observable<QString> realExamBannerLandscapeUrl;

    core::RefreshController *refreshLastController();

    // Fetches the home data, then the day's articles, and stores them. Settles with false when
    // a newer load or refresh overtook it (its answers were dropped); fails with the failure of
    // either request.
    core::Future<bool> initData();
    // The pull-down refresh, also run after an article opened here has closed.
    core::Future<void> refreshData();
    void setCurrentKindIndex(int index);
    // The category page for the selected level and `category`.
    void toArticleClassifyPage(const ChildKindList &category);
    // A tap on a day's article: login check, the reader, then a refresh once it has closed.
    void openArticle(QWidget *context, const BookInfoList &article);

    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    void normalizeCurrentKindIndex();
    void showByContent();

    core::TimeUtils m_timeUtils;
    core::RefreshController *m_refresh = nullptr;
    quint64 m_generation = 0;
};

} // namespace browse
