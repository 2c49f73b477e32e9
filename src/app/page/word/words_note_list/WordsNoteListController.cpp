/*
 * Keeps two observable lists, the default notebook and the learner's own ones, in step with the
 * server. The first load and later refreshes fill both lists from one answer, and a shared serial
 * number decides whether a refresh may still apply its answer. Creating a notebook reads the lists
 * again, while renaming and deleting change the local list once the server has answered. Changes
 * made through edit() are followed by refresh() on the same list.
 */
#include "page/word/words_note_list/WordsNoteListController.h"

#include "common/repository/api/BookshelfApi.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/Toast.h"

namespace notebook {

using net::self_book_list_bean::SelfBookListBean;

WordsNoteListController::WordsNoteListController(QObject *parent)
    : core::BaseController(parent), m_api(std::make_unique<net::UserSelfBookApi>())
{
}

WordsNoteListController::~WordsNoteListController() = default;

double WordsNoteListController::horizontalMargin() const
{
    return core::SizeExtension::dw(16, 12);
}

// The item is made locally with id 0, and its cover is an asset path, not an address to download
// from.
SelfBookItem WordsNoteListController::defaultNotebook(qint64 wordCount)
{
    SelfBookItem item;
    item.bookId = 0;
    item.bookName = kDefaultNotebookName;
    item.wordsNum = wordCount;
    item.bookCover = kDefaultNotebookCover;
    return item;
}

// Missing values become 0 or empty text. The id stays a number while the word count travels as
// text, so 25 words arrive as "25".
QVariantMap WordsNoteListController::wordListArguments(const SelfBookItem &book)
{
    return {
        {QStringLiteral("notebookId"), qint64(book.bookId.value_or(0))},
        {QStringLiteral("notebookCover"), book.bookCover.value_or(QString())},
        {QStringLiteral("notebookName"), book.bookName.value_or(QString())},
        {QStringLiteral("wordsNumber"), QString::number(book.wordsNum.value_or(0))},
    };
}

// An answer that succeeded is the whole list: one without notebooks means none are left
// (the last one was deleted elsewhere), so nothing of the old list may stay.
void WordsNoteListController::applySelfBooks(const SelfBookListBean &answer)
{
    m_selfBooks.edit() = answer.dataList.value_or(std::vector<SelfBookItem>{});
    m_selfBooks.refresh();
}

core::Future<void> WordsNoteListController::loadData()
{
    showLoading();
    ++m_refreshSerial; // an older refresh must not overwrite the first load
    return m_api->selfBookList()
        .then(this,
              [this](const SelfBookListBean &answer) {
                  applySelfBooks(answer);
                  // Both lists are filled before showSuccess, so whatever reacts to the success
                  // finds them complete.
                  m_defaultBooks.edit() = {defaultNotebook(answer.userNewNum.value_or(0))};
                  m_defaultBooks.refresh();
                  showSuccess();
              })
        .recover(this, [this](const core::Failure &) { showError(); });
}

core::Future<void> WordsNoteListController::refreshSelfBookList()
{
    // Each request remembers its own number. If requests 1 and 2 overlap, the counter stands at 2,
    // so answer 1 is dropped whether it comes first or last.
    const quint64 serial = ++m_refreshSerial;
    return m_api->selfBookList()
        .then(this,
              [this, serial](const SelfBookListBean &answer) {
                  if (serial != m_refreshSerial)
                      return; // a later refresh is under way; its answer counts
                  applySelfBooks(answer);
                  const qint64 count = answer.userNewNum.value_or(0);
                  // A refresh can finish before any load has succeeded; front() on the empty list
                  // would be undefined.
                  if (m_defaultBooks().empty())
                      m_defaultBooks.edit() = {defaultNotebook(count)};
                  else
                      m_defaultBooks.edit().front().wordsNum = count;
                  m_defaultBooks.refresh();
              })
        .recover(this, [](const core::Failure &) {});
}

core::Future<void> WordsNoteListController::addSelfBook(const QString &name)
{
    return m_api->addSelfBookName(name).then(this, [this](qint64 id) {
        // An id of 0 counts as nothing created, so the lists are not read again. Otherwise the
        // returned future also covers the refresh.
        if (id != 0)
            return refreshSelfBookList();
        return core::Future<void>::resolved();
    });
}

core::Future<void> WordsNoteListController::updateSelfBookName(qint64 bookId, const QString &name)
{
    return m_api->updateSelfBookName(bookId, name).then(this, [this, bookId, name](const QString &) {
        auto &books = m_selfBooks.edit();
        // An item without an id compares as 0. If the notebook is no longer in the list, nothing
        // is renamed locally, but the toast still appears.
        const auto it = std::find_if(books.begin(), books.end(),
                                     [bookId](const SelfBookItem &book) { return book.bookId.value_or(0) == bookId; });
        if (it != books.end()) {
            it->bookName = name;
            m_selfBooks.refresh();
        }
        core::showToast(kUpdatedText);
    });
}

core::Future<void> WordsNoteListController::deleteUserSelfBook(qint64 bookId)
{
    return m_api->deleteUserSelfBookById(bookId).then(this, [this, bookId](const QString &) {
        auto &books = m_selfBooks.edit();
        const auto before = books.size();
        std::erase_if(books, [bookId](const SelfBookItem &book) { return book.bookId.value_or(0) == bookId; });
        // Observers are told only if an item was really removed.
        if (books.size() != before)
            m_selfBooks.refresh();
    });
}

} // namespace notebook
