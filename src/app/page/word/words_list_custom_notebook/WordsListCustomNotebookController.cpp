/*
 * Keeps the loaded words of one notebook and drives paging, selection, sound and removal for the
 * page that shows them. Requests go through m_api; their answers land in m_words and in the
 * observable fields of state. m_serial numbers the list requests so that an overtaken answer
 * changes nothing, and m_running tells whether the newest of them is still open. The notebook's id
 * and cover are read from m_arguments on demand, while the name has its own field because it can
 * change while the page is open.
 */
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookController.h"

#include "common/audio/TxVoiceUtils.h"
#include "common/repository/api/BookshelfApi.h"
#include "core/utils/Toast.h"

namespace notebook {

using net::selfbook_word_list_bean::SelfBookWordListBean;

namespace {

// Gives nothing for empty text or text that is not wholly a number, so a missing id can be told
// from a real 0: "12" gives 12, "12a" gives nothing.
std::optional<qint64> parseId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

// m_name is read from m_arguments, which works because m_arguments is declared, and so
// initialised, before it. Reordering the two in the header would break this.
WordsListCustomNotebookController::WordsListCustomNotebookController(QVariantMap arguments, QObject *parent)
    : core::BaseController(parent), m_arguments(std::move(arguments)), m_api(std::make_unique<net::UserSelfBookApi>()),
      m_name(m_arguments.value(QStringLiteral("notebookName")).toString())
{
}

// Defined here and not in the header, where net::UserSelfBookApi is only declared and unique_ptr
// could not delete it.
WordsListCustomNotebookController::~WordsListCustomNotebookController() = default;

QString WordsListCustomNotebookController::notebookId() const
{
    return m_arguments.value(QStringLiteral("notebookId")).toString();
}

QString WordsListCustomNotebookController::notebookName() const
{
    return m_name;
}

QString WordsListCustomNotebookController::notebookCover() const
{
    return m_arguments.value(QStringLiteral("notebookCover")).toString();
}

WordRowData WordsListCustomNotebookController::rowData(const WordListItem &item)
{
    WordRowData row;
    row.wordsBasicId = item.wordsBasicId;
    row.wordName = item.wordName.value_or(QString());
    row.wordSymbolEn = item.wordSymbolEn.value_or(QString());
    row.wordVoiceEn = item.wordVoiceEn.value_or(QString());
    // Keeps a missing translation list apart from an empty one, since the next line turns both
    // into an empty list.
    row.hasTranslations = item.wordTranslateList.has_value();
    row.wordTranslateList = item.wordTranslateList.value_or(QStringList());
    return row;
}

std::vector<WordRowData> WordsListCustomNotebookController::rows() const
{
    std::vector<WordRowData> result;
    result.reserve(m_words().size());
    for (const auto &item : m_words())
        result.push_back(rowData(item));
    return result;
}

// Resolves at once without waiting for the first page of words: success is shown straight away,
// and state.loading and state.failure tell how the request goes.
core::Future<void> WordsListCustomNotebookController::loadData()
{
    showLoading();
    state.title.set(notebookName());
    loadUserWordList(1, true, true);
    media::TxVoiceUtils::instance().initVoice();
    showSuccess();
    return core::Future<void>::resolved();
}

core::Future<void> WordsListCustomNotebookController::loadUserWordList(int pageNo, bool reload, bool showLoading)
{
    if (!reload && m_running) {
        // The list may be showing its load-more as under way, so a dropped request still has to be
        // reported as finished.
        if (state.refresh->phase() == core::RefreshController::Phase::loading)
            state.refresh->loadComplete();
        return core::Future<void>::resolved();
    }
    const auto bookId = parseId(notebookId());
    // A reload that overtakes a running request raises the serial, say from 4 to 5. The answer to
    // 4 then fails the comparison and touches neither the rows nor m_running, which by now belongs
    // to request 5.
    const quint64 serial = ++m_serial;
    m_running = true;
    if (showLoading)
        state.loading.set(true);

    const auto finishFailed = [this, serial, reload](const core::Failure &failure) {
        if (serial != m_serial)
            return;
        m_running = false;
        // The failure look is set only when a reload fails with no rows to keep; a failed pull
        // over loaded words, or a failed load-more, leaves it alone.
        if (reload && m_words().empty())
            state.failure.set(core::failureLook(failure));
        state.loading.set(false);
        // The pull ends as a failure; rows, count and page number stay as they were.
        state.refresh->failed();
    };
    // Checked after the serial and the flags are set, because finishFailed needs the current
    // serial to get past its test and then takes m_running and loading back.
    if (!bookId) {
        finishFailed(core::Failure{});
        return core::Future<void>::failed(core::Failure::of(QStringLiteral("notebook id is not a number"), QStringLiteral("argument")));
    }
    return m_api->getSelfBookWordsList(*bookId, pageNo, kWordPageSize)
        .then(this,
              [this, serial, pageNo, reload](const SelfBookWordListBean &answer) {
                  if (serial != m_serial)
                      return; // superseded by a later reload
                  m_running = false;
                  const bool hasRows = answer.wordsListData && !answer.wordsListData->empty();
                  if (reload) {
                      m_words.edit().clear();
                      state.refresh->refreshCompleted();
                      state.pageNo = 1;
                  } else {
                      if (hasRows)
                          state.refresh->loadComplete();
                      else
                          state.refresh->loadNoData();
                      state.pageNo = pageNo;
                  }
                  state.failure.set(std::nullopt);
                  state.loading.set(false);
                  // Taken from the answer and not from the rows held here, which cover just the
                  // pages loaded so far.
                  state.countText.set(QString::number(answer.wordsNum.value_or(0)));
                  if (answer.wordsListData)
                      m_words.edit().insert(m_words.edit().end(), answer.wordsListData->begin(), answer.wordsListData->end());
                  // Called once after the clear and the insert, when the list is complete again.
                  m_words.refresh();
              })
        .onFailed(this, finishFailed);
}

void WordsListCustomNotebookController::onRefresh()
{
    loadUserWordList(1, true, false);
}

// After a failed load-more state.pageNo is still the last page applied, so asking again repeats
// the same page: with 2 applied, page 3 is requested until it arrives.
void WordsListCustomNotebookController::onLoading()
{
    loadUserWordList(state.pageNo + 1, false, false);
}

void WordsListCustomNotebookController::onRefreshAllData(const QString &title)
{
    m_name = title;
    state.title.set(title);
    onRefresh();
}

void WordsListCustomNotebookController::selectWord(int position)
{
    if (position < 0 || position >= int(m_words().size()))
        return;
    const WordListItem &item = m_words()[size_t(position)];
    if (item.wordsBasicId)
        state.selectedWordId.set(*item.wordsBasicId);
    playWordVoice(item.wordVoiceEn.value_or(QString()));
}

void WordsListCustomNotebookController::playWordVoice(const QString &url)
{
    media::TxVoiceUtils::instance().playNetUrl(url);
}

core::Future<void> WordsListCustomNotebookController::deleteWord(int position)
{
    if (position < 0 || position >= int(m_words().size()))
        return core::Future<void>::resolved();
    const qint64 wordId = m_words()[size_t(position)].wordsBasicId.value_or(0);
    const auto bookId = parseId(notebookId());
    if (!bookId)
        return core::Future<void>::failed(core::Failure::of(QStringLiteral("notebook id is not a number"), QStringLiteral("argument")));
    return m_api->removeSelfBookWords(*bookId, wordId).then(this, [this, wordId](const QString &) {
        auto &words = m_words.edit();
        const auto it = std::find_if(words.begin(), words.end(),
                                     [wordId](const WordListItem &item) { return item.wordsBasicId.value_or(0) == wordId; });
        if (it != words.end()) {
            words.erase(it);
            bool ok = false;
            // Counts down from the shown total, as later pages may not be loaded: "40" becomes
            // "39". The result stops at 0, and text that is not a number falls back to the number
            // of rows left.
            const qint64 shown = state.countText().toLongLong(&ok);
            state.countText.set(QString::number(ok ? std::max<qint64>(0, shown - 1) : qint64(words.size())));
        }
        m_words.refresh();
        // Without this, studyParams() would go on handing startWordId() the id of a word the list
        // no longer holds.
        if (state.selectedWordId() == wordId)
            state.selectedWordId.set(WordListState::kNoSelection);
        core::showToast(kDeletedText);
    });
}

std::optional<net::SelfWordDetailParams> WordsListCustomNotebookController::studyParams() const
{
    const auto start = WordListState::startWordId(state.selectedWordId(), rows());
    if (!start)
        return std::nullopt;
    net::SelfWordDetailParams params;
    params.bookId = parseId(notebookId()).value_or(0);
    params.wordsBasicId = *start;
    return params;
}

QVariantMap WordsListCustomNotebookController::addWordsArguments() const
{
    return {{QStringLiteral("notebookId"), notebookId()},
            {QStringLiteral("notebookCover"), notebookCover()},
            {QStringLiteral("notebookName"), notebookName()}};
}

QVariantMap WordsListCustomNotebookController::batchRemoveArguments() const
{
    return {{QStringLiteral("notebookId"), notebookId()}, {QStringLiteral("type"), 1}, {QStringLiteral("title"), notebookName()}};
}

void WordsListCustomNotebookController::onAddWordsClosed(const QVariant &result)
{
    const QVariantMap map = result.toMap();
    // toBool() also accepts the number 1 or the text "true"; the type check lets only a real bool
    // through. A page closed without a result gives an empty map and so no reload.
    if (map.value(QStringLiteral("result")).toBool() && map.value(QStringLiteral("result")).typeId() == QMetaType::Bool)
        onRefreshAllData(map.value(QStringLiteral("notebookName")).toString());
}

void WordsListCustomNotebookController::onClose()
{
    media::TxVoiceUtils::instance().disposeAllSources();
    core::BaseController::onClose();
}

} // namespace notebook
