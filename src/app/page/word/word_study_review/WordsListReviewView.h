#pragma once

// The plan review list: the day tabs under the title bar, then the header card, the selected
// day's rows with their reviewed marks and "开始复习", on a light blue gradient.

#include "common/navigation/Route.h"
#include "core/base/BaseView.h"
#include "page/word/word_study_plan/PlanWordListPanel.h"
#include "page/word/word_study_review/WordsListReviewController.h"

class QHBoxLayout;

namespace notebook {

class WordsListReviewView : public core::BaseView<WordsListReviewController> {
    Q_OBJECT
public:
    explicit WordsListReviewView(Factory factory = {}, QWidget *parent = nullptr) : BaseView(std::move(factory), parent) {}

    QString pageTitle() const override;
    core::PageDecoration pageDecoration() const override;
    QWidget *buildWidget() override;

    PlanWordListPanel *panel() const { return m_panel; }
    // The day tabs in day order.
    QList<QWidget *> dateTabs() const { return m_tabs; }

private:
    QWidget *_buildDateList();
    void fillDateList();
    QWidget *_buildDateItem(const DateBeans &day, int position);

    QPointer<PlanWordListPanel> m_panel;
    QPointer<QWidget> m_tabRow;
    QHBoxLayout *m_tabBox = nullptr;
    QList<QWidget *> m_tabs;
};

} // namespace notebook
