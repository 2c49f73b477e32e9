#pragma once

// The word-plan card: the plan book (cover with "切换词书", name, type, progress) and today's
// plan (learned and due, reviewed and due, "修改"), then "新学" and "复习". It only draws the
// beans it is given and reports taps; its owner loads the beans and decides what the taps
// open. The owner hands it new beans with setBeans after each reload.

#include "common/repository/model/HomeTodayPlanBookInfoBean.h"
#include "common/repository/model/LoginPlanBookInfoBean.h"
#include "page/word/note_common/NoteWidgets.h"
#include "page/word/word_study_plan/widget/BookCoverImage.h"
#include "page/word/word_study_plan/widget/PlanProgressGauge.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace notebook {


inline const QString kVocabularyHeading = QStringLiteral("词汇学习");
inline const QString kTodayPlanText = QStringLiteral("今日计划");
inline const QString kEditPlanText = QStringLiteral("修改");
inline const QString kNewLearnText = QStringLiteral("新学");
inline const QString kNoNewLearnText = QStringLiteral("暂无新学");
inline const QString kReviewText = QStringLiteral("复习");
inline const QString kNoReviewText = QStringLiteral("暂无复习");

class WordStudyEntry : public QWidget {
    Q_OBJECT
public:
    using LoginPlanBookInfoBean = net::login_plan_book_info_bean::LoginPlanBookInfoBean;
    using HomeTodayPlanBookInfoBean = net::home_today_plan_book_info_bean::HomeTodayPlanBookInfoBean;

    WordStudyEntry(std::function<void()> onEditPlan, std::optional<LoginPlanBookInfoBean> loginPlanBookInfo,
                   std::optional<HomeTodayPlanBookInfoBean> todayPlanInfo, std::function<void()> onSwitchBook,
                   std::function<void()> onNewLearn, std::function<void()> onReview, QWidget *parent = nullptr);

    // Draws the card again from new beans. The progress bar grows anew only when the plan
    // book's id or its studied count changed.
    void setBeans(std::optional<LoginPlanBookInfoBean> loginPlanBookInfo,
                  std::optional<HomeTodayPlanBookInfoBean> todayPlanInfo);

    // What the card shows, for its owner's checks.
    QString bookName() const;
    QString bookTypeName() const;
    QString studiedText() const;
    QString totalText() const;
    QString todayStudyLine() const;
    QString todayReviewLine() const;
    QString newLearnLabel() const;
    QString reviewLabel() const;
    PlanProgressGauge *gauge() const { return m_gauge; }
    BookCoverImage *cover() const { return m_cover; }
    QWidget *editChip() const { return m_edit; }
    QWidget *newLearnButton() const { return m_newLearn; }
    QWidget *reviewButton() const { return m_review; }

private:
    // Builds the card for the window's layout, replacing the one shown.
    void build();
    void relayoutIfTurned();
    static std::pair<bool, double> layoutKey();
    QWidget *_bookInfo();
    QWidget *_todayPlan();
    QWidget *_bottomButtons();
    bool newLearnActive() const;
    bool reviewActive() const;

    std::function<void()> m_onEditPlan;
    std::function<void()> m_onSwitchBook;
    std::function<void()> m_onNewLearn;
    std::function<void()> m_onReview;
    std::optional<LoginPlanBookInfoBean> m_book;
    std::optional<HomeTodayPlanBookInfoBean> m_today;

    QPointer<QWidget> m_body;
    QWidget *m_card = nullptr;
    std::pair<bool, double> m_builtFor{false, 0.0};
    QPointer<BookCoverImage> m_cover;
    QPointer<PlanProgressGauge> m_gauge;
    std::optional<std::pair<std::optional<qint64>, std::optional<qint64>>> m_gaugeKey;
    QPointer<core::ElidedLabel> m_name;
    QPointer<core::ElidedLabel> m_type;
    QPointer<QLabel> m_studied;
    QPointer<QLabel> m_total;
    QPointer<QLabel> m_todayStudy;
    QPointer<QLabel> m_todayReview;
    QPointer<QWidget> m_edit;
    QPointer<QWidget> m_newLearn;
    QPointer<QWidget> m_review;
};

} // namespace notebook
