#pragma once

// The paging state of one study-record tab: which records it asks for, the list it holds,
// the page to ask for next, and what a tap on an article opens. The four tabs differ only in
// their member (request, list shape, what a tap opens); their views draw what this holds.
//
// One request per tab at a time: a pull-down or pull-up asked for while one runs is dropped.
// A reload for a changed period (the switch, or the tab coming back into view loaded for the
// other period) overtakes a running request instead: that request's answer is dropped, so
// the list never shows the old period's rows under the new label.

#include "common/http/RequestOptions.h"
#include "common/repository/model/SwBookListByTime.h"
#include "core/async/Future.h"
#include "core/base/Observable.h"
#include "page/article/study_record/StudyRecordController.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace core {
class RefreshController;
}

namespace browse {

enum class RecordTabKind { learning = 0, learnCompleted = 1, errorRecord = 2, dubbing = 3 };

// What sets one tab apart from the others.
struct RecordTabMember {
    int pageIndex;
    qint64 studyStatus;
    bool dayGroups; // day groups (counted by day) rather than article rows
};
RecordTabMember recordTabMember(RecordTabKind kind);

class StudyRecordTabState : public QObject {
    Q_OBJECT
public:
    using Group = model::sw_book_list_by_time::SwBookListByTime;
    using Article = model::sw_book_list_by_time::BookInfoList;

    static constexpr int kPageSize = 16;

    StudyRecordTabState(RecordTabKind kind, StudyRecordController *page, QObject *parent = nullptr);

    RecordTabKind kind() const { return m_kind; }
    const RecordTabMember &member() const { return m_member; }

    // The day groups (day-group tabs) or the articles (article tabs); the other stays empty.
    // Both notify on every new answer page.
    core::Observable<std::vector<Group>> groups;
    core::Observable<std::vector<Article>> articles;

    int pageNo() const { return m_pageNo; }
    bool isLoading() const { return m_loading; }
    std::optional<ReadData> lastReadData() const { return m_lastReadData; }
    core::RefreshController *refreshController() const { return m_refresh; }

    // The day groups worth a section: those holding at least one article.
    std::vector<Group> shownGroups() const;
    // Whether there is anything to list (shown groups, or articles).
    bool hasEntries() const;

    // The request body for `page` with the page's current period.
    net::Json requestBody(int page) const;

    // Starts watching the page's period and tab, then loads page 1.
    void start();
    // Page 1 again (pull-down, the return from the reader); dropped while a request runs.
    void refreshData();
    // The next page (pull-up); dropped while a request runs.
    void loadMore();
    // A tap on an article: opens the tab's target; the returned future settles once that page
    // has closed and the tab has done what it does on return.
    core::Future<void> openEntry(const Article &article);

private:
    struct Page {
        std::vector<Group> groups;
        std::vector<Article> articles;
        int length = 0; // days for the day-group tabs, articles for the others
    };

    // Page 1 for the current period, overtaking a request that is still running.
    void reloadForPeriod();
    void sendRefresh();
    core::Future<Page> fetch(int page);

    RecordTabKind m_kind;
    RecordTabMember m_member;
    QPointer<StudyRecordController> m_page;
    core::RefreshController *m_refresh;
    int m_pageNo = 1;
    bool m_loading = false;
    bool m_started = false;
    std::optional<ReadData> m_lastReadData;
    quint64 m_generation = 0;
};

} // namespace browse
