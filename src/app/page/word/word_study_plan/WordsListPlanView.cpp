/*
 * Sets a single PlanWordListPanel inside the page margins and tells it which words carry the
 * learned mark; an empty string stands for no mark, and the panel then sizes the row as unmarked.
 */
#include "page/word/word_study_plan/WordsListPlanView.h"

#include "core/extension/SizeExtension.h"

#include <QVBoxLayout>

namespace notebook {

QString WordsListPlanView::pageTitle() const
{
    const WordsListPlanController *c = controller();
    // Without a controller the title is empty.
    return c ? c->bookName() : QString();
}

QWidget *WordsListPlanView::buildWidget()
{
    using core::SizeExtension;
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    const int side = qRound(SizeExtension::dw(16, 12));
    column->setContentsMargins(side, qRound(SizeExtension::h(8)), side, qRound(SizeExtension::dh(16, 24)));
    m_panel = new PlanWordListPanel(controller(), kPlanStartText, [](const PlanWordItemBean &item) {
        return WordsListPlanController::isLearned(item) ? kLearnedMark : QString();
    });
    column->addWidget(m_panel);
    return page;
}

} // namespace notebook
