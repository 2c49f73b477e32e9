#pragma once

// The "单词" tab: the course words of the current unit paged by a cursor, cover modes, word
// voices, new-word marks and word study ("去学习"). TextbookWordsPager holds the list and the
// paging without any widget.

#include "common/repository/model/BookCourseWords.h"
#include "core/base/RefreshController.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookTabCommon.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVariantAnimation;

namespace browse {
class MeasuredRowList;
}

namespace media {
class DefaultVoiceUtils;
}
namespace wordstudy {
struct WordDetailParam;
}

namespace textbook {

using model::book_course_words::BookCourseWords;
using model::book_course_words::BookCourseWordsListDtoList;

inline constexpr int kWordsPageSize = 16;
inline const QString kAddNewWordSuccess = QStringLiteral("添加生词成功");
inline const QString kCancelNewWordSuccess = QStringLiteral("取消成功");
inline const QString kStartStudyText = QStringLiteral("去学习");

class TextbookWordsPager : public QObject {
    Q_OBJECT
public:
    TextbookWordsPager(qint64 bookId, qint64 courseId, QObject *parent = nullptr);

    // The first page (replacing the list) or the next one (appended). One request at a time:
    // a call while one runs sends nothing.
    core::Future<void> loadFirst();
    core::Future<void> loadMore();

    const std::vector<BookCourseWordsListDtoList> &words() const { return m_words; }
    std::vector<BookCourseWordsListDtoList> &words() { return m_words; }
    qint64 wordsTotal() const;
    qint64 startWordId() const { return m_startWordId; }
    bool isLoading() const { return m_loading; }
    core::RefreshController *loader() { return &m_loader; }

signals:
    void changed();

private:
    core::Future<void> load(bool next);

    qint64 m_bookId;
    qint64 m_courseId;
    qint64 m_startWordId = 0;
    std::optional<BookCourseWords> m_lastPage;
    std::vector<BookCourseWordsListDtoList> m_words;
    bool m_loading = false;
    // A pull-up came while the first page was on its way: that page goes on to the next one.
    bool m_moreAsked = false;
    core::RefreshController m_loader;
};

class TextbookWordsTab : public TextbookTab {
    Q_OBJECT
public:
    using StudyOpener = std::function<void(QWidget *context, const wordstudy::WordDetailParam &param)>;

    TextbookWordsTab(qint64 bookId, qint64 courseId, QString title, QWidget *parent = nullptr);
    ~TextbookWordsTab() override;

    core::Future<void> pausePlayback() override;

    void setCoverMode(int mode);
    void tapRow(int index);
    void tapPhonetic(int index);
    // The new-word icon of a row: adds after the login check, or removes.
    core::Future<void> toggleNewWord(int index);
    void startStudy();

    int coverMode() const { return m_coverMode; }
    int selectedIndex() const { return m_selected; }
    int playingIndex() const { return m_playing; }
    // The playing word's marker moves while its sound plays (from the player's "playing" event
    // until it has ended); -1 when no marker is shown.
    bool playingAnimationRunning() const;
    int playingMarkerFrame() const;
    TextbookWordsPager *pager() { return &m_pager; }
    // The rows: only those near the view are built, and a change updates the rows it touches.
    browse::MeasuredRowList *list() const { return m_list; }
    media::DefaultVoiceUtils *player() const { return m_player; }

    // Tests replace how word study opens.
    static void setStudyOpener(StudyOpener opener);

private:
    class Row;

    // Takes the pager's words: rows whose word is still in its place stay as they are.
    void syncRows();
    QWidget *buildRow(int index);
    // The row's widget while it is built, else nullptr.
    Row *builtRow(int index) const;
    void setPlaying(int index);
    void resetPlayingAnimation();

    TextbookWordsPager m_pager;
    QString m_title;
    qint64 m_bookId;
    qint64 m_courseId;
    media::DefaultVoiceUtils *m_player = nullptr;
    int m_coverMode = 0;
    int m_selected = -1;
    int m_playing = -1;
    QVariantAnimation *m_playingAnimation = nullptr;
    QPointer<QWidget> m_playingMarker;
    QList<QWidget *> m_chips;
    QLabel *m_summary = nullptr;
    browse::MeasuredRowList *m_list = nullptr;
    // Per row: the id the list knows it by and the word it shows, so a row is kept while the
    // same word stays in its place.
    QList<quintptr> m_rowIds;
    std::vector<qint64> m_rowWords;
    quintptr m_nextRowId = 1;
};

} // namespace textbook
