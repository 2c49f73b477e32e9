/*
 * Collects feedback records page by page and tells the list's footer how each request ended.
 * getData appends a page to m_records, emits recordsChanged() and then reports to the refresh
 * controller; loadMore continues from the page number getData left behind.
 */
#include "page/user/feedback/SuggestionRecordController.h"

#include "common/repository/api/AccountApi.h"

namespace usercenter {

SuggestionRecordController::SuggestionRecordController(QObject *parent)
    : QObject(parent), m_refresh(new core::RefreshController(this))
{
}

// Appends without clearing, so asking for a page that already arrived would list its records
// twice.
core::Future<void> SuggestionRecordController::getData(int pageNo)
{
    m_pageNo = pageNo;
    return net::UserApi::instance()
        .pageFeedback(pageNo)
        .then(this,
              [this](const net::page_feedback::PageFeedback &page) {
                  const auto received = page.feedBackList.value_or(std::vector<FeedBackList>{});
                  if (received.empty()) {
                      m_refresh->loadNoData();
                      return;
                  }
                  for (const auto &record : received)
                      m_records.append(record);
                  emit recordsChanged();
                  // A full page of 16 may have a successor, while 5 records mark the end. With
                  // exactly 32 records the third request comes back empty and ends the list above.
                  if (received.size() >= std::size_t(kPageSize))
                      m_refresh->loadComplete();
                  else
                      m_refresh->loadNoData();
              })
        .onFailed(this, [this, pageNo](const core::Failure &) {
            // The footer says the page did not arrive, and the list stays usable: the next
            // pull-up asks for the same page again.
            m_pageNo = pageNo - 1;
            m_refresh->loadFailed();
        });
}

core::Future<void> SuggestionRecordController::loadMore()
{
    // Needs an earlier getData(): m_pageNo starts at 1, so a fresh controller would begin with
    // page 2.
    return getData(m_pageNo + 1);
}

} // namespace usercenter
