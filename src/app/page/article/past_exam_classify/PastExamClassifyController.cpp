/*
 * Lists past exam articles for one exam level at a time. fetchPage builds its request from the
 * level selected at that moment, so onTapLevel moves the index before it asks for anything. The
 * refresh controller is made on first use and given up on close.
 */
#include "PastExamClassifyController.h"

#include "common/repository/api/ApiRequest.h"
#include "core/base/RefreshController.h"
#include "page/article/article_common/ArticleListNavigation.h"

#include <algorithm>

namespace browse {

PastExamClassifyController::PastExamClassifyController(QObject *parent)
    : ArticlePagedController(parent), kindList(examLevels())
{
}

std::vector<PastExamClassifyController::KindList> PastExamClassifyController::examLevels()
{
    const QStringList names{QStringLiteral("中考"), QStringLiteral("高考"), QStringLiteral("四级"),
                            QStringLiteral("六级"), QStringLiteral("考研")};
    std::vector<KindList> levels;
    for (int i = 0; i < names.size(); ++i) {
        KindList level;
        // Ids count from 1 in the order of the names, from 中考 as 1 to 考研 as 5, so reordering the
        // names would change which id each level sends.
        level.kindId = i + 1;
        level.kindName = names[i];
        levels.push_back(level);
    }
    return levels;
}

core::RefreshController *PastExamClassifyController::refreshLastController()
{
    if (!m_refresh)
        m_refresh = new core::RefreshController(this);
    return m_refresh;
}

core::Future<void> PastExamClassifyController::loadData()
{
    showLoading();
    return initList().then(this, [this]() { showSuccess(); });
}

core::Future<PastExamClassifyController::Page> PastExamClassifyController::fetchPage(int page)
{
    const auto &levels = kindList();
    // Keeps the index inside the list, which must hold at least one level for these bounds to be
    // valid.
    const int index = std::clamp(currentLevelIndex(), 0, int(levels.size()) - 1);
    const KindList &level = levels[size_t(index)];
    model::Json body = {{"kindId", level.kindId ? model::Json(*level.kindId) : model::Json(nullptr)},
                        {"pageNo", page},
                        {"pageSize", pageSize}};
    return api().realExamListByKind(body);
}

std::optional<QString> PastExamClassifyController::readerParam() const { return kPastExamParam; }

// A level change asks for page 1 twice (the refresh and the list's own load); the list shows
// the answer of the request made last, whatever order the answers arrive in.
core::Future<void> PastExamClassifyController::onTapLevel(int index)
{
    if (index == currentLevelIndex() || index < 0 || index >= int(kindList().size()))
        return core::Future<void>::resolved();
    currentLevelIndex = index;
    core::RefreshController *refresh = refreshLastController();
    // A load still running belongs to the level just left. It is ended here, and the no-more-data
    // mark is cleared, so the new level can load further pages.
    if (refresh->phase() == core::RefreshController::Phase::loading)
        refresh->loadComplete();
    refresh->resetNoData();
    refreshData();
    // A failure is swallowed here, so the future given to the tap still completes.
    return initList().recover(this, [](const core::Failure &) {});
}

void PastExamClassifyController::onClose()
{
    if (m_refresh) {
        m_refresh->deleteLater();
        m_refresh = nullptr;
    }
    ArticlePagedController::onClose();
}

} // namespace browse
