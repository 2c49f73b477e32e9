#pragma once

// The words of one own notebook, 16 to a page: the shared header, cover modes, rows and start
// button, plus removing a word by swiping its row, and the menu leading to adding words and
// to removing several at once. Free of widget headers.

#include "common/repository/api/WordDetailParams.h"
#include "common/repository/model/SelfbookWordListBean.h"
#include "core/base/BaseController.h"
#include "page/word/note_common/WordListState.h"

#include <QVariantMap>

#include <memory>

namespace net {
class UserSelfBookApi;
}

namespace notebook {

using WordListItem = net::selfbook_word_list_bean::WordListItem;

inline const QString kAddWordsMenuText = QStringLiteral("添加单词");
inline const QString kBatchRemoveMenuText = QStringLiteral("批量删除");
inline const QString kDeletedText = QStringLiteral("删除成功");
inline const QString kStartStudyText = QStringLiteral("开始学习");

class WordsListCustomNotebookController : public core::BaseController {
    Q_OBJECT
public:
    static inline const QStringList kMenuTexts{kAddWordsMenuText, kBatchRemoveMenuText};

    explicit WordsListCustomNotebookController(QVariantMap arguments, QObject *parent = nullptr);
    ~WordsListCustomNotebookController() override;

    QString notebookId() const;
    // The name as last known: the one the page was opened with, or the one a rename on the
    // add-words page gave it (so pages opened later and later reloads show the new name).
    QString notebookName() const;
    QString notebookCover() const;

    WordListState state;
    const core::Observable<std::vector<WordListItem>> &words() const { return m_words; }
    static WordRowData rowData(const WordListItem &item);
    std::vector<WordRowData> rows() const;

    // One page; with `reload` the rows are replaced. One request runs at a time: a reload
    // supersedes a running request (whose answer is then dropped), a load-more asked for
    // meanwhile is dropped. The page number moves on only when a load-more answer is applied.
    core::Future<void> loadUserWordList(int pageNo, bool reload, bool showLoading);
    void onRefresh();
    void onLoading();
    void onRefreshAllData(const QString &title);

    void changeCoverIndex(int index) { state.changeCoverIndex(index); }
    // The row at `position` becomes the selected one and its sound plays; a row without id
    // cannot be selected.
    void selectWord(int position);
    void playWordVoice(const QString &url);
    // Takes the word of row `position` out of the notebook; the row is looked up again by
    // its word id when the answer arrives.
    core::Future<void> deleteWord(int position);

    // The word study parameters for the start button; nothing when no row can start it.
    std::optional<net::SelfWordDetailParams> studyParams() const;

    // Arguments for the add-words and batch removal pages.
    QVariantMap addWordsArguments() const;
    QVariantMap batchRemoveArguments() const;
    // What the add-words page answered: reloads (with the new name as title) when words
    // were added.
    void onAddWordsClosed(const QVariant &result);

    void onClose() override;

protected:
    core::Future<void> loadData() override;

private:
    QVariantMap m_arguments;
    std::unique_ptr<net::UserSelfBookApi> m_api;
    core::Observable<std::vector<WordListItem>> m_words;
    QString m_name;
    quint64 m_serial = 0;
    bool m_running = false;
};

} // namespace notebook
