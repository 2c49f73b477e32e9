/*
 * Fetches the notebooks for one word and switches the word's membership in one of them. load fills
 * the list and the opening count, which toggle then reads to choose between adding and removing
 * and to work out its result. Two flags guard the order: toggle refuses while the list is loading
 * or another change is running. Success toasts come from the change itself, failure toasts from
 * reportFailure.
 */
#include "AddWordToNoteController.h"

#include "common/http/NetFailure.h"
#include "common/repository/api/BookshelfApi.h"
#include "common/repository/api/ReadApi.h"
#include "core/utils/Toast.h"

namespace interaction {

namespace {

// The server client toasts refusals itself; a lost connection or an unreadable answer passes
// silently, so the sheet says it.
void reportFailure(const core::Failure &failure)
{
    namespace code = net::failure_code;
    if (failure.code == code::kServer || failure.code == code::kLoginInvalid || failure.code == code::kCancel)
        return;
    // toggle raises this code itself when an own notebook adds nothing. Other codes that get this
    // far are shown as a network failure.
    if (failure.code == QStringLiteral("not_found"))
        core::showToast(kAddToNoteFailedText);
    else
        core::showToast(kNoteNetworkFailedText);
}

} // namespace

AddWordToNoteController::AddWordToNoteController(qint64 wordsBasicId, QString wordName, QObject *parent)
    : QObject(parent), m_wordsBasicId(wordsBasicId), m_wordName(std::move(wordName))
{
}

core::Future<void> AddWordToNoteController::load()
{
    m_loading = true;
    return net::UserSelfBookApi()
        .getUserWordsBookList(m_wordsBasicId)
        .then(this,
              [this](const std::vector<Notebook> &list) {
                  // Cleared before loaded is emitted, so a slot that reacts to the signal can
                  // already call toggle.
                  m_loading = false;
                  m_notebooks.insert(m_notebooks.end(), list.begin(), list.end());
                  // A snapshot for toggle; a notebook without a mark counts as not holding the
                  // word.
                  m_collectedAtOpen = int(std::count_if(m_notebooks.begin(), m_notebooks.end(), [](const Notebook &book) {
                      return book.hasWord.value_or(false);
                  }));
                  emit loaded();
              })
        .recover(this, [this](const core::Failure &) {
            m_loading = false;
            emit loaded();
        });
}

core::Future<bool> AddWordToNoteController::toggle(int index)
{
    // This early failure bypasses the chain at the end, so it shows no toast and leaves m_changing
    // to the change that owns it. With three notebooks, index 3 ends here too.
    if (m_loading || m_changing || index < 0 || index >= int(m_notebooks.size()))
        return core::Future<bool>::failed(core::Failure::of(QStringLiteral("no change possible now"), QStringLiteral("busy")));
    const Notebook &book = m_notebooks[size_t(index)];
    // A notebook without an id is treated as the default book.
    const qint64 bookId = book.bookId.value_or(kDefaultNotebookId);
    const bool isDefault = bookId == kDefaultNotebookId;
    m_changing = true;

    core::Future<bool> change;
    if (book.hasWord.value_or(false)) {
        // Fixed before the request goes out: an opening count of 2 means another notebook still
        // holds the word, a count of 1 means none does.
        const bool stillCollected = m_collectedAtOpen > 1;
        // Both endpoints answer with different types; reducing them to a void future lets one
        // continuation serve both.
        core::Future<void> removed = isDefault
            ? net::ReadApi::instance().cancelNewWord(m_wordsBasicId).then(this, [](bool) {})
            : net::UserSelfBookApi().removeSelfBookWords(bookId, m_wordsBasicId).then(this, [](const QString &) {});
        change = removed.then(this, [stillCollected]() {
            core::showToast(kRemovedFromNoteText);
            return stillCollected;
        });
    } else {
        core::Future<void> added = isDefault
            ? net::ReadApi::instance().addNewWord(m_wordsBasicId).then(this, [](bool) {})
            : net::UserSelfBookApi().addSelfBookWords(bookId, m_wordName).then(this, [](const auto &answer) {
                  // An own notebook takes the word by its text; a text it does not know is
                  // answered with nothing added.
                  if (answer.notFindNum.value_or(0) >= 1 && answer.successNum.value_or(0) == 0)
                      return core::Future<void>::failed(core::Failure::of(kAddToNoteFailedText, QStringLiteral("not_found")));
                  // A partial success counts as added: notFindNum 1 with successNum 1 arrives
                  // here, while 1 with 0 fails above. Missing numbers count as 0.
                  return core::Future<void>::resolved();
              });
        change = added.then(this, []() {
            core::showToast(kAddedToNoteText);
            return true;
        });
    }
    // The flag is cleared after success and failure alike; if it stayed set, toggle would refuse
    // all further changes.
    return change
        .onFailed(this, [](const core::Failure &failure) { reportFailure(failure); })
        .finally(this, [this]() { m_changing = false; });
}

} // namespace interaction
