/*
 * Holds the state behind a book's info page and announces each change of it through changed().
 * load() fetches the detail and ends in either a book or, when there is none to show, a failure.
 * toggleCollect() changes the local status first and asks the server afterwards, undoing the
 * change if the answer is negative. The text and picture getters derive their values from the
 * stored detail on each call, so a listener only has to read them again after changed().
 */
#include "BookInfoController.h"

#include "common/config/AppSettings.h"
#include "common/repository/api/ReadApi.h"
#include "common/controller/BookController.h"

namespace reader {

BookInfoController::BookInfoController(qint64 bookId, QObject *parent) : core::Controller(parent), m_bookId(bookId) {}

QString BookInfoController::defaultCoverUrl()
{
    return core::AppSettings::instance().value(kDefaultBookCoverSetting);
}

QString BookInfoController::coverUrl() const
{
    // An empty bookUrl counts as missing, like a null one or a book not loaded yet.
    if (m_bookDetail && m_bookDetail->bookUrl && !m_bookDetail->bookUrl->isEmpty())
        return *m_bookDetail->bookUrl;
    return defaultCoverUrl();
}

// A missing clickNum counts as 0: with durationStr "03:20" and clickNum 12 the line is "03:20 |
// 12人学习", with neither it is "0人学习".
QString BookInfoController::chapterLine(const CatalogueDtoList &chapter)
{
    const QString learners = QString::number(chapter.clickNum.value_or(0)) + QStringLiteral("人学习");
    if (!chapter.durationStr || chapter.durationStr->isEmpty())
        return learners;
    return *chapter.durationStr + QStringLiteral(" | ") + learners;
}

// Only the value 1 means collected; an absent status compares unequal to 1 and so reads as not
// collected.
bool BookInfoController::isCollected() const { return m_bookDetail && m_bookDetail->collectStatus == 1; }

QString BookInfoController::collectText() const
{
    return isCollected() ? QStringLiteral("取消收藏") : QStringLiteral("收藏");
}

core::Future<void> BookInfoController::load()
{
    m_loading = true;
    emit changed();
    return net::ReadApi::instance()
        .getBookDetailData(m_bookId)
        .then(this,
              [this](const BookDetailData &book) {
                  m_bookDetail = book;
                  m_failure.reset();
              })
        .recover(this,
                 [this](const core::Failure &failure) {
                     // A failed reload keeps the book already on show and records no failure.
                     if (!m_bookDetail)
                         m_failure = core::failureLook(failure);
                 })
        .finally(this, [this]() {
            // Cleared before the signal, because listeners read isLoading() while handling it.
            m_loading = false;
            emit changed();
        });
}

void BookInfoController::setCollectStatus(std::int64_t status)
{
    if (!m_bookDetail)
        return;
    m_bookDetail->collectStatus = status;
    emit changed();
}

void BookInfoController::toggleCollect()
{
    auto *books = BookController::to();
    if (!m_bookDetail || !books)
        return;
    const bool collected = isCollected();
    const std::int64_t before = m_bookDetail->collectStatus.value_or(0);
    // Numbers the taps. If tap 1 is refused after tap 2 was made, 1 no longer equals
    // m_collectRequest (2) and the late answer changes nothing.
    const int request = ++m_collectRequest;
    setCollectStatus(collected ? 0 : 1);
    const auto answer = collected ? books->cancelCollectBook(m_bookId) : books->collectBook(m_bookId);
    // Only the latest tap's answer may turn the button back.
    answer.subscribe(
        this,
        [this, request, before](bool accepted) {
            if (!accepted && request == m_collectRequest)
                setCollectStatus(before);
        },
        [this, request, before](const core::Failure &) {
            if (request == m_collectRequest)
                setCollectStatus(before);
        });
}

} // namespace reader
