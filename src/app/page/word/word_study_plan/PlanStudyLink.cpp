/*
 * Sends plan and review study requests through one replaceable opener, whose default turns the
 * variant into the matching word-detail parameters and pushes that page.
 */
#include "page/word/word_study_plan/PlanStudyLink.h"

#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/bean/WordDetailParam.h"

namespace notebook {

namespace {

core::Future<QVariant> defaultOpen(QWidget *context, const QString &title, const PlanStudyParams &params)
{
    if (const auto *plan = std::get_if<net::PlanDetailParams>(&params))
        return wordstudy::WordDetailPage::push(context, wordstudy::WordDetailParam::plan(title, *plan));
    // The plan alternative was ruled out above, so std::get finds the review one.
    return wordstudy::WordDetailPage::push(
        context, wordstudy::WordDetailParam::planReview(title, std::get<net::PlanReviewDetailParams>(params)));
}

PlanStudyOpener &opener()
{
    // Being local to the function, it is initialised on first use, whatever the order of other
    // statics.
    static PlanStudyOpener current = defaultOpen;
    return current;
}

} // namespace

core::Future<QVariant> openPlanWordStudy(QWidget *context, const QString &title, const PlanStudyParams &params)
{
    return opener()(context, title, params);
}

void setPlanWordStudyOpener(PlanStudyOpener value)
{
    opener() = value ? std::move(value) : PlanStudyOpener(defaultOpen);
}

} // namespace notebook
