/*
 * Supplies the plan's words page by page and the parameters for studying them; the first load sets
 * the title at once and prepares the voice before success is shown.
 */
#include "page/word/word_study_plan/WordsListPlanController.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/repository/api/BookshelfApi.h"

namespace notebook {

core::Future<void> WordsListPlanController::loadData()
{
    showLoading();
    state.title.set(bookName());
    return loadUserWordList(1, true).then(this, [this]() {
        media::TxVoiceUtils::instance().initVoice();
        showSuccess();
    });
}

core::Future<PlanWordListBean> WordsListPlanController::requestPage(int pageNo)
{
    nlohmann::ordered_json body;
    body["planId"] = planId().toStdString();
    body["pageNo"] = pageNo;
    body["pageSize"] = kWordPageSize;
    return net::HomePlanApi::instance().userBookPlanListByPage(body);
}

std::optional<PlanStudyParams> WordsListPlanController::studyParams() const
{
    const auto start = startWordId();
    // With no words or no start word the result is nullopt, which the panel answers with a toast.
    if (m_words().empty() || !start)
        return std::nullopt;
    net::PlanDetailParams params;
    params.planId = parsedPlanId().value_or(0);
    params.wordsBasicId = *start;
    return PlanStudyParams(params);
}

} // namespace notebook
