#pragma once

// The past-exam page: five fixed exam levels ("中考" … "考研") and the paged list of the
// selected level's texts, which open the reader in its past-exam mode.

#include "common/repository/model/SwHomeData.h"
#include "page/article/article_common/ArticlePagedController.h"

namespace browse {

class PastExamClassifyController : public ArticlePagedController {
    Q_OBJECT
public:
    using KindList = model::sw_home_data::KindList;

    explicit PastExamClassifyController(QObject *parent = nullptr);

    // The exam levels in tab order: (1, "中考"), (2, "高考"), (3, "四级"), (4, "六级"), (5, "考研").
    static std::vector<KindList> examLevels();

    core::Observable<int> currentLevelIndex{0};
    core::Observable<std::vector<KindList>> kindList;

    core::Future<void> onTapLevel(int index);
    core::RefreshController *refreshLastController();
    core::RefreshController *listRefreshController() override { return refreshLastController(); }

    void onClose() override;

protected:
    core::Future<void> loadData() override;
    core::Future<Page> fetchPage(int page) override;
    std::optional<QString> readerParam() const override;

private:
    core::RefreshController *m_refresh = nullptr;
};

} // namespace browse
