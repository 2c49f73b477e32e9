#pragma once

// The daily-update page: a calendar strip (older articles, nine earlier days, today) over the
// list of the server's day groups and the older-articles group, which loads ten at a time.
// Strip and list follow each other: a tapped cell scrolls the list to its day's header, and
// scrolling the list selects the cell of the group at its top (thinned to one event per 24 ms
// and 1 px, with 2 px of hysteresis at group borders; ignored while, and 120 ms after, a tap
// moves the list).
//
// The controller holds no widgets: the view hands it the strip and the list as scroll views
// (DailyUpdateScrollView / DailyUpdateListView) and forwards the list's offsets. Requests are
// numbered per restart, so answers of a page load or refresh that a newer one replaced are
// dropped (older articles are never appended twice).

#include "common/repository/model/DailyUpdateCalendarItem.h"
#include "common/repository/model/SwBookListByTime.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <chrono>
#include <optional>
#include <vector>

class QWidget;

namespace core {
class RefreshController;
}
namespace media {
class TimerSource;
}

namespace browse {

// One row of the list: a group's header or one of its articles.
struct DailyUpdateFlatRow {
    bool isHeader = false;
    int sectionIndex = 0;
    std::optional<int> itemIndex; // absent for a header
    bool operator==(const DailyUpdateFlatRow &) const = default;
};

// What the controller needs of a laid-out scroll view. Offsets in pixels.
class DailyUpdateScrollView {
public:
    virtual ~DailyUpdateScrollView() = default;
    virtual bool hasClients() const = 0; // laid out
    virtual double pixels() const = 0;
    virtual double minScrollExtent() const { return 0; }
    virtual double maxScrollExtent() const = 0;
    virtual double viewportDimension() const = 0;
    virtual void jumpTo(double offset) = 0;
    virtual core::Future<void> animateTo(double offset, int durationMs) = 0;
};

// The vertical list of flat rows.
class DailyUpdateListView : public DailyUpdateScrollView {
public:
    // Whether the row exists as a widget now (rows are built near the viewport only).
    virtual bool isRowBuilt(int row) const = 0;
    // The offset at which the row sits at the top of the viewport; nothing while the row is not
    // built.
    virtual std::optional<double> revealOffset(int row) const = 0;
    virtual core::Future<void> ensureVisible(int row, int durationMs) = 0;
};

class DailyUpdateController : public core::BaseController {
    Q_OBJECT
public:
    using CalendarItem = model::daily_update_calendar_item::DailyUpdateCalendarItem;
    using Group = model::sw_book_list_by_time::SwBookListByTime;
    using BookInfoList = model::sw_book_list_by_time::BookInfoList;

    static inline const QString kOlderContent = QStringLiteral("往期内容");
    static constexpr int kHistoryPageSize = 10;
    static constexpr int kCalendarDays = 10; // today and nine days before it
    static constexpr int kThinningMs = 24;
    static constexpr double kThinningPixels = 1.0;
    static constexpr double kHysteresis = 2.0;
    static constexpr double kAnchorInset = 4.0;
    static constexpr int kProgrammaticGuardMs = 120;
    static constexpr int kLayoutWaitMs = 16;
    static constexpr int kMaxCorrections = 12;
    static constexpr int kStripAnimationMs = 220;
    static constexpr int kListAnimationMs = 320;

    explicit DailyUpdateController(QObject *parent = nullptr);
    ~DailyUpdateController() override;

    core::Observable<std::vector<CalendarItem>> calendarList;
    core::Observable<int> selectedCalendarIndex{0};
    core::Observable<std::vector<Group>> sectionList;
    core::Observable<std::vector<DailyUpdateFlatRow>> flatRows;
    std::vector<int> sectionStartIndexes;

    int historyPageNo = 1;
    // 1 a page may be loaded, 2 a page is loading, 0 no more pages.
    int historyLoadState = 1;

    // Synchronisation state.
    bool isProgrammaticScrolling = false;
    bool hasCalendarJumpedToEnd = false;
    qint64 lastScrollHandledMs = 0;
    std::optional<double> lastScrollHandledPixels;
    std::optional<int> nearbySectionIndex;
    std::optional<int> stableSectionIndex;
    std::optional<double> lastDirectionPixels;

    core::RefreshController *refreshLastController();

    // The view's strip and list (nullptr when it goes).
    void setCalendarView(DailyUpdateScrollView *strip) { m_strip = strip; }
    void setListView(DailyUpdateListView *list) { m_list = list; }
    // Tests wait on their own timers.
    void setTimerSource(media::TimerSource *timers);

    core::Future<void> refreshData();
    core::Future<void> onLoadMoreHistory() { return loadBookHistoryData(true); }
    core::Future<void> loadBookHistoryData(bool fromLoadMore = false);
    // A tap on an article: login check, the reader, then a refresh once it has closed.
    void openArticle(QWidget *context, const BookInfoList &article);

    core::Future<void> onTapCalendarByIndex(int index);
    void onTapCalendarItem(int index);
    void onVerticalListScrollNotification(double pixels);
    void ensureCalendarAtRightOnEntry();
    // After the view's first frame: puts the strip at its right end once it is laid out.
    void onReady();

    // Date keys: a full date "yyyy-MM-dd" when the text reads as one, else the text with "/"
    // and "." made "-"; and the month-day token "MM-dd" ("" when none).
    static QString normalizeDateKey(const QString &text);
    static QString extractMonthDayToken(const QString &text);
    std::optional<int> findListIndexByKey(const QString &key) const;
    std::optional<int> findCalendarIndexByKey(const QString &key) const;
    // The cells for the server clock's answer (seconds when it has 10 digits, else ms).
    static std::vector<CalendarItem> calendarFor(qint64 serverTimestamp);

    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    core::Future<void> buildCalendarListData();
    void restartHistory();
    core::Future<void> initListData();
    void rebuildFlatRows();

    void scrollCalendarToIndex(int index);
    void scrollCalendarToRightEdge();
    void jumpCalendarToRightEdgeStable();
    core::Future<void> scrollToHeaderSection(int group, int headerRow);
    core::Future<void> correctTowards(int group, int headerRow, int pass);
    core::Future<void> finishHeaderScroll(int group, int headerRow);
    core::Future<bool> scrollToSectionHeader(int group);
    void onListScroll(double pixels);
    std::optional<double> getHeaderOffset(int group) const;
    std::optional<int> findStableSectionIndexByAnchor(double anchor, double pixels);
    std::optional<int> resolveInitialStableSectionIndex(double anchor);
    std::optional<int> findCurrentSectionIndexByOffset(double x);
    std::optional<int> findCurrentSectionIndexFromNearby(double x);
    static QString groupKey(const Group &group);
    core::Future<void> wait(int ms);

    DailyUpdateScrollView *m_strip = nullptr;
    DailyUpdateListView *m_list = nullptr;
    media::TimerSource *m_timers;
    core::RefreshController *m_refresh = nullptr;
    quint64 m_generation = 0;
};

} // namespace browse
