/*
 * Loads the learner's figures and keeps the tab index for the study-record page. The two periods
 * are fetched one after the other into separate observables, and shownFigures() picks one by
 * readData, so switching the period needs no new request for the figures. Tab taps and page
 * reports meet in onPageShown(), which sets the index.
 */
#include "page/article/study_record/StudyRecordController.h"

#include "common/repository/api/ArticleStudyApi.h"

namespace browse {

QString readDataName(ReadData value)
{
    return value == ReadData::today ? QStringLiteral("ReadData.today") : QStringLiteral("ReadData.total");
}

RecordFigures figuresOf(const std::optional<StudyRecordBean> &bean)
{
    if (!bean)
        return {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString()};
    // A field left out of a present answer reads as for no answer at all.
    return {QString::number(bean->persistingDays.value_or(0)), QString::number(bean->readingCount.value_or(0)),
            QString::number(bean->dubbingNum.value_or(0)), bean->answerRate.value_or(QString())};
}

StudyRecordController::StudyRecordController(QObject *parent) : core::BaseController(parent) {}

RecordFigures StudyRecordController::shownFigures() const
{
    return figuresOf(readData() == ReadData::total ? totalRecord() : todayRecord());
}

core::Future<void> StudyRecordController::loadData()
{
    showLoading();
    // showSuccess() runs once both answers are stored, not after the first.
    return refreshRecord().then(this, [this]() { showSuccess(); });
}

core::Future<void> StudyRecordController::refreshRecord()
{
    auto &api = net::SwStudyApi::instance();
    return api.getStudyRecordData(recordStatusOf(ReadData::total))
        .then(this, [this, &api](const StudyRecordBean &bean) {
            // Stored before today's request is sent, so the all-time figures stay even if the
            // second request fails.
            totalRecord = bean;
            return api.getStudyRecordData(recordStatusOf(ReadData::today));
        })
        .then(this, [this](const StudyRecordBean &bean) { todayRecord = bean; });
}

void StudyRecordController::onTabTapped(int index)
{
    if (index < 0 || index >= kTabCount)
        return;
    // The view is asked to move before tabIndex changes, so watchers of the index run after the
    // request to jump.
    emit pageRequested(index);
    onPageShown(index);
}

void StudyRecordController::onPageShown(int index)
{
    // An index outside 0 to 3 leaves the current tab as it is.
    if (index >= 0 && index < kTabCount)
        tabIndex = index;
}

} // namespace browse
