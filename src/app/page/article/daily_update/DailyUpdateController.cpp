/*
 * Keeps a strip of calendar days and a list of articles grouped by day in step with each other.
 * Loading is a chain: the server's time gives the cells, the recent day groups follow, and pages
 * of older articles are appended to one extra group at the end. The groups are flattened into
 * header and article rows, and the scrolling code finds a group through the row number of its
 * header. Tapping a cell scrolls the list and scrolling the list selects a cell, with a flag that
 * mutes the second while the first runs. A generation counter, raised at each restart, makes late
 * answers from an earlier load drop out.
 */
#include "DailyUpdateController.h"
#include "page/article/article_common/ReplaceList.h"

#include "common/audio/TimerSource.h"
#include "common/repository/api/AccountApi.h"
#include "common/repository/api/ApiRequest.h"
#include "core/base/RefreshController.h"
#include "core/utils/Clock.h"
#include "core/utils/TimeUtils.h"
#include "page/article/article_common/ArticleListNavigation.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace browse {

namespace {

// Turns "5" into "05"; text of two or more characters is returned as it is.
QString twoDigits(const QString &digits) { return digits.rightJustified(2, QLatin1Char('0')); }

} // namespace

DailyUpdateController::DailyUpdateController(QObject *parent)
    : BaseController(parent), m_timers(&media::TimerSource::system())
{
}

DailyUpdateController::~DailyUpdateController() = default;

// Made on first use, so callers need no null check. After onClose has dropped it, another call
// would make a new one.
core::RefreshController *DailyUpdateController::refreshLastController()
{
    if (!m_refresh)
        m_refresh = new core::RefreshController(this);
    return m_refresh;
}

// Null selects the system source again, so m_timers is not null and wait can use it unchecked.
void DailyUpdateController::setTimerSource(media::TimerSource *timers)
{
    m_timers = timers ? timers : &media::TimerSource::system();
}

// Turns one shot of the timer source into a future, so pauses for layout can be chained with
// then() like network answers.
core::Future<void> DailyUpdateController::wait(int ms)
{
    core::Promise<void> done;
    m_timers->singleShot(this, std::chrono::milliseconds(ms), [done]() { done.resolve(); });
    return done.future();
}

// ---- loading -------------------------------------------------------------------------------

core::Future<void> DailyUpdateController::loadData()
{
    showLoading();
    // The chain handles no failure of the clock or day group requests, so those go to the caller
    // and showSuccess is not reached. A failed history page is recovered inside
    // loadBookHistoryData, so the page still opens with the recent days.
    return buildCalendarListData()
        .then(this,
              [this]() {
                  // Has to come before initListData, which remembers the generation that its
                  // answer is checked against.
                  restartHistory();
                  return initListData();
              })
        .then(this, [this]() { return loadBookHistoryData(false); })
        .then(this, [this]() {
            rebuildFlatRows();
            showSuccess();
        });
}

// Reloads groups and history but leaves the calendar cells and the selection alone. The old rows
// stay until the new groups arrive, as no loading state is shown.
core::Future<void> DailyUpdateController::refreshData()
{
    restartHistory();
    return initListData()
        .then(this, [this]() { return loadBookHistoryData(false); })
        .recover(this, [this](const core::Failure &failure) { handleApiError(failure); });
}

void DailyUpdateController::restartHistory()
{
    // Requests still running now belong to an old generation, and their handlers return before
    // touching state or footer. That is why both are reset here and not left to those handlers.
    ++m_generation;
    historyPageNo = 1;
    // 1 means a page may be requested, 2 that a request is running, and 0 that the history has
    // ended.
    historyLoadState = 1;
    core::RefreshController *refresh = refreshLastController();
    // The request behind this footer will be ignored, so nothing else would end its loading phase.
    if (refresh->phase() == core::RefreshController::Phase::loading)
        refresh->loadComplete();
    refresh->resetNoData();
}

std::vector<DailyUpdateController::CalendarItem> DailyUpdateController::calendarFor(qint64 serverTimestamp)
{
    // Ten digits are taken as seconds: 1700000000 becomes 1700000000000. Other lengths are used as
    // milliseconds.
    const qint64 ms = QString::number(serverTimestamp).size() == 10 ? serverTimestamp * 1000 : serverTimestamp;
    const QDate today = QDateTime::fromMSecsSinceEpoch(ms).date();
    std::vector<CalendarItem> cells;
    // The cell for older content takes index 0, and the days follow from oldest to today. The
    // result has kCalendarDays + 1 cells with today last.
    cells.push_back(CalendarItem::olderContent());
    // Earlier days step by calendar day, so a daylight-saving change neither repeats nor skips one.
    for (int back = kCalendarDays - 1; back >= 0; --back)
        cells.push_back(CalendarItem::forDate(today.addDays(-back), today));
    return cells;
}

core::Future<void> DailyUpdateController::buildCalendarListData()
{
    // The cells must match the server's day groups, so the server's clock is required here.
    return net::SystemApi::instance().getNowTimestamp().then(this, [this](qint64 timestamp) {
        replaceList(calendarList, calendarFor(timestamp));
        // calendarFor puts today last, so this selects today.
        selectedCalendarIndex = int(calendarList().size()) - 1;
    });
}

core::Future<void> DailyUpdateController::initListData()
{
    const quint64 generation = m_generation;
    return api().swBookTimeList().then(this, [this, generation](const model::sw_book_list_by_time::SwBookTimeList &days) {
        if (generation != m_generation)
            return;
        std::vector<Group> groups = days.dataList.value_or(std::vector<Group>{});
        // The group for older articles starts empty and must stay last, because
        // loadBookHistoryData appends to the back of the list. Callers therefore load the first
        // history page right after this step.
        Group older;
        older.dateTime = kOlderContent;
        older.date = kOlderContent;
        older.bookInfoList = std::vector<BookInfoList>{};
        older.totalNum = 0;
        groups.push_back(older);
        replaceList(sectionList, std::move(groups));
        rebuildFlatRows();
    });
}

core::Future<void> DailyUpdateController::loadBookHistoryData(bool fromLoadMore)
{
    // Fetches the next history page if the state allows it. fromLoadMore tells whether the list's
    // footer is waiting, in which case each path that is not stale has to end it.
    core::RefreshController *refresh = refreshLastController();
    if (historyLoadState == 2) {
        // The running request will fill the group; a pull meanwhile only ends its own footer.
        if (fromLoadMore && refresh->phase() == core::RefreshController::Phase::loading)
            refresh->loadComplete();
        return core::Future<void>::resolved();
    }
    if (historyLoadState == 0) {
        if (fromLoadMore)
            refresh->loadNoData();
        return core::Future<void>::resolved();
    }
    // Set before the request goes out, so a second call cannot fetch the same page and append it
    // twice.
    historyLoadState = 2;
    const quint64 generation = m_generation;
    return api()
        .swBookHistoryTimeList(historyPageNo)
        .then(this,
              [this, generation, fromLoadMore](const model::sw_book_list_by_time::SwBookTimeList &page) {
                  // State and footer are left alone here too, as they may already serve a newer
                  // request.
                  if (generation != m_generation)
                      return;
                  // Only the first group of the answer is read. A missing or empty one counts as
                  // zero articles and so ends the history below.
                  std::vector<BookInfoList> articles;
                  if (page.dataList && !page.dataList->empty())
                      articles = page.dataList->front().bookInfoList.value_or(std::vector<BookInfoList>{});
                  if (!sectionList().empty()) {
                      auto &older = sectionList.edit().back();
                      if (!older.bookInfoList)
                          older.bookInfoList = std::vector<BookInfoList>{};
                      older.bookInfoList->insert(older.bookInfoList->end(), articles.begin(), articles.end());
                      sectionList.refresh();
                  }
                  rebuildFlatRows();
                  // A full page suggests there is more, so the page number moves on; a shorter one
                  // ends the history. When the total is an exact multiple of the page size, one
                  // further, empty page is needed to find the end.
                  if (int(articles.size()) == kHistoryPageSize) {
                      ++historyPageNo;
                      historyLoadState = 1;
                      if (fromLoadMore)
                          refreshLastController()->loadComplete();
                  } else {
                      historyLoadState = 0;
                      if (fromLoadMore)
                          refreshLastController()->loadNoData();
                  }
              })
        .recover(this, [this, generation, fromLoadMore](const core::Failure &failure) {
            if (generation != m_generation)
                return;
            handleApiError(failure);
            // The page number was not raised, so the next attempt asks for the same page again.
            historyLoadState = 1;
            if (fromLoadMore)
                refreshLastController()->loadFailed();
        });
}

// Groups with 2, 0 and 3 articles give eight rows: header, two articles, header, header, three
// articles. sectionStartIndexes is then {0, 3, 4}, so a group's index leads straight to its header
// row.
void DailyUpdateController::rebuildFlatRows()
{
    std::vector<DailyUpdateFlatRow> rows;
    sectionStartIndexes.clear();
    const auto &groups = sectionList();
    for (size_t i = 0; i < groups.size(); ++i) {
        sectionStartIndexes.push_back(int(rows.size()));
        rows.push_back({true, int(i), std::nullopt});
        const int count = groups[i].bookInfoList ? int(groups[i].bookInfoList->size()) : 0;
        for (int j = 0; j < count; ++j)
            rows.push_back({false, int(i), j});
    }
    // The remembered groups and scroll position belong to the old rows. Once cleared, the next
    // scroll finds its starting group afresh.
    nearbySectionIndex.reset();
    stableSectionIndex.reset();
    lastDirectionPixels.reset();
    // The view lays its rows out again even when their shape did not change (articles did).
    flatRows.edit() = std::move(rows);
    flatRows.refresh();
}

void DailyUpdateController::openArticle(QWidget *context, const BookInfoList &article)
{
    // Reading may change what the list should show, so it is fetched again, but only when the
    // reader reports that it opened.
    openArticleReader(context, article).then(this, [this](bool opened) {
        if (opened)
            refreshData();
    });
}

void DailyUpdateController::onClose()
{
    // Scroll steps still waiting on a timer test these pointers before use, so once they are null
    // no widget is touched.
    m_strip = nullptr;
    m_list = nullptr;
    if (m_refresh) {
        m_refresh->deleteLater();
        m_refresh = nullptr;
    }
    BaseController::onClose();
}

// ---- the strip -----------------------------------------------------------------------------

void DailyUpdateController::onTapCalendarItem(int index) { selectedCalendarIndex = index; }

// The first cell goes to the start and the last to the right edge; those between use a computed
// offset. Index 2 gives 108 - 120 = -12, raised to 0, and index 5 gives 150.
void DailyUpdateController::scrollCalendarToIndex(int index)
{
    if (!m_strip || !m_strip->hasClients() || calendarList().empty())
        return;
    const int count = int(calendarList().size());
    if (index <= 0) {
        m_strip->animateTo(0, kStripAnimationMs);
    } else if (index < count - 1) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        const double target = std::clamp(index * 54.0 - 120.0, 0.0, std::max(0.0, m_strip->maxScrollExtent()));
        m_strip->animateTo(target, kStripAnimationMs);
    } else {
        scrollCalendarToRightEdge();
    }
}

void DailyUpdateController::scrollCalendarToRightEdge()
{
    if (!m_strip || !m_strip->hasClients())
        return;
    m_strip->animateTo(m_strip->maxScrollExtent(), kStripAnimationMs).then(this, [this]() {
        // The strip may have grown while it moved.
        if (m_strip && m_strip->hasClients() && std::abs(m_strip->maxScrollExtent() - m_strip->pixels()) > 0.5)
            m_strip->jumpTo(m_strip->maxScrollExtent());
    });
}

void DailyUpdateController::onReady()
{
    // The first try goes through the timer instead of running inside onReady, which gives the view
    // time to attach its strip.
    wait(0).then(this, [this]() { ensureCalendarAtRightOnEntry(); });
}

// Tries again every kLayoutWaitMs until the strip is attached and the cells have loaded, whichever
// comes last. The flag then keeps later calls from pulling the strip away from where the user left
// it.
void DailyUpdateController::ensureCalendarAtRightOnEntry()
{
    if (hasCalendarJumpedToEnd)
        return;
    if (!m_strip || !m_strip->hasClients() || calendarList().empty()) {
        wait(kLayoutWaitMs).then(this, [this]() { ensureCalendarAtRightOnEntry(); });
        return;
    }
    hasCalendarJumpedToEnd = true;
    jumpCalendarToRightEdgeStable();
}

// Jumps twice, because the extent read the first time may still change with the layout that
// follows.
void DailyUpdateController::jumpCalendarToRightEdgeStable()
{
    if (!m_strip || !m_strip->hasClients())
        return;
    m_strip->jumpTo(m_strip->maxScrollExtent());
    wait(kLayoutWaitMs).then(this, [this]() {
        if (m_strip && m_strip->hasClients())
            m_strip->jumpTo(m_strip->maxScrollExtent());
    });
}

// ---- cell tap to list ----------------------------------------------------------------------

core::Future<void> DailyUpdateController::onTapCalendarByIndex(int index)
{
    const auto &cells = calendarList();
    if (index < 0 || index >= int(cells.size()))
        return core::Future<void>::resolved();
    // The cell is selected even when no group matches it below; the list then stays where it is.
    if (selectedCalendarIndex() != index) {
        onTapCalendarItem(index);
        scrollCalendarToIndex(index);
    }
    const auto group = findListIndexByKey(cells[size_t(index)].dateKey);
    if (!group || *group >= int(sectionStartIndexes.size()))
        return core::Future<void>::resolved();
    const int headerRow = sectionStartIndexes[size_t(*group)];
    // Set before the list moves: onListScroll returns while it is true, so the days passed on the
    // way do not replace the tapped cell.
    isProgrammaticScrolling = true;
    // The next scroll by hand starts from the tapped group, and with no earlier position its first
    // step counts as no movement.
    stableSectionIndex = *group;
    lastDirectionPixels.reset();
    // The flag stays up for kProgrammaticGuardMs after the scroll so that late notifications are
    // ignored too. The failure path lowers it as well, or the strip would stop following the list.
    return scrollToHeaderSection(*group, headerRow)
        .then(this, [this]() { return wait(kProgrammaticGuardMs); })
        .then(this, [this]() { isProgrammaticScrolling = false; })
        .onFailed(this, [this](const core::Failure &) { isProgrammaticScrolling = false; });
}

// The exact offset of a header is known only while its row is built. A built header is scrolled to
// directly; for another the list first has to be brought near it.
core::Future<void> DailyUpdateController::scrollToHeaderSection(int group, int headerRow)
{
    if (group < 0 || group >= int(sectionStartIndexes.size()) || !m_list)
        return core::Future<void>::resolved();
    if (m_list->isRowBuilt(headerRow))
        return finishHeaderScroll(group, headerRow);
    if (!m_list->hasClients() || m_list->maxScrollExtent() <= 0)
        return core::Future<void>::resolved();
    // The header is far away: jump to a proportional estimate, then correct in steps.
    const double max = m_list->maxScrollExtent();
    const int rows = int(flatRows().size());
    // Assumes rows of equal height: with an extent of 9000, 101 rows and header row 30, the
    // estimate is 9000 * 30 / 100 = 2700. The test for one row or fewer avoids dividing by zero.
    const double estimate = rows <= 1 ? 0 : max * headerRow / double(rows - 1);
    m_list->jumpTo(std::clamp(estimate, 0.0, max));
    return wait(kLayoutWaitMs).then(this, [this, group, headerRow]() { return correctTowards(group, headerRow, 0); });
}

// Uses the headers built at the moment as signposts. With groups 3 and 4 built, group 1 means a
// step back and group 6 a step forward. The search ends when the header is built, when no header
// is there to give a direction, when the list cannot move further, or after kMaxCorrections
// passes.
core::Future<void> DailyUpdateController::correctTowards(int group, int headerRow, int pass)
{
    auto done = [this, group, headerRow]() { return finishHeaderScroll(group, headerRow); };
    if (!m_list || pass >= kMaxCorrections || m_list->isRowBuilt(headerRow))
        return done();
    std::vector<int> built;
    for (size_t g = 0; g < sectionStartIndexes.size(); ++g)
        if (m_list->isRowBuilt(sectionStartIndexes[g]))
            built.push_back(int(g));
    if (built.empty())
        return done();
    const double current = m_list->pixels();
    const double max = m_list->maxScrollExtent();
    // Less than a full viewport, so that successive views overlap.
    const double step = 0.9 * m_list->viewportDimension();
    double target;
    if (group < built.front())
        target = current - step;
    else if (built.back() >= group)
        return done();
    else
        target = current + step;
    target = std::clamp(target, 0.0, std::max(0.0, max));
    // After clamping, an unchanged position means the list is already at that end and more steps
    // would not help.
    if (std::abs(target - current) < 0.5)
        return done();
    m_list->jumpTo(target);
    return wait(kLayoutWaitMs).then(this, [this, group, headerRow, pass]() -> core::Future<void> {
        const bool lastGroup = group == int(sectionStartIndexes.size()) - 1;
        if (m_list && lastGroup) {
            // The last group is pushed to the list's end at every step.
            const double now = m_list->pixels();
            const double max = m_list->maxScrollExtent();
            // A position outside the extents, as in an overscroll, is left alone. The wait after
            // the jump lets the rows at the new position be built before the next pass looks at
            // them.
            if (now >= m_list->minScrollExtent() && now <= max && max - now > 0.5) {
                m_list->jumpTo(max);
                return wait(kLayoutWaitMs).then(this, [this, group, headerRow, pass]() {
                    return correctTowards(group, headerRow, pass + 1);
                });
            }
        }
        return correctTowards(group, headerRow, pass + 1);
    });
}

// Tries the exact scroll first and falls back to ensureVisible if that reports false. With the
// header still not built, the list stays where the search left it.
core::Future<void> DailyUpdateController::finishHeaderScroll(int group, int headerRow)
{
    if (!m_list || !m_list->isRowBuilt(headerRow))
        return core::Future<void>::resolved();
    return scrollToSectionHeader(group).then(this, [this, headerRow](bool handled) -> core::Future<void> {
        if (handled || !m_list)
            return core::Future<void>::resolved();
        return m_list->ensureVisible(headerRow, kListAnimationMs);
    });
}

// True means the header was dealt with, either by an animation or because it was already in place;
// false asks finishHeaderScroll to use its fallback.
core::Future<bool> DailyUpdateController::scrollToSectionHeader(int group)
{
    if (!m_list || !m_list->hasClients() || group < 0 || group >= int(sectionStartIndexes.size()))
        return core::Future<bool>::resolved(false);
    const int row = sectionStartIndexes[size_t(group)];
    if (!m_list->isRowBuilt(row))
        return core::Future<bool>::resolved(false);
    const auto reveal = m_list->revealOffset(row);
    if (!reveal)
        return core::Future<bool>::resolved(false);
    // A header close to the end cannot reach the top, so the target stops at the largest extent.
    const double target = std::clamp(*reveal, 0.0, std::max(0.0, m_list->maxScrollExtent()));
    if (std::abs(target - m_list->pixels()) < 0.5)
        return core::Future<bool>::resolved(true);
    return m_list->animateTo(target, kListAnimationMs).then(this, []() { return true; });
}

// ---- list to strip -------------------------------------------------------------------------

void DailyUpdateController::onVerticalListScrollNotification(double pixels)
{
    // Thins out the stream of scroll events: one is handled only if enough time has passed and the
    // list has moved far enough since the last handled one.
    const qint64 now = core::Clock::current().now().toMSecsSinceEpoch();
    if (now - lastScrollHandledMs < kThinningMs)
        return;
    // The comparison is with the last handled position, not the last reported one, so small moves
    // add up until they count.
    if (lastScrollHandledPixels && std::abs(pixels - *lastScrollHandledPixels) < kThinningPixels)
        return;
    lastScrollHandledMs = now;
    lastScrollHandledPixels = pixels;
    onListScroll(pixels);
}

void DailyUpdateController::onListScroll(double pixels)
{
    if (isProgrammaticScrolling)
        return;
    // The current day is judged at a point kAnchorInset past the scroll position, not at the
    // position itself.
    const double anchor = pixels + kAnchorInset;
    const auto group = findStableSectionIndexByAnchor(anchor, pixels);
    if (!group || *group < 0 || *group >= int(sectionList().size()))
        return;
    const auto cell = findCalendarIndexByKey(groupKey(sectionList()[size_t(*group)]));
    if (!cell || *cell == selectedCalendarIndex())
        return;
    // Only selects the cell and moves the strip. Going through onTapCalendarByIndex would scroll
    // the list back under the user's finger.
    onTapCalendarItem(*cell);
    scrollCalendarToIndex(*cell);
}

// A date that is present wins even if it is empty; dateTime serves only when there is none.
QString DailyUpdateController::groupKey(const Group &group)
{
    if (group.date)
        return *group.date;
    return group.dateTime.value_or(QString());
}

// Gives nothing for a header that is not built. Callers then stop or skip that group, so gaps must
// be expected.
std::optional<double> DailyUpdateController::getHeaderOffset(int group) const
{
    if (!m_list || group < 0 || group >= int(sectionStartIndexes.size()))
        return std::nullopt;
    const int row = sectionStartIndexes[size_t(group)];
    if (!m_list->isRowBuilt(row))
        return std::nullopt;
    return m_list->revealOffset(row);
}

// Moves the current group with a dead zone around each header, so small movements at a border do
// not flip the selection. For a header at 1000, its group is entered once the anchor reaches 1000
// + kHysteresis and left backwards at 1000 - kHysteresis. The loops let one fast scroll cross
// several groups.
std::optional<int> DailyUpdateController::findStableSectionIndexByAnchor(double anchor, double pixels)
{
    const int count = int(sectionStartIndexes.size());
    if (count == 0)
        return std::nullopt;
    std::optional<int> start = stableSectionIndex;
    if (!start)
        start = resolveInitialStableSectionIndex(anchor);
    if (!start)
        return std::nullopt;
    int group = std::clamp(*start, 0, count - 1);
    // Without an earlier position the difference is 0, which takes the forward branch.
    const double delta = pixels - lastDirectionPixels.value_or(pixels);
    lastDirectionPixels = pixels;
    if (delta >= 0) {
        while (group < count - 1) {
            const auto next = getHeaderOffset(group + 1);
            if (!next || anchor < *next + kHysteresis)
                break;
            ++group;
        }
    } else {
        while (group > 0) {
            const auto own = getHeaderOffset(group);
            if (!own || anchor > *own - kHysteresis)
                break;
            --group;
        }
    }
    stableSectionIndex = group;
    nearbySectionIndex = group;
    return group;
}

// Prefers the group of the selected cell, so tracking starts from what the strip shows. Offsets
// decide only when that cell has no group.
std::optional<int> DailyUpdateController::resolveInitialStableSectionIndex(double anchor)
{
    const int selected = selectedCalendarIndex();
    if (selected >= 0 && selected < int(calendarList().size())) {
        const auto group = findListIndexByKey(calendarList()[size_t(selected)].dateKey);
        if (group && *group < int(sectionStartIndexes.size()))
            return group;
    }
    return findCurrentSectionIndexByOffset(anchor);
}

std::optional<int> DailyUpdateController::findCurrentSectionIndexByOffset(double x)
{
    const int count = int(sectionStartIndexes.size());
    if (count == 0)
        return std::nullopt;
    if (const auto nearby = findCurrentSectionIndexFromNearby(x))
        return nearby;
    // Takes the last built header at or above x: offsets 0, 400 and 900 with x = 500 give group 1.
    // If all built headers lie below x, the one with the smallest offset is used.
    std::optional<int> result;
    std::optional<int> smallest;
    std::optional<double> smallestOffset;
    for (int g = 0; g < count; ++g) {
        const auto offset = getHeaderOffset(g);
        if (!offset)
            continue;
        if (!smallestOffset || *offset < *smallestOffset) {
            smallestOffset = offset;
            smallest = g;
        }
        // Offsets grow with the group index, so no later header can qualify.
        if (*offset > x + 0.5)
            break;
        result = g;
    }
    if (!result)
        result = smallest;
    if (result)
        nearbySectionIndex = result;
    return result;
}

// Walks from the group found last time, which usually spares the full scan. No result means that
// group is unknown or its header is not built, and the caller then scans all groups.
std::optional<int> DailyUpdateController::findCurrentSectionIndexFromNearby(double x)
{
    const int count = int(sectionStartIndexes.size());
    if (!nearbySectionIndex || *nearbySectionIndex < 0 || *nearbySectionIndex >= count)
        return std::nullopt;
    const int nearby = *nearbySectionIndex;
    const auto own = getHeaderOffset(nearby);
    if (!own)
        return std::nullopt;
    const double h = x + 0.5;
    int result = nearby;
    if (x >= *own) {
        while (result < count - 1) {
            const auto next = getHeaderOffset(result + 1);
            if (!next || *next > h)
                break;
            ++result;
        }
    } else {
        // Stays 0 if no earlier built header lies at or above x.
        result = 0;
        for (int g = nearby - 1; g >= 0; --g) {
            const auto offset = getHeaderOffset(g);
            if (offset && *offset <= h) {
                result = g;
                break;
            }
        }
    }
    nearbySectionIndex = result;
    return result;
}

// ---- date keys -----------------------------------------------------------------------------

QString DailyUpdateController::normalizeDateKey(const QString &text)
{
    // Brings differently written dates to one form so that keys can be compared as text. Where
    // parseDate cannot read it, "2024/3/5 08:00" becomes "2024-3-5" and then "2024-03-05".
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const core::TimeUtils time;
    if (const auto date = time.parseDate(trimmed))
        return time.formatDate(*date);
    QString replaced = trimmed;
    replaced.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    replaced = replaced.section(QLatin1Char(' '), 0, 0);
    static const QRegularExpression full(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto match = full.match(replaced);
    if (match.hasMatch())
        return match.captured(1) + QLatin1Char('-') + twoDigits(match.captured(2)) + QLatin1Char('-')
               + twoDigits(match.captured(3));
    // Text that is no date is returned too, so two such keys can still match after the same
    // changes.
    return replaced;
}

// Keeps month and day only, for keys that carry no year: "3月5日" gives "03-05". An empty result
// means no such pair was found, and the lookups then give up.
QString DailyUpdateController::extractMonthDayToken(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const core::TimeUtils time;
    if (const auto date = time.parseDate(trimmed))
        return date->toString(QStringLiteral("MM-dd"));
    static const QRegularExpression monthDay(QStringLiteral("(\\d{1,2})\\s*[./\\-月]\\s*(\\d{1,2})\\s*日?"));
    const auto match = monthDay.match(trimmed);
    if (!match.hasMatch())
        return {};
    return twoDigits(match.captured(1)) + QLatin1Char('-') + twoDigits(match.captured(2));
}

// Compares full keys over all groups before trying month and day, so an exact date wins over an
// earlier group that merely shares its day in another year. Within each pass the first match is
// taken.
std::optional<int> DailyUpdateController::findListIndexByKey(const QString &key) const
{
    const auto &groups = sectionList();
    const QString normalised = normalizeDateKey(key);
    if (!normalised.isEmpty())
        for (size_t i = 0; i < groups.size(); ++i)
            if (normalizeDateKey(groupKey(groups[i])) == normalised)
                return int(i);
    const QString token = extractMonthDayToken(key);
    if (token.isEmpty())
        return std::nullopt;
    for (size_t i = 0; i < groups.size(); ++i)
        if (extractMonthDayToken(groupKey(groups[i])) == token)
            return int(i);
    return std::nullopt;
}

// Follows the same two passes as findListIndexByKey, so cells and groups are matched by one set of
// rules in both directions.
std::optional<int> DailyUpdateController::findCalendarIndexByKey(const QString &key) const
{
    const auto &cells = calendarList();
    const QString normalised = normalizeDateKey(key);
    if (!normalised.isEmpty())
        for (size_t i = 0; i < cells.size(); ++i)
            if (normalizeDateKey(cells[i].dateKey) == normalised)
                return int(i);
    const QString token = extractMonthDayToken(key);
    if (token.isEmpty())
        return std::nullopt;
    for (size_t i = 0; i < cells.size(); ++i)
        if (extractMonthDayToken(cells[i].dateKey) == token)
            return int(i);
    return std::nullopt;
}

} // namespace browse
