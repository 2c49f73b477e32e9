/*
 * Loads the sentences of the chosen book and rebuilds the tabs' logic around them. The constructor
 * and switchBook() both go through getSceneBookSentenceList(), whose accepted answer ends in
 * applySentences(). currentIndex moves as soon as a book is chosen, m_shownIndex when its
 * sentences arrive, and a failed switch sets the first back to the second. Tab changes meet in
 * enterTab(), which silences the tabs before the new one is entered.
 */
#include "page/spoken_ai/sentence_practice/SentencePracticeController.h"

#include "common/http/NetFailure.h"
#include "common/repository/api/ai_api/AiApi.h"
#include "core/utils/Toast.h"
#include "page/spoken_ai/sentence_practice/AiModelController.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadController.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeReadLogic.h"
#include "page/spoken_ai/sentence_practice/SentenceWordLogic.h"
#include "widget/dialog/PlatformDialog.h"

namespace spoken {

// The order has to match enum Tab, because a label's position is used as the tab's index.
const QStringList SentencePracticeController::kTabLabels = {QStringLiteral("阅读"), QStringLiteral("跟读"),
                                                            QStringLiteral("词汇"), QStringLiteral("AI对话")};

SentencePracticeController::SentencePracticeController(SceneBooks books, int initialIndex, QObject *parent)
    : QObject(parent),
      sceneBooks(std::move(books)),
      currentIndex(initialIndex),
      m_read(new SentencePracticeReadLogic(this)),
      m_shownIndex(initialIndex)
{
    m_read->setBooks(sceneBooks, initialIndex);
    m_read->onBookSwitch = [this](int index) { switchBook(index); };
    // The word logic exists from the start, without sentences, so its view can be built before the
    // first answer; the follow-read controller stays null until then.
    m_words = new SentenceWordLogic(std::nullopt, this);
    // The flag is set after the request's own handlers have run. The first failure therefore still
    // finds it false and ends without a toast or a return to an earlier book.
    getSceneBookSentenceList(initialIndex).finally(this, [this]() { firstLoadDone = true; });
}

SentencePracticeController::~SentencePracticeController() { dispose(); }

QString SentencePracticeController::title() const
{
    const int index = currentIndex();
    if (index < 0 || index >= int(sceneBooks.size()))
        return {};
    return sceneBooks[size_t(index)].bookName.value_or(QString());
}

std::optional<qint64> SentencePracticeController::currentSceneId() const
{
    const int index = currentIndex();
    if (index < 0 || index >= int(sceneBooks.size()))
        return std::nullopt;
    return sceneBooks[size_t(index)].sceneId;
}

qint64 SentencePracticeController::currentBookId() const
{
    const int index = currentIndex();
    if (index < 0 || index >= int(sceneBooks.size()))
        return 0;
    return sceneBooks[size_t(index)].autoId.value_or(0);
}

// Returns null after dispose() if the model was not made before it.
AiModelController *SentencePracticeController::aiModel()
{
    if (!m_ai && !m_disposed)
        m_ai = new AiModelController(this);
    return m_ai;
}

core::Future<void> SentencePracticeController::getSceneBookSentenceList(int index)
{
    // Counted up before the index is checked, so choosing a book that cannot be loaded also
    // outdates a running request. With book A asked as 1 and book B as 2, an answer carrying 1 no
    // longer matches and is dropped.
    const int generation = ++m_loadGeneration;
    if (index < 0 || index >= int(sceneBooks.size()) || !sceneBooks[size_t(index)].autoId) {
        // A book without an id cannot be loaded: like a failed request.
        if (firstLoadDone()) {
            currentIndex = m_shownIndex;
            m_read->setBooks(sceneBooks, m_shownIndex);
            core::showToast(kPracticeLoadFailedText);
        }
        return core::Future<void>::resolved();
    }
    const qint64 bookId = *sceneBooks[size_t(index)].autoId;
    return net::AiApi()
        .sceneBookSentenceList(bookId)
        .then(this,
              [this, generation, index](const model::book_sentence_list::BookSentenceList &list) {
                  // An answer for a book that is no longer the one chosen is dropped.
                  if (generation != m_loadGeneration || m_disposed)
                      return;
                  applySentences(index, list);
              })
        .onFailed(this, [this, generation](const core::Failure &failure) {
            if (generation != m_loadGeneration || m_disposed || !firstLoadDone())
                return;
            // A failed switch: the title goes back to the book on screen.
            currentIndex = m_shownIndex;
            m_read->setBooks(sceneBooks, m_shownIndex);
            // Failures with these three codes are taken as already reported, so the title goes
            // back without a second message.
            const bool reported = failure.code == net::failure_code::kServer
                                  || failure.code == net::failure_code::kLoginInvalid
                                  || failure.code == net::failure_code::kConfiguration;
            if (!reported)
                core::showToast(kPracticeLoadFailedText);
        });
}

// The members are replaced before sentencesChanged is emitted, because listeners fetch the new
// objects from the getters. The old ones go with deleteLater(), since views still point to them
// until that signal has been handled.
void SentencePracticeController::applySentences(int index, const model::book_sentence_list::BookSentenceList &list)
{
    m_shownIndex = index;
    m_sentences = std::make_shared<const model::book_sentence_list::BookSentenceList>(list);
    m_read->setSentences(m_sentences);
    // The follow-read and word tabs follow the book shown: what runs in them stops, their
    // records and words are loaded for the new book.
    if (m_followRead) {
        m_followRead->stopAll();
        m_followRead->deleteLater();
    }
    // The book id comes from currentIndex and not from index; the two agree because switchBook()
    // sets currentIndex before it sends the request.
    m_followRead = new SentenceFollowReadController(currentBookId(), list, this);
    if (m_words) {
        m_words->pauseAudioIfPlaying();
        m_words->deleteLater();
    }
    m_words = new SentenceWordLogic(list, this);
    emit sentencesChanged();
}

void SentencePracticeController::switchBook(int index)
{
    if (index < 0 || index >= int(sceneBooks.size()))
        return;
    currentIndex = index;
    m_read->setBooks(sceneBooks, index);
    getSceneBookSentenceList(index);
}

// The first tab is open without a login. On a refusal the reset signal goes out before the return,
// so the caller has nothing left to undo.
bool SentencePracticeController::tapTab(int index, QWidget *context)
{
    if (index > 0 && !core::PlatformDialog::checkLogin(context)) {
        emit tabResetRequested();
        return false;
    }
    enterTab(index);
    return true;
}

void SentencePracticeController::onTabChanged(int index)
{
    // After an accepted tap currentTab already holds the index, so the page's follow-up call stops
    // here and the tab is not entered twice.
    if (m_disposed || index == currentTab())
        return;
    enterTab(index);
}

void SentencePracticeController::enterTab(int index)
{
    pauseSentencePracticeAudios();
    currentTab = index;
    // Tapping the AI tab while it is open comes through here too and refreshes the chat again.
    // With no books there is no scene to refresh for.
    if (index == aiTab && !sceneBooks.empty() && currentIndex() >= 0)
        aiModel()->reRefreshAiChat(currentSceneId());
}

void SentencePracticeController::pauseSentencePracticeAudios()
{
    m_read->pauseAudioIfPlaying();
    if (m_followRead)
        m_followRead->stopAll();
    if (m_words)
        m_words->pauseAudioIfPlaying();
}

// Runs once, though the page's destructor and this class's own both call it. The flag goes up
// first, so that late answers are dropped and aiModel() makes nothing new.
void SentencePracticeController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_ai)
        m_ai->dispose();
    if (m_followRead)
        m_followRead->dispose();
}

} // namespace spoken
