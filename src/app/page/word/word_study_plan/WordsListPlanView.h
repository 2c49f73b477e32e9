#pragma once

// Today's plan words: the title, the header card, the rows with their learned marks and
// "开始学习".

#include "common/navigation/Route.h"
#include "core/base/BaseView.h"
#include "page/word/word_study_plan/PlanWordListPanel.h"
#include "page/word/word_study_plan/WordsListPlanController.h"

namespace notebook {

class WordsListPlanView : public core::BaseView<WordsListPlanController> {
    Q_OBJECT
public:
    explicit WordsListPlanView(Factory factory = {}, QWidget *parent = nullptr) : BaseView(std::move(factory), parent) {}

    QString pageTitle() const override;
    QWidget *buildWidget() override;

    PlanWordListPanel *panel() const { return m_panel; }

private:
    QPointer<PlanWordListPanel> m_panel;
};

} // namespace notebook
