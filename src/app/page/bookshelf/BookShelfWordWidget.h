#pragma once

// The default new-word book "生词本": the learner's new words, 16 a page, grouped by the day
// they were added (groups in the order their dates first came), with the cover modes, a row
// swipe that removes a word, "批量删除" and "开始学习".
//
// Loads: the page counter moves only when a page has arrived; a reload from page 1 supersedes
// a load-more still running (its answer is dropped); a failed load tells the indicators.

#include "common/repository/model/UserNewWord.h"
#include "core/async/Future.h"
#include "page/word/note_common/WordListState.h"

#include <QImage>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace notebook {
class WordListArea;
class WordListHeader;
} // namespace notebook

namespace wordstudy {
struct WordDetailParam;
}

namespace bookshelf {

inline const QString kNewWordBookTitle = QStringLiteral("生词本");
inline const QString kBatchDeleteText = QStringLiteral("批量删除");
inline const QString kNewWordBookEmptyText = QStringLiteral("生词本暂无数据");
inline const QString kDeleteDoneText = QStringLiteral("删除成功");

using model::user_new_word::UserNewWord;
using NewWord = model::user_new_word::WordList;

class BookShelfWordWidget : public QWidget {
    Q_OBJECT
public:
    // How word study opens (tests replace it; an empty opener restores the application's own).
    using WordStudyOpener = std::function<core::Future<QVariant>(QWidget *context, const wordstudy::WordDetailParam &)>;
    static void setWordStudyOpener(WordStudyOpener opener);

    explicit BookShelfWordWidget(QWidget *parent = nullptr);
    ~BookShelfWordWidget() override;

    // Loads page `pageNo` and merges its words into the date groups.
    core::Future<void> loadUserWordList(int pageNo = 1);
    // Loads page 1 again (pull-down, after a removal or word study); its answer replaces the
    // groups, a failure keeps them.
    core::Future<void> reloadFromFirstPage();
    // The pull-up: the page after the last one that arrived.
    core::Future<void> loadMore();

    void setCoverMode(int mode);
    void tapWord(qint64 wordsBasicId);
    core::Future<void> removeWord(qint64 wordsBasicId);
    void startStudy();
    core::Future<void> openBatchRemove();
    // The word at which "开始学习" starts, when there is one.
    std::optional<qint64> startWordId() const;

    int coverMode() const { return m_state.coverIndex(); }
    int pageNo() const { return m_pageNo; }
    qint64 markedWordId() const { return m_state.selectedWordId(); }
    const std::optional<UserNewWord> &lastPage() const { return m_lastPage; }
    // The date keys in group order, and the words of one group.
    const QStringList &dateKeys() const { return m_dateKeys; }
    std::vector<NewWord> group(const QString &date) const;
    int wordCount() const;
    core::RefreshController *refreshController() const { return m_state.refresh; }
    notebook::WordListArea *listArea() const { return m_list; }
    notebook::WordListHeader *header() const { return m_header; }
    QWidget *startButton() const { return m_start; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void merge(const UserNewWord &page);
    void buildWordDateList();
    QWidget *buildWordRow(int position);
    // The cover mode and the mark applied to the rows built, in place.
    void updateRowLooks();
    QWidget *buildEndActionPane(qint64 wordsBasicId);
    QWidget *buildRightWidget();
    void redraw();

    notebook::WordListState m_state;
    int m_pageNo = 1;
    std::optional<UserNewWord> m_lastPage;
    QStringList m_dateKeys;
    std::vector<std::vector<NewWord>> m_groups;
    // The list's rows: a word by its group and its place in the group.
    struct Entry {
        std::size_t group;
        std::size_t index;
    };
    std::vector<Entry> m_entries;
    // Bumped by every reload from page 1: a load started before it is dropped on arrival.
    quint64 m_generation = 0;
    bool m_loadingMore = false;

    notebook::WordListHeader *m_header = nullptr;
    notebook::WordListArea *m_list = nullptr;
    QWidget *m_start = nullptr;
    QImage m_background;
    QSize m_backgroundSize;
};

} // namespace bookshelf
