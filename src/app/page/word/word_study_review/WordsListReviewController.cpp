/*
 * Loads the review calendar and pages through the words of the day picked in it. The first load
 * brings the days together with page 1 of the first day, so no separate word request follows it;
 * later pages and other days go through requestPage(). The day list and the selected index are
 * shared state: selectedStudyDay() combines them, and both the page request and the study
 * parameters read it. The index therefore has to be changed before a reload starts.
 */
#include "page/word/word_study_review/WordsListReviewController.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/utils/Clock.h"

namespace notebook {

WordsListReviewController::WordsListReviewController(QVariantMap arguments, QObject *parent)
    : PlanWordListController(std::move(arguments), parent),
      m_today(core::Clock::current().now().date().toString(QStringLiteral("yyMMdd")).toInt())
{
}

QString WordsListReviewController::tabLabel(const DateBeans &day) const
{
    // A day without a study day never matches today and falls through to its own label.
    if (day.studyDay && *day.studyDay == m_today)
        return kTodayTabText;
    return day.showDay.value_or(QString());
}

qint64 WordsListReviewController::selectedStudyDay() const
{
    const auto &days = dayList();
    const int at = selectedDay();
    // The index stays 0 while there are no days, so the upper bound matters even for the default
    // selection.
    if (at < 0 || at >= int(days.size()))
        return 0;
    return days[size_t(at)].studyDay.value_or(0);
}

core::Future<void> WordsListReviewController::loadData()
{
    showLoading();
    state.title.set(bookName());
    return _loadPlanReviewDataInfo().then(this, [this]() {
        media::TxVoiceUtils::instance().initVoice();
        showSuccess();
    });
}

core::Future<void> WordsListReviewController::_loadPlanReviewDataInfo()
{
    const auto id = parsedPlanId();
    // A plan id that is missing or not a number fails here, before a request is sent.
    if (!id)
        return core::Future<void>::failed(core::textFailure(core::kDefaultErrorText));
    return net::HomePlanApi::instance()
        .getPlanReviewDataInfo(*id)
        .then(this,
              [this](const net::plan_word_list_bean::PlanReviewDataInfo &answer) {
                  // The calendar's rows are page 1 of the first day, as the server sent them.
                  std::vector<PlanWordItemBean> rows;
                  std::optional<qint64> count;
                  if (answer.reviewList) {
                      if (answer.reviewList->dataBeans)
                          rows = *answer.reviewList->dataBeans;
                      count = answer.reviewList->totalSize;
                  }
                  // Back to the first tab before the days are replaced: an index kept from a
                  // longer list could point past the end of the new one.
                  selectedDay.set(0);
                  // A missing calendar becomes an empty list, which makes canRequest() false.
                  dayList.edit() = answer.dateBeans.value_or(std::vector<DateBeans>{});
                  dayList.refresh();
                  replaceRows(std::move(rows), count);
              })
        .recover(this, [](const core::Failure &) -> core::Future<void> {
            // Whatever went wrong, the caller gets the same default error text.
            return core::Future<void>::failed(core::textFailure(core::kDefaultErrorText));
        });
}

core::Future<PlanWordListBean> WordsListReviewController::requestPage(int pageNo)
{
    nlohmann::ordered_json body;
    body["planId"] = planId().toStdString();
    body["pageNo"] = pageNo;
    body["pageSize"] = kWordPageSize;
    body["studyDay"] = selectedStudyDay();
    return net::HomePlanApi::instance().getPlanReviewList(body);
}

void WordsListReviewController::onRefresh()
{
    // A pull-down indicator closes at once; the answer replaces the rows when it comes.
    state.refresh->refreshCompleted();
    loadUserWordList(1, true);
}

void WordsListReviewController::changeSelectTabIndex(int position)
{
    // The shown tab and positions outside the list are ignored, so a tap on the current day keeps
    // its selection and playback.
    if (position == selectedDay() || position < 0 || position >= int(dayList().size()))
        return;
    // Set before onRefresh(), because requestPage() takes the study day from this index.
    selectedDay.set(position);
    state.selectedWordId.set(WordListState::kNoSelection);
    cancelVoiceSubscription();
    playing.set(false);
    state.refresh->refreshCompleted();
    // The new day's request supersedes one still running for the previous day.
    onRefresh();
}

std::optional<PlanStudyParams> WordsListReviewController::studyParams() const
{
    const auto start = startWordId();
    // Without loaded words or a word to start from there is nothing to study, and the caller gets
    // no parameters.
    if (m_words().empty() || !start)
        return std::nullopt;
    net::PlanReviewDetailParams params;
    params.planId = parsedPlanId().value_or(0);
    params.studyDay = selectedStudyDay();
    params.wordsBasicId = *start;
    return PlanStudyParams(params);
}

} // namespace notebook
