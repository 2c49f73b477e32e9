#pragma once

// What the add-to-notebook sheet does for one word: list the learner's notebooks, each marked
// when it holds the word, and add the word to a notebook or take it out of one. The default
// new-word book (id 0) takes single words through the new-word endpoints, an own notebook
// through its own ones.

#include "common/repository/model/SelfBookListBean.h"
#include "core/async/Future.h"

#include <QObject>

#include <vector>

namespace interaction {

inline const QString kAddedToNoteText = QStringLiteral("收藏成功");
inline const QString kRemovedFromNoteText = QStringLiteral("取消成功");
inline const QString kAddToNoteFailedText = QStringLiteral("添加失败");
inline const QString kNoteNetworkFailedText = QStringLiteral("网络请求失败");
inline constexpr qint64 kDefaultNotebookId = 0;

class AddWordToNoteController : public QObject {
    Q_OBJECT
public:
    using Notebook = net::self_book_list_bean::SelfBookItem;

    AddWordToNoteController(qint64 wordsBasicId, QString wordName, QObject *parent = nullptr);

    // Asks for the notebooks; `loaded` follows the answer or the failure (then with no
    // notebooks). Never fails.
    core::Future<void> load();
    bool isLoading() const { return m_loading; }
    const std::vector<Notebook> &notebooks() const { return m_notebooks; }
    // Notebooks of the list as opened that hold the word.
    int collectedAtOpen() const { return m_collectedAtOpen; }
    // Whether a change is under way (further taps are ignored meanwhile).
    bool isChanging() const { return m_changing; }

    // Adds the word to notebook `index` or takes it out, as its mark says, and settles once
    // the server has accepted, with whether the word is still collected: true after an add;
    // after a removal, true only when it was in more than one notebook when the sheet opened.
    // Toasts the outcome. Fails (without a success toast) when the server refused, the
    // network failed or an own notebook did not know the word; fails at once while another
    // change runs.
    core::Future<bool> toggle(int index);

signals:
    void loaded();

private:
    qint64 m_wordsBasicId;
    QString m_wordName;
    std::vector<Notebook> m_notebooks;
    int m_collectedAtOpen = 0;
    bool m_loading = false;
    bool m_changing = false;
};

} // namespace interaction
