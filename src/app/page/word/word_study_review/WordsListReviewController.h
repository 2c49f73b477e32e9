#pragma once

// The plan words due for review, one review day at a time: the day tabs of the review
// calendar, the selected day's words (16 to a page) with their reviewed marks.

#include "page/word/word_study_plan/PlanWordListController.h"

namespace notebook {

using DateBeans = net::plan_word_list_bean::DateBeans;

inline const QString kReviewStartText = QStringLiteral("开始复习");
inline const QString kReviewedMark = QStringLiteral("assets/svg/plan/reviewed.svg");
inline const QString kTodayTabText = QStringLiteral("今天");

class WordsListReviewController : public PlanWordListController {
    Q_OBJECT
public:
    explicit WordsListReviewController(QVariantMap arguments, QObject *parent = nullptr);

    // Today as a yyMMdd number, fixed when the page opens.
    int today() const { return m_today; }
    core::Observable<std::vector<DateBeans>> dayList;
    core::Observable<int> selectedDay{0};

    static bool isReviewed(const PlanWordItemBean &item) { return item.reviewed.value_or(0) == 1; }
    QString tabLabel(const DateBeans &day) const;
    // The selected day's study day; 0 without days.
    qint64 selectedStudyDay() const;

    void changeSelectTabIndex(int position);
    void onRefresh() override;
    std::optional<PlanStudyParams> studyParams() const override;

protected:
    core::Future<void> loadData() override;
    core::Future<PlanWordListBean> requestPage(int pageNo) override;
    std::optional<qint64> countOf(const PlanWordListBean &answer) const override { return answer.totalSize; }
    bool canRequest() const override { return !dayList().empty(); }

private:
    core::Future<void> _loadPlanReviewDataInfo();

    int m_today;
};

} // namespace notebook
