#pragma once

// What the add-to-notebook sheet does for one word: list the learner's notebooks, each marked
// when it holds the word, and add the word to a notebook or take it out of one.

#include "common/repository/model/SelfBookListBean.h"
#include "core/async/Future.h"

#include <QObject>

#include <vector>

namespace interaction {

inline const QString kAddedToNoteText = QStringLiteral("收藏成功");
inline const QString kRemovedFromNoteText = QStringLiteral("取消成功");

class AddWordToNoteController : public QObject {
    Q_OBJECT
public:
    using Notebook = net::self_book_list_bean::SelfBookItem;

    AddWordToNoteController(qint64 wordsBasicId, QString wordName, QObject *parent = nullptr);

    core::Future<void> load();
    const std::vector<Notebook> &notebooks() const { return m_notebooks; }

    // Adds the word to notebook `index` or takes it out, as its mark says; toasts the outcome.
    // Settles with whether the word is still collected: true after an add; after a removal,
    // true only when it was in more than one notebook when the sheet opened.
    core::Future<bool> toggle(int index);

signals:
    void loaded();

private:
    qint64 m_wordsBasicId;
    QString m_wordName;
    std::vector<Notebook> m_notebooks;
    int m_collectedAtOpen = 0;
};

} // namespace interaction
