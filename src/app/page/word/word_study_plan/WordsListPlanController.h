#pragma once

// Today's words of the learner's word plan, 16 to a page, with their learned marks.

#include "page/word/word_study_plan/PlanWordListController.h"

namespace notebook {

inline const QString kPlanStartText = QStringLiteral("开始学习");
inline const QString kLearnedMark = QStringLiteral("assets/svg/plan/learned.svg");

class WordsListPlanController : public PlanWordListController {
    Q_OBJECT
public:
    using PlanWordListController::PlanWordListController;

    static bool isLearned(const PlanWordItemBean &item) { return item.studyStatus.value_or(0) == 1; }
    std::optional<PlanStudyParams> studyParams() const override;

protected:
    core::Future<void> loadData() override;
    core::Future<PlanWordListBean> requestPage(int pageNo) override;
    std::optional<qint64> countOf(const PlanWordListBean &answer) const override { return answer.todayAllNum; }
};

} // namespace notebook
