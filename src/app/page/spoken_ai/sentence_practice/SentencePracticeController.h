#pragma once

// The scene-book practice page without its widgets: the kind's books and the one shown, its
// sentences, the four tabs with their login gate, and the tabs' own logic, which follows the
// book shown. Only the answer for the book chosen last is applied; a failed switch returns to
// the book whose sentences are on screen.

#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "common/repository/model/ai_chat/SceneIndexListV2.h"
#include "core/async/Future.h"
#include "core/base/Observable.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace spoken {

class AiModelController;
class SentenceFollowReadController;
class SentencePracticeReadLogic;
class SentenceWordLogic;

inline const QString kPracticeLoadFailedText = QStringLiteral("加载失败，请稍后重试");

class SentencePracticeController : public QObject {
    Q_OBJECT
public:
    using SceneBooks = std::vector<model::scene_index_list_v2::SceneBookInfo>;
    using Sentences = std::shared_ptr<const model::book_sentence_list::BookSentenceList>;

    enum Tab { readTab = 0, followReadTab = 1, wordTab = 2, aiTab = 3 };
    static const QStringList kTabLabels;

    SentencePracticeController(SceneBooks books, int initialIndex, QObject *parent = nullptr);
    ~SentencePracticeController() override;

    const SceneBooks sceneBooks;
    // The book chosen (its title is shown) and the tab last handled.
    core::Observable<int> currentIndex;
    core::Observable<int> currentTab{0};
    // False until the first request has ended (successfully or not).
    core::Observable<bool> firstLoadDone{false};

    const Sentences &bookSentenceList() const { return m_sentences; }
    QString title() const;
    std::optional<qint64> currentSceneId() const;
    qint64 currentBookId() const;

    SentencePracticeReadLogic *readLogic() const { return m_read; }
    // Made for the sentences shown; none while there are none.
    SentenceFollowReadController *followRead() const { return m_followRead; }
    SentenceWordLogic *wordLogic() const { return m_words; }
    // Made on first use, once per page.
    AiModelController *aiModel();

    core::Future<void> getSceneBookSentenceList(int index);
    void switchBook(int index);

    // A tap on a tab; after the first tab it needs a login. False when refused (the page
    // stays on "阅读").
    bool tapTab(int index, QWidget *context = nullptr);
    // Any change of the selected tab (a tap or otherwise).
    void onTabChanged(int index);
    void pauseSentencePracticeAudios();

    void dispose();

signals:
    void sentencesChanged();
    // A refused tab tap: the tab bar goes back to "阅读".
    void tabResetRequested();

private:
    void applySentences(int index, const model::book_sentence_list::BookSentenceList &list);
    void enterTab(int index);

    SentencePracticeReadLogic *m_read;
    SentenceFollowReadController *m_followRead = nullptr;
    SentenceWordLogic *m_words = nullptr;
    AiModelController *m_ai = nullptr;
    Sentences m_sentences;
    // The book whose sentences are shown (the title goes back to it after a failed switch).
    int m_shownIndex;
    int m_loadGeneration = 0;
    bool m_disposed = false;
};

} // namespace spoken
