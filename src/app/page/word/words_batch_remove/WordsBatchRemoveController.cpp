/*
 * Keeps the word list, the selected ids, the title and the loading flag behind the batch removal
 * page, which watches them. The type argument picks the source: own notebooks and the default book
 * are queried through different calls, but both end as WordListItem values, so selection and
 * removal work on one shape. Selection is kept apart from the list, as bare ids. A removal empties
 * the selection, loads the list again through the same path as the first load, and then decides
 * whether the page should close.
 */
#include "page/word/words_batch_remove/WordsBatchRemoveController.h"

#include "common/repository/api/BookshelfApi.h"
#include "common/repository/api/ReadApi.h"
#include "core/utils/LoadingManager.h"

namespace notebook {

namespace {

// Goes through the string form, so the id may arrive as a number or as text: "12" gives 12, while
// a missing or non-numeric value gives nullopt.
std::optional<qint64> parseId(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

core::Failure argumentFailure()
{
    return core::Failure::of(QStringLiteral("no notebook to work on"), QStringLiteral("argument"));
}

} // namespace

WordsBatchRemoveController::WordsBatchRemoveController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments)), m_api(std::make_unique<net::UserSelfBookApi>())
{
}

// Defined here because the header only forward-declares UserSelfBookApi, and unique_ptr needs the
// complete type to destroy it.
WordsBatchRemoveController::~WordsBatchRemoveController() = default;

int WordsBatchRemoveController::type() const
{
    const QVariant value = m_arguments.value(QStringLiteral("type"));
    bool ok = false;
    const int number = value.toInt(&ok);
    // 0 matches neither notebook type, so a missing or unreadable type ends in the argument
    // failure.
    return ok ? number : 0;
}

QString WordsBatchRemoveController::countText() const
{
    return QStringLiteral("已选 ") + QString::number(m_selected().size()) + QStringLiteral(" 词");
}

bool WordsBatchRemoveController::isSelected(const WordListItem &word) const
{
    const qint64 id = word.wordsBasicId.value_or(0);
    return std::find(m_selected().begin(), m_selected().end(), id) != m_selected().end();
}

QString WordsBatchRemoveController::translations(const WordListItem &word)
{
    QStringList parts;
    for (const QString &text : word.wordTranslateList.value_or(QStringList()))
        parts << text.trimmed();
    // Empty entries are kept: " a " and "" give "a; ". A word without a list gives an empty
    // string.
    return parts.join(QStringLiteral("; "));
}

core::Future<void> WordsBatchRemoveController::loadData()
{
    m_title.set(m_arguments.value(QStringLiteral("title")).toString());
    showLoading();
    // A failed request is already recovered inside loadUserWordList(), so showSuccess() follows in
    // that case too.
    return loadUserWordList().then(this, [this]() { showSuccess(); });
}

core::Future<void> WordsBatchRemoveController::loadUserWordList()
{
    m_loading.set(true);
    core::Future<std::vector<WordListItem>> request;
    if (type() == kOwnNotebookType) {
        const auto bookId = parseId(m_arguments.value(QStringLiteral("notebookId")));
        request = bookId ? m_api->getSelfBookWordsList(*bookId, 1, kBatchPageSize).then(this, [](const auto &answer) {
            return answer.wordsListData.value_or(std::vector<WordListItem>());
        })
                         : core::Future<std::vector<WordListItem>>::failed(argumentFailure());
    } else if (type() == kDefaultNotebookType) {
        request = net::ReadApi::instance().userNewWordPageList(1, kBatchPageSize).then(this, [](const auto &answer) {
            std::vector<WordListItem> items;
            for (const auto &word : answer.wordList.value_or(std::vector<model::user_new_word::WordList>())) {
                WordListItem item;
                item.wordsBasicId = word.wordsBasicId;
                item.wordName = word.wordName;
                // The single translation becomes a one-element list, so translations() can treat
                // words of both sources alike.
                item.wordTranslateList = word.wordTranslate ? QStringList{*word.wordTranslate} : QStringList();
                items.push_back(item);
            }
            return items;
        });
    } else {
        request = core::Future<std::vector<WordListItem>>::failed(argumentFailure());
    }
    return request.then(this, [this](const std::vector<WordListItem> &items) {
        m_words.edit() = items;
        m_words.refresh();
    })
        .recover(this, [](const core::Failure &) {})
        .finally(this, [this]() { m_loading.set(false); });
}

void WordsBatchRemoveController::toggleSelection(qint64 wordId)
{
    auto ids = m_selected();
    const auto it = std::find(ids.begin(), ids.end(), wordId);
    if (it != ids.end())
        ids.erase(it);
    else
        ids.push_back(wordId);
    m_selected.set(ids);
}

void WordsBatchRemoveController::selectAll()
{
    // Compares counts, not ids: with 3 words, 2 selected selects all 3, and 3 selected clears
    // them.
    if (m_selected().size() == m_words().size()) {
        m_selected.set({});
        return;
    }
    std::vector<qint64> ids;
    for (const auto &word : m_words())
        ids.push_back(word.wordsBasicId.value_or(0));
    m_selected.set(ids);
}

core::Future<void> WordsBatchRemoveController::deleteSelectedWords(QWidget *context)
{
    core::LoadingManager::show(context);
    core::Future<QString> removal;
    if (type() == kOwnNotebookType) {
        const auto bookId = parseId(m_arguments.value(QStringLiteral("notebookId")));
        removal = bookId ? m_api->removeBatchSelfBookWords(*bookId, m_selected())
                         : core::Future<QString>::failed(argumentFailure());
    } else if (type() == kDefaultNotebookType) {
        removal = m_api->removeBatchSelfBookWords(0, m_selected());
    } else {
        removal = core::Future<QString>::failed(argumentFailure());
    }
    return removal
        .then(this,
              [this](const QString &) {
                  // Cleared before the reload, because rows rebuilt from the new list ask
                  // isSelected(). If the removal itself fails, this step is skipped and the
                  // selection stays.
                  m_selected.set({});
                  return loadUserWordList();
              })
        .then(this,
              [this]() {
                  core::LoadingManager::hide();
                  if (m_words().empty())
                      emit closeRequested();
              })
        .recover(this, [](const core::Failure &) { core::LoadingManager::hide(); });
}

} // namespace notebook
