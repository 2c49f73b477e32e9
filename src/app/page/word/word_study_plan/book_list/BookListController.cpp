/*
 * Drives the book chooser: loading reads the type and current book from the arguments, fetches the
 * tabs and then requests the selected type's books page by page. The busy flag keeps requests from
 * overlapping, while a serial number and the type id tell a late answer from the current one.
 * m_pageNo is the page loadMoreData asks for next, as long as morePages holds. Refresh controllers
 * are kept per type and told how that type's requests ended. Changing the tab starts paging
 * afresh, and choosing a book closes the page once the server call has ended, either way.
 */
#include "page/word/word_study_plan/book_list/BookListController.h"

#include "common/repository/api/BookshelfApi.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/VariantNumbers.h"

namespace notebook {

BookListController::BookListController(QVariant arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments))
{
}

BookListController::~BookListController() = default;

double BookListController::horizontalMargin() const
{
    return core::SizeExtension::dw(16, 12);
}

core::Future<void> BookListController::loadData()
{
    showLoading();
    const QVariantList list = m_arguments.toList();
    const QVariantMap first = list.isEmpty() ? QVariantMap() : list.first().toMap();
    const QVariant typeId = first.value(QStringLiteral("typeId"));
    // The type id is required, since the book requests are made with it; a missing book id merely
    // becomes 0 below.
    if (!core::isIntegerVariant(typeId))
        return core::Future<void>::failed(core::Failure::of(QStringLiteral("typeId is missing"), QStringLiteral("argument")));
    selectedTypeId.set(typeId.toLongLong());
    const QVariant bookId = first.value(QStringLiteral("bookId"));
    currentBookId.set(core::isIntegerVariant(bookId) ? bookId.toLongLong() : 0);
    // Not waited for: success is shown while the types are still on their way, and a failure to
    // fetch them is swallowed.
    _getSpecialBookTypeList();
    showSuccess();
    return core::Future<void>::resolved();
}

void BookListController::_getSpecialBookTypeList()
{
    net::HomePlanApi::instance()
        .specialBookTypeList()
        .then(this,
              [this](const std::vector<SpecialBookTypeListBean> &types) {
                  // Without types no books are requested either.
                  if (types.empty())
                      return;
                  auto &list = typeList.edit();
                  list.insert(list.end(), types.begin(), types.end());
                  typeList.refresh();
                  // Set before the request so that the view shows a blank page, not the no-data
                  // one, while the list is still empty.
                  firstPage.set(true);
                  _specialBookList(m_pageNo);
              })
        .recover(this, [](const core::Failure &) {});
}

core::RefreshController *BookListController::refreshControllerOf(qint64 typeId)
{
    const QString key = QString::number(typeId);
    auto it = m_refreshControllers.find(key);
    // Created on first use and kept, so a type gets the same controller back when its tab is
    // chosen again.
    if (it == m_refreshControllers.end())
        it = m_refreshControllers.insert(key, new core::RefreshController(this));
    return it.value();
}

core::RefreshController *BookListController::getCategoryRefreshController()
{
    return refreshControllerOf(selectedTypeId());
}

void BookListController::_specialBookList(int pageNo)
{
    // A call made while busy is dropped, not queued; onTapLevel therefore clears the flag before
    // calling.
    if (busy())
        return;
    busy.set(true);
    // Example: request 4 is out for type 3 when a tap on type 5 sends request 5. The answer to 4
    // then returns early without clearing busy, which by now belongs to request 5.
    const quint64 serial = ++m_serial;
    const qint64 typeId = selectedTypeId();
    nlohmann::ordered_json body;
    body["typeId"] = typeId;
    body["pageNo"] = pageNo;
    body["pageSize"] = kPageSize;
    net::HomePlanApi::instance()
        .specialBookList(body)
        .then(this,
              [this, serial, typeId, pageNo](const SpecialBookListBean &answer) {
                  // An answer for an earlier type or request is dropped whole.
                  if (serial != m_serial || typeId != selectedTypeId())
                      return;
                  firstPage.set(false);
                  core::RefreshController *refresh = refreshControllerOf(typeId);
                  refresh->refreshCompleted();
                  const int count = answer.dataBeans ? int(answer.dataBeans->size()) : 0;
                  if (count > 0) {
                      // Page 1 replaces the list, which serves both the first load and a refresh;
                      // later pages are appended.
                      if (pageNo == 1) {
                          bookList.edit() = *answer.dataBeans;
                          bookList.refresh();
                      } else {
                          auto &books = bookList.edit();
                          books.insert(books.end(), answer.dataBeans->begin(), answer.dataBeans->end());
                          bookList.refresh();
                      }
                  }
                  // A full page suggests another: 16 books move on to the next page, 15 or fewer
                  // end the list. With exactly 32 books a third request comes back empty and ends
                  // it.
                  if (count > kPageSize - 1) {
                      m_pageNo = pageNo + 1;
                      morePages.set(true);
                      refresh->loadComplete();
                  } else {
                      m_pageNo = pageNo;
                      morePages.set(false);
                      refresh->loadNoData();
                  }
                  busy.set(false);
              })
        .recover(this, [this, serial, typeId](const core::Failure &) {
            // A failure leaves m_pageNo and morePages as they were, so the next attempt to load
            // more asks for the same page.
            if (serial != m_serial || typeId != selectedTypeId())
                return;
            firstPage.set(false);
            busy.set(false);
            refreshControllerOf(typeId)->failed();
        });
}

void BookListController::refreshData()
{
    if (busy()) {
        getCategoryRefreshController()->loadComplete();
        return;
    }
    _specialBookList(1);
}

void BookListController::loadMoreData()
{
    if (morePages() && !busy()) {
        _specialBookList(m_pageNo);
        return;
    }
    core::RefreshController *refresh = getCategoryRefreshController();
    // Reached when nothing is requested: either the pages are used up, or a request is already out
    // and the pull only has to be settled.
    if (!morePages())
        refresh->loadNoData();
    else if (refresh->phase() != core::RefreshController::Phase::idle)
        refresh->loadComplete();
}

void BookListController::onTapLevel(int index)
{
    const auto &types = typeList();
    if (index < 0 || index >= int(types.size()))
        return;
    const qint64 typeId = types[size_t(index)].typeId.value_or(0);
    if (typeId == selectedTypeId())
        return;
    // The type changes first, because both getCategoryRefreshController and the new request read
    // it.
    selectedTypeId.set(typeId);
    bookList.edit().clear();
    bookList.refresh();
    m_pageNo = 1;
    firstPage.set(true);
    // A request for the former type may still be out; clearing the flag lets the new one start,
    // and the old answer is dropped by its serial.
    busy.set(false);
    morePages.set(true);
    getCategoryRefreshController()->loadComplete();
    _specialBookList(1);
}

void BookListController::onTapBook(const SpecialBookItemBean &book)
{
    // Ignores a book without an id, the book already in use, and further taps while a choice is
    // still being sent.
    if (!book.bookId || *book.bookId == currentBookId() || m_choosing)
        return;
    m_choosing = true;
    net::HomePlanApi::instance()
        .getStudyRecordData(*book.bookId)
        .then(this, [this](qint64) {
            m_choosing = false;
            onTapBack();
        })
        .recover(this, [this](const core::Failure &) {
            // The server client has shown what went wrong; the page closes all the same.
            m_choosing = false;
            onTapBack();
        });
}

void BookListController::onTapBack()
{
    if (closePage)
        closePage();
}

void BookListController::onClose()
{
    for (core::RefreshController *refresh : std::as_const(m_refreshControllers))
        refresh->deleteLater();
    // Emptied at once, so the map keeps no pointers to controllers that are about to be deleted.
    m_refreshControllers.clear();
    core::BaseController::onClose();
}

} // namespace notebook
