#include "AddWordToNoteController.h"

#include "common/repository/api/BookshelfApi.h"
#include "core/utils/Toast.h"

namespace interaction {

AddWordToNoteController::AddWordToNoteController(qint64 wordsBasicId, QString wordName, QObject *parent)
    : QObject(parent), m_wordsBasicId(wordsBasicId), m_wordName(std::move(wordName))
{
}

core::Future<void> AddWordToNoteController::load()
{
    return net::UserSelfBookApi().getUserWordsBookList(m_wordsBasicId).then(this, [this](const std::vector<Notebook> &list) {
        m_notebooks = list;
        m_collectedAtOpen = int(std::count_if(list.begin(), list.end(),
                                              [](const Notebook &book) { return book.hasWord.value_or(false); }));
        emit loaded();
    });
}

core::Future<bool> AddWordToNoteController::toggle(int index)
{
    if (index < 0 || index >= int(m_notebooks.size()))
        return core::Future<bool>::failed(core::Failure::of(QStringLiteral("no such notebook"), QStringLiteral("range")));
    const Notebook &book = m_notebooks[size_t(index)];
    const qint64 bookId = book.bookId.value_or(0);
    net::UserSelfBookApi api;
    if (book.hasWord.value_or(false)) {
        const bool stillCollected = m_collectedAtOpen > 1;
        return api.removeSelfBookWords(bookId, m_wordsBasicId).then(this, [stillCollected](const QString &) {
            core::showToast(kRemovedFromNoteText);
            return stillCollected;
        });
    }
    return api.addSelfBookWords(bookId, m_wordName).then(this, [](const auto &) {
        core::showToast(kAddedToNoteText);
        return true;
    });
}

} // namespace interaction
