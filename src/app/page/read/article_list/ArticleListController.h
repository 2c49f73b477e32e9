#pragma once

// What the category tabs page holds without a screen: its tabs and the server's kinds with
// their sub-kinds. Opened from the kind grid it has the home's kinds as tabs and fetches the
// server's kinds for their sub-kinds (list type 1); opened from a block's "更多" it has no
// kinds, fetches the kinds of the home's "more" and opens the tab of the given kind (list
// type 2).

#include "common/repository/model/HomeDataInfo.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "core/async/Future.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace browse {

using net::study_all_kind_info::KindChildList;
using net::study_all_kind_info::StudyAllKindInfo;

inline constexpr qint64 kKindListType = 1;
inline constexpr qint64 kHomeMoreListType = 2;

// The position of the first kind whose id is `kindId`, 0 when none has it; -1 (no tab) when
// there are no kinds at all.
int findIndex(const std::vector<StudyAllKindInfo> &kinds, qint64 kindId);

class ArticleListController : public QObject {
    Q_OBJECT
public:
    struct Tab {
        StudyAllKindInfo info;
        qint64 listType = kKindListType;
    };

    ArticleListController(std::vector<model::home_data_info::AllKindList> kinds, qint64 index,
                          QObject *parent = nullptr);

    qint64 listType() const { return m_homeKinds.empty() ? kHomeMoreListType : kKindListType; }
    const QStringList &tabLabels() const { return m_labels; }
    // The tab shown first (-1: none).
    int initialIndex() const { return m_initialIndex; }
    const std::vector<StudyAllKindInfo> &kindInfos() const { return m_kindInfos; }
    // The tab pages, in tab order; empty while the kinds have not arrived.
    std::vector<Tab> tabs() const;
    // The names the all-categories sheet lists: the tabs shown.
    QStringList categoryNames() const { return m_labels; }

    core::Future<void> initData();

signals:
    // The tabs or the kinds changed.
    void changed();

private:
    std::vector<model::home_data_info::AllKindList> m_homeKinds;
    qint64 m_index;
    QStringList m_labels;
    int m_initialIndex = -1;
    std::vector<StudyAllKindInfo> m_kindInfos;
};

} // namespace browse
