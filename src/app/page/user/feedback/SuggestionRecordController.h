#pragma once

// The learner's earlier feedback, loaded page by page (16 a page) as the list is pulled up at
// its end. Free of widget headers.

#include "common/repository/model/PageFeedback.h"
#include "core/async/Future.h"
#include "core/base/RefreshController.h"

#include <QList>
#include <QObject>

namespace usercenter {

using net::page_feedback::FeedBackList;

class SuggestionRecordController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 16;
    static constexpr int kStatusOpen = 0;
    static constexpr int kStatusAnswered = 2;

    explicit SuggestionRecordController(QObject *parent = nullptr);

    const QList<FeedBackList> &records() const { return m_records; }
    core::RefreshController *refreshController() const { return m_refresh; }
    int pageNo() const { return m_pageNo; }

    // Requests one page and appends what it brings.
    core::Future<void> getData(int pageNo = 1);
    // Pull-up at the end of the list: the next page.
    core::Future<void> loadMore();

signals:
    // Records were appended.
    void recordsChanged();

private:
    QList<FeedBackList> m_records;
    core::RefreshController *m_refresh;
    int m_pageNo = 1;
};

} // namespace usercenter
