/*
 * Pairs the tabs of the category page with the kinds fetched from the server. With home kinds
 * given, labels and first tab are set in the constructor and initData() adds the server's kinds;
 * without them, all three come from the fetch. Either way tabs() is empty or matches the labels in
 * number and order, so one index serves both.
 */
#include "page/read/article_list/ArticleListController.h"

#include "common/repository/api/ReadApi.h"

#include <QHash>

#include <algorithm>

namespace browse {

int findIndex(const std::vector<StudyAllKindInfo> &kinds, qint64 kindId)
{
    if (kinds.empty())
        return -1;
    // With ids 3, 7, 9, looking for 7 gives 1 and looking for 8 gives 0; a kind without an id
    // matches nothing.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].kindId == kindId)
            return int(i);
    return 0;
}

ArticleListController::ArticleListController(std::vector<model::home_data_info::AllKindList> kinds, qint64 index,
                                             QObject *parent)
    : QObject(parent), m_homeKinds(std::move(kinds)), m_index(index)
{
    if (!m_homeKinds.empty()) {
        for (const auto &kind : m_homeKinds)
            m_labels << kind.kindName.value_or(QString());
        // Here the index is a position: 9 among 5 kinds becomes 4, and -1 becomes 0.
        m_initialIndex = int(std::clamp<qint64>(m_index, 0, qint64(m_homeKinds.size()) - 1));
    }
}

core::Future<void> ArticleListController::initData()
{
    if (!m_homeKinds.empty()) {
        return net::ReadApi::instance().getAllKindInfo().then(this, [this](const std::vector<StudyAllKindInfo> &infos) {
            m_kindInfos = infos;
            emit changed();
        });
    }
    return net::ReadApi::instance().getHomeMoreKindInfo().then(this, [this](const std::vector<StudyAllKindInfo> &infos) {
        m_kindInfos = infos;
        // Here m_index is a kind's id, not a position.
        m_initialIndex = findIndex(m_kindInfos, m_index);
        m_labels.clear();
        for (const auto &kind : m_kindInfos)
            m_labels << kind.kindName.value_or(QString());
        emit changed();
    });
}

std::vector<ArticleListController::Tab> ArticleListController::tabs() const
{
    std::vector<Tab> tabs;
    if (m_kindInfos.empty())
        return tabs;
    // The first kind info of each id wins; infos without an id are left out.
    QHash<qint64, StudyAllKindInfo> byId;
    for (const auto &info : m_kindInfos)
        if (info.kindId && !byId.contains(*info.kindId))
            byId.insert(*info.kindId, info);
    if (!m_homeKinds.empty()) {
        for (const auto &kind : m_homeKinds) {
            // A home kind missing from the server's answer keeps its place with id 0, which still
            // counts as an id in ArticleTabChildController::start().
            StudyAllKindInfo info;
            if (kind.kindId && byId.contains(*kind.kindId))
                info = byId.value(*kind.kindId);
            else
                info.kindId = 0;
            tabs.push_back({info, kKindListType});
        }
        return tabs;
    }
    // A repeated id keeps its own tab: ids 3, 5, 3 give three tabs.
    for (const auto &info : m_kindInfos) {
        StudyAllKindInfo tab = info;
        if (info.kindId && byId.contains(*info.kindId))
            tab = byId.value(*info.kindId);
        tabs.push_back({tab, kHomeMoreListType});
    }
    return tabs;
}

} // namespace browse
