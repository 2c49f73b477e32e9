#pragma once

// Batch removal: the first 300 words of an own notebook (type 1) or of the default new-word
// book (type 2), a selection by word id, and the removal of the selected words in one request.
// Free of widget headers.

#include "common/repository/model/SelfbookWordListBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QVariantMap>

#include <memory>
#include <vector>

class QWidget;

namespace net {
class UserSelfBookApi;
}

namespace notebook {

using WordListItem = net::selfbook_word_list_bean::WordListItem;

inline const QString kSelectAllText = QStringLiteral("全选");
inline const QString kRemoveText = QStringLiteral("删除");
inline constexpr int kBatchPageSize = 300;
inline constexpr int kOwnNotebookType = 1;
inline constexpr int kDefaultNotebookType = 2;

class WordsBatchRemoveController : public core::BaseController {
    Q_OBJECT
public:
    explicit WordsBatchRemoveController(QVariantMap arguments, QObject *parent = nullptr);
    ~WordsBatchRemoveController() override;

    const core::Observable<std::vector<WordListItem>> &words() const { return m_words; }
    const core::Observable<std::vector<qint64>> &selectedIds() const { return m_selected; }
    const core::Observable<QString> &title() const { return m_title; }
    const core::Observable<bool> &loading() const { return m_loading; }

    // "已选 N 词"
    QString countText() const;
    bool isSelected(const WordListItem &word) const;
    // Translations trimmed and joined by "; ".
    static QString translations(const WordListItem &word);

    // Loads the list again; never fails.
    core::Future<void> loadUserWordList();
    void toggleSelection(qint64 wordId);
    void selectAll();
    // Removes the selected words under the loading overlay over `context`, reloads, and
    // asks to close when nothing is left. Never fails.
    core::Future<void> deleteSelectedWords(QWidget *context);

signals:
    // The list is empty after a removal: the page closes.
    void closeRequested();

protected:
    core::Future<void> loadData() override;

private:
    int type() const;

    QVariantMap m_arguments;
    std::unique_ptr<net::UserSelfBookApi> m_api;
    core::Observable<std::vector<WordListItem>> m_words;
    core::Observable<std::vector<qint64>> m_selected;
    core::Observable<QString> m_title;
    core::Observable<bool> m_loading{false};
};

} // namespace notebook
