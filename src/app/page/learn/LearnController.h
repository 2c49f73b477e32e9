#pragma once

// What the learning library holds without a screen: the server's book categories (tabs) with
// their sub-categories (the left column), the chosen tab and entry, the corner of the right
// panel and the paged books of the chosen sub-category.

#include "core/base/FailureLook.h"
#include "common/repository/model/StudyAllKindInfo.h"
#include "core/async/Future.h"

#include <QObject>

#include <optional>
#include <vector>

namespace browse {

class BookPager;

class LearnController : public QObject {
    Q_OBJECT
public:
    using StudyAllKindInfo = net::study_all_kind_info::StudyAllKindInfo;
    using KindChildList = net::study_all_kind_info::KindChildList;
    enum class Phase { loading, content, noNetwork };

    static constexpr double kRoundedCorner = 10;

    explicit LearnController(QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    // What the last failed load showed (meaningful in the noNetwork phase).
    core::FailureLook failure() const { return m_failure; }
    const std::vector<StudyAllKindInfo> &kinds() const { return m_kinds; }
    int selectedTopKind() const { return m_selectedTop; }
    int selectedSubKind() const { return m_selectedSub; }
    // The radius of the right panel's top-left corner, in design units.
    double panelCorner() const { return m_panelCorner; }
    qint64 subKindId() const { return m_subKindId; }
    std::optional<qint64> parentKindId() const { return m_parentKindId; }
    std::vector<KindChildList> currentSubKinds() const;
    BookPager *pager() const { return m_pager; }

    // The kinds, then the first page of books. A retry keeps the parent kind already chosen.
    core::Future<void> initData();
    void chooseTab(int index);
    void chooseSubKind(int index);

signals:
    void changed();

private:
    void loadBooks();

    Phase m_phase = Phase::loading;
    core::FailureLook m_failure;
    std::vector<StudyAllKindInfo> m_kinds;
    int m_selectedTop = 0;
    int m_selectedSub = 0;
    double m_panelCorner = 0;
    qint64 m_subKindId = 0;
    std::optional<qint64> m_parentKindId;
    BookPager *m_pager;
    quint64 m_loadGeneration = 0;
};

} // namespace browse
