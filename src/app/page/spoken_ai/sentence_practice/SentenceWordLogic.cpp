/*
 * Loads the words of one book on construction and follows the shared word player to show which row
 * sounds. Taps start a voice and set playingIndex themselves; the player's events then switch the
 * animation on, and clear both when the voice ends. A failed load is swallowed and leaves `words`
 * empty, so the counts read 0 and taps do nothing.
 */
#include "page/spoken_ai/sentence_practice/SentenceWordLogic.h"

#include "common/audio/TxVoiceUtils.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "widget/dialog/PlatformDialog.h"

namespace spoken {

SentenceWordLogic::SentenceWordLogic(std::optional<model::book_sentence_list::BookSentenceList> list, QObject *parent)
    : QObject(parent), sentences(std::move(list))
{
    fetchWordPage();
    initAudioPlayer();
}

SentenceWordLogic::~SentenceWordLogic()
{
    // The shared player is not released: other pages use it too.
    if (m_playerSubscription && media::TxVoiceUtils::instance().hasVoice())
        media::TxVoiceUtils::instance().playerEventStream().cancel(m_playerSubscription);
}

int SentenceWordLogic::wordCount() const
{
    // Covers both an answer that has not arrived and one without a word list.
    return words() && words()->sceneBookWordBeans ? int(words()->sceneBookWordBeans->size()) : 0;
}

std::optional<SentenceWordLogic::Word> SentenceWordLogic::wordAt(int index) const
{
    if (index < 0 || index >= wordCount())
        return std::nullopt;
    return (*words()->sceneBookWordBeans)[size_t(index)];
}

core::Future<void> SentenceWordLogic::fetchWordPage()
{
    if (!sentences || !sentences->sceneBookSentenceList || sentences->sceneBookSentenceList->empty())
        return core::Future<void>::resolved();
    // The book's id is taken from its first sentence, which is why an empty list ends the method
    // above.
    const qint64 bookId = sentences->sceneBookSentenceList->front().bookId.value_or(0);
    return m_aiApi.sceneBookWordList(bookId)
        .then(this, [this](const model::scene_book_word::SceneBookWord &list) {
            words = std::make_shared<const model::scene_book_word::SceneBookWord>(list);
        })
        .recover(this, [](const core::Failure &) {});
}

void SentenceWordLogic::initAudioPlayer()
{
    auto &voice = media::TxVoiceUtils::instance();
    voice.initVoice().recover(this, [](const core::Failure &) {});
    // The id is kept for the destructor: the player outlives this object, so the subscription has
    // to be cancelled there. 0 means none was made.
    m_playerSubscription = voice.playerEventStream().listen(this, [this](const QVariantMap &event) {
        const int code = media::player_event::codeOf(event);
        if (code == media::player_event::kPlaying) {
            isAnimating = true;
        } else if (code == media::player_event::kEnded) {
            playingIndex = -1;
            isAnimating = false;
        }
    });
}

void SentenceWordLogic::playWord(const QString &url) { media::TxVoiceUtils::instance().playNetUrl(url); }

void SentenceWordLogic::tapRow(int index)
{
    const auto word = wordAt(index);
    if (!word)
        return;
    selectedIndex = index;
    playWord(word->wordVoiceEn.value_or(QString()));
    // Set after playWord(), so that an ended event raised while the voice is being started could
    // not reset the new row to -1.
    playingIndex = index;
}

// Plays like tapRow() but leaves selectedIndex alone, so the selected row does not change.
void SentenceWordLogic::tapPill(int index)
{
    const auto word = wordAt(index);
    if (!word)
        return;
    playWord(word->wordVoiceEn.value_or(QString()));
    playingIndex = index;
}

// Needs a login, an existing row, both the word's id and its name, and a registered opener; if one
// is lacking, it resolves at once and the marks stay.
core::Future<void> SentenceWordLogic::study(int index, QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return core::Future<void>::resolved();
    const auto word = wordAt(index);
    if (!word || !word->wordsBasicId || !word->wordName || !SpokenOpeners::instance().wordStudy)
        return core::Future<void>::resolved();
    // The failure is absorbed before the marks are cleared, so they go whether word study closed
    // normally or failed.
    return SpokenOpeners::instance()
        .wordStudy(context, *word->wordsBasicId, *word->wordName)
        .recover(this, [](const core::Failure &) {})
        .then(this, [this]() {
            selectedIndex = -1;
            playingIndex = -1;
        });
}

void SentenceWordLogic::pauseAudioIfPlaying()
{
    media::TxVoiceUtils::instance().stopPlay();
    // Both marks are reset by hand, so they do not depend on the player sending an ended event
    // after a stop.
    playingIndex = -1;
    isAnimating = false;
}

} // namespace spoken
