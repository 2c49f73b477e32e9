/*
 * Runs the paging of one study-record tab against the study server. start() hooks the tab to the
 * page's period and tab index and loads page 1; refreshData(), loadMore() and reloadForPeriod()
 * lead to later requests. Each request passes through fetch(), which brings two answer shapes into
 * one Page, and carries a generation number that decides whether its answer still counts. Results
 * land in the groups or articles observable, and the refresh controller is told how the request
 * ended.
 */
#include "page/article/study_record/StudyRecordTabState.h"

#include "common/repository/api/ArticleStudyApi.h"
#include "core/base/RefreshController.h"
#include "page/article/article_common/ArticleListNavigation.h"
#include "page/article/article_common/ReplaceList.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"

#include <QWidget>

namespace browse {

// Page indexes count from 0 and study statuses from 1, so learnCompleted gives page 1, status 2,
// with day groups. Dubbing leaves the switch and takes the final return, which also covers a value
// outside the enum.
RecordTabMember recordTabMember(RecordTabKind kind)
{
    switch (kind) {
    case RecordTabKind::learning:
        return {0, 1, true};
    case RecordTabKind::learnCompleted:
        return {1, 2, true};
    case RecordTabKind::errorRecord:
        return {2, 3, false};
    case RecordTabKind::dubbing:
        break;
    }
    return {3, 4, false};
}

StudyRecordTabState::StudyRecordTabState(RecordTabKind kind, StudyRecordController *page, QObject *parent)
    : QObject(parent), m_kind(kind), m_member(recordTabMember(kind)), m_page(page),
      m_refresh(new core::RefreshController(this))
{
}

std::vector<StudyRecordTabState::Group> StudyRecordTabState::shownGroups() const
{
    std::vector<Group> shown;
    for (const Group &group : groups())
        if (group.bookInfoList && !group.bookInfoList->empty())
            shown.push_back(group);
    return shown;
}

// Applies the same test as shownGroups(): days without articles do not count, so an answer holding
// nothing but empty days reads as nothing to list.
bool StudyRecordTabState::hasEntries() const
{
    if (!m_member.dayGroups)
        return !articles().empty();
    for (const Group &group : groups())
        if (group.bookInfoList && !group.bookInfoList->empty())
            return true;
    return false;
}

net::Json StudyRecordTabState::requestBody(int page) const
{
    // If the page object is gone, the request falls back to the all-time period.
    const ReadData period = m_page ? m_page->readData() : ReadData::total;
    return net::Json{{"pageNo", page}, {"pageSize", kPageSize}, {"recordStatus", recordStatusOf(period)},
                {"studyStatus", m_member.studyStatus}};
}

void StudyRecordTabState::start()
{
    // A second call must not add the watches again, or one period change would send two reloads.
    if (m_started || !m_page)
        return;
    m_started = true;
    // A tab that is out of view ignores the switch, so one change does not make all four tabs
    // load.
    m_page->readData.watch(this, [this]() {
        if (m_page && m_page->tabIndex() == m_member.pageIndex)
            reloadForPeriod();
    });
    // Catches up on a switch missed while out of view. Say this tab loaded for total and the
    // period became today while another tab was showing: on return the two differ and page 1 is
    // loaded. If they match, the rows are kept.
    m_page->tabIndex.watch(this, [this]() {
        if (m_page && m_page->tabIndex() == m_member.pageIndex && m_lastReadData
            && *m_lastReadData != m_page->readData())
            reloadForPeriod();
    });
    sendRefresh();
}

void StudyRecordTabState::refreshData()
{
    if (m_loading)
        return;
    sendRefresh();
}

void StudyRecordTabState::reloadForPeriod()
{
    // A running load-more belongs to the old period: its footer progress ends here.
    if (m_refresh->phase() == core::RefreshController::Phase::loading)
        m_refresh->loadComplete();
    sendRefresh();
}

core::Future<StudyRecordTabState::Page> StudyRecordTabState::fetch(int page)
{
    auto &api = net::SwStudyApi::instance();
    const net::Json body = requestBody(page);
    // A list missing from the answer becomes an empty one with length 0, which callers treat as
    // the end of the data rather than as a failure.
    if (m_member.dayGroups)
        return api.getStudyReadBookDaysListData(body).then(
            this, [](const model::sw_book_list_by_time::SwBookTimeList &answer) {
                Page result;
                result.groups = answer.dataList.value_or(std::vector<Group>{});
                result.length = int(result.groups.size());
                return result;
            });
    return api.getStudyBookListData(body).then(this, [](const Group &answer) {
        Page result;
        result.articles = answer.bookInfoList.value_or(std::vector<Article>{});
        result.length = int(result.articles.size());
        return result;
    });
}

void StudyRecordTabState::sendRefresh()
{
    // Makes every earlier request stale. If request 3 is running and this one becomes 4, the
    // answer to 3 finds 4 in m_generation and returns without touching the list or m_loading,
    // which now belong to request 4.
    const quint64 generation = ++m_generation;
    m_loading = true;
    if (m_page)
        m_lastReadData = m_page->readData();
    // A reload the learner did not pull for shows the same progress as a pull-down.
    if (m_refresh->phase() == core::RefreshController::Phase::idle)
        m_refresh->beginRefresh();
    fetch(1).subscribe(
        this,
        [this, generation](const Page &page) {
            if (generation != m_generation)
                return;
            // Cleared before the list is replaced, because the tab view reads isLoading() when the
            // list notifies it. Were it still true, an empty answer would show the empty list
            // instead of the empty message.
            m_loading = false;
            if (m_member.dayGroups)
                replaceList(groups, page.groups);
            else
                replaceList(articles, page.articles);
            m_refresh->refreshCompleted(true);
            // The page number moves only with a page that arrived: after a failed refresh the
            // next load-more still asks for the page after the rows on screen.
            m_pageNo = page.length >= kPageSize ? 2 : 1;
            // A short page is the last one: 16 entries leave the footer open for page 2, while 15
            // close it. On day-group tabs the entries counted are days, however many articles they
            // hold.
            if (page.length < kPageSize)
                m_refresh->setNoMoreData(true);
        },
        [this, generation](const core::Failure &) {
            if (generation != m_generation)
                return;
            // The server access has told the learner already; the list keeps what it had.
            m_loading = false;
            m_refresh->resetNoData();
            m_refresh->refreshFailed();
        });
}

// Takes a generation of its own, so a reload for a changed period can overtake it just as it
// overtakes a refresh.
void StudyRecordTabState::loadMore()
{
    if (m_loading)
        return;
    const quint64 generation = ++m_generation;
    m_loading = true;
    if (m_refresh->phase() == core::RefreshController::Phase::idle)
        m_refresh->beginLoad();
    fetch(m_pageNo).subscribe(
        this,
        [this, generation](const Page &page) {
            if (generation != m_generation)
                return;
            m_loading = false;
            // An empty page ends the list without notifying it, so the rows on screen are not
            // rebuilt.
            if (page.length == 0) {
                m_refresh->loadNoData();
                return;
            }
            if (m_member.dayGroups) {
                // New entries go behind the ones already held, and refresh() then tells the view
                // to rebuild with the longer list.
                groups.edit().insert(groups.edit().end(), page.groups.begin(), page.groups.end());
                groups.refresh();
            } else {
                articles.edit().insert(articles.edit().end(), page.articles.begin(), page.articles.end());
                articles.refresh();
            }
            // The page number advances after a full page: 16 entries from page 2 make page 3 the
            // next, while 5 entries close the footer and leave the number at 2.
            if (page.length < kPageSize) {
                m_refresh->loadNoData();
            } else {
                ++m_pageNo;
                m_refresh->loadComplete();
            }
        },
        [this, generation](const core::Failure &) {
            if (generation != m_generation)
                return;
            m_loading = false;
            // m_pageNo is unchanged, so another pull-up asks for the same page again.
            m_refresh->loadFailed();
        });
}

core::Future<void> StudyRecordTabState::openEntry(const Article &article)
{
    const qint64 id = article.bookId.value_or(1);
    QVariantMap arguments{{QStringLiteral("bookId"), id}};
    switch (m_kind) {
    case RecordTabKind::learning:
        // The reload starts when the reader closes, and the returned future does not wait for its
        // answer. If another request is running by then, refreshData() drops the reload.
        return openNamedRoute(article::ArticleReadTabRoute::kName, arguments).then(this, [this](const QVariant &) {
            refreshData();
        });
    case RecordTabKind::learnCompleted:
        // Finished articles and wrong answers open the same route; the title passed along differs.
        arguments.insert(QStringLiteral("title"), kAnswerDetailTitle);
        return openNamedRoute(ErrorRecordRoute::kName, arguments).toVoid();
    case RecordTabKind::errorRecord:
        arguments.insert(QStringLiteral("title"), kErrorDetailTitle);
        // The review may have changed the answer rate; the list itself stays as it is.
        return openNamedRoute(ErrorRecordRoute::kName, arguments).then(this, [this](const QVariant &) {
            if (m_page)
                m_page->refreshRecord();
        });
    case RecordTabKind::dubbing:
        break;
    }
    return openNamedRoute(DubbingDetailRoute::kName, arguments).toVoid();
}

} // namespace browse
