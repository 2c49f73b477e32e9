#pragma once

// The notebook list: the default new-word book (built here from the count the server sends)
// and the learner's own notebooks; creating, renaming and deleting own notebooks. Free of
// widget headers.

#include "common/repository/model/SelfBookListBean.h"
#include "core/base/BaseController.h"
#include "core/base/Observable.h"

#include <QVariantMap>

#include <memory>
#include <vector>

namespace net {
class UserSelfBookApi;
}

namespace notebook {

using SelfBookItem = net::self_book_list_bean::SelfBookItem;

inline const QString kDefaultNotebookName = QStringLiteral("默认生词本");
inline const QString kDefaultNotebookCover = QStringLiteral("assets/images/word/note/book.png");
inline const QString kUpdatedText = QStringLiteral("更新成功");

// Which section a card belongs to: what it shows and what a tap opens.
enum class NotebookType { defaultNotebook, customNotebook };

class WordsNoteListController : public core::BaseController {
    Q_OBJECT
public:
    explicit WordsNoteListController(QObject *parent = nullptr);
    ~WordsNoteListController() override;

    // Horizontal page margin in design units (16 landscape, 12 portrait).
    double horizontalMargin() const;

    const core::Observable<std::vector<SelfBookItem>> &defaultNotebooks() const { return m_defaultBooks; }
    const core::Observable<std::vector<SelfBookItem>> &selfBooks() const { return m_selfBooks; }

    // Re-reads the notebooks without touching the load state. Of overlapping refreshes only
    // the one started last applies its answer; failures are ignored.
    core::Future<void> refreshSelfBookList();
    core::Future<void> addSelfBook(const QString &name);
    core::Future<void> updateSelfBookName(qint64 bookId, const QString &name);
    core::Future<void> deleteUserSelfBook(qint64 bookId);

    // The arguments with which an own notebook's word list opens.
    static QVariantMap wordListArguments(const SelfBookItem &book);
    // The default notebook item for a count.
    static SelfBookItem defaultNotebook(qint64 wordCount);

protected:
    core::Future<void> loadData() override;

private:
    void applySelfBooks(const net::self_book_list_bean::SelfBookListBean &answer);

    std::unique_ptr<net::UserSelfBookApi> m_api;
    core::Observable<std::vector<SelfBookItem>> m_defaultBooks;
    core::Observable<std::vector<SelfBookItem>> m_selfBooks;
    quint64 m_refreshSerial = 0;
};

} // namespace notebook
