/*
 * Drives sentence-by-sentence playback around one shared index, currentIndex. play() hands the
 * voices of the whole list to the player at once, and each ended event then moves the mark, the
 * picture and the scroll position through nextPlay(). The player's position stream feeds
 * positionMs, which isPlayingWord() compares with a sentence's word timings. The view learns of
 * changes through the observables and, for plain members such as the books or pictureShown,
 * through changed(). setSentences() has to supply the list before there is anything to play.
 */
#include "page/spoken_ai/sentence_practice/SentencePracticeReadLogic.h"

#include "common/audio/DefaultVoiceUtils.h"
#include "common/config/AppSettings.h"
#include "common/interaction/WordClick.h"
#include "common/repository/api/ai_api/AiApi.h"
#include "core/utils/LoadingManager.h"
#include "core/utils/Toast.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"
#include "widget/dialog/PlatformDialog.h"

#include <QRegularExpression>

#include <cmath>

namespace spoken {

// speedIcon() builds the icon names from these values (5, 8, 10, 12 and 15), so an added speed
// needs icon files to match.
const QList<double> SentencePracticeReadLogic::kSpeeds = {0.5, 0.8, 1.0, 1.2, 1.5};
// The position in this list is the cover mode, in the order of CoverMode: 0 covers nothing, 1 the
// Chinese, 2 the English, 3 both.
const QStringList SentencePracticeReadLogic::kCoverLabels = {QStringLiteral("无遮盖"), QStringLiteral("遮中文"),
                                                             QStringLiteral("遮英文"), QStringLiteral("盲听    ")};

SentencePracticeReadLogic::SentencePracticeReadLogic(QObject *parent)
    : QObject(parent), m_player(new media::DefaultVoiceUtils(this))
{
    pictureUrl = core::AppSettings::instance().value(kSceneBookDefaultPictureKey);
    m_player->positionStream().listen(this, [this](const media::DefaultVoiceUtils::Duration &position) {
        if (!m_disposed)
            positionMs = qint64(position.count());
    });
    m_player->playerEventStream().listen(this, [this](const QVariantMap &event) { onPlayerEvent(event); });
}

SentencePracticeReadLogic::~SentencePracticeReadLogic()
{
    // Set before the sources go, so that events raised while they are disposed no longer write
    // positionMs or move the current sentence.
    m_disposed = true;
    m_player->disposeAllSources();
}

void SentencePracticeReadLogic::setBooks(const SceneBooks &books, int index)
{
    // Compared before m_bookIndex is overwritten. As that starts at 0, a first call with index 0
    // does not count as a change and skips initData().
    const bool changedBook = index != m_bookIndex;
    m_books = books;
    m_bookIndex = index;
    if (changedBook)
        initData();
    emit changed();
}

void SentencePracticeReadLogic::setSentences(const Sentences &list)
{
    // Compares the pointers, not the contents: a freshly loaded object with equal sentences still
    // counts as new.
    if (list == m_sentences)
        return;
    m_sentences = list;
    // currentIndex is kept, not reset. While it is -1 no sentence matches and the book's top image
    // is used.
    updatePicture(currentIndex());
    emit changed();
}

QString SentencePracticeReadLogic::title() const
{
    if (m_bookIndex < 0 || m_bookIndex >= int(m_books.size()))
        return kDrawerTitle;
    return m_books[size_t(m_bookIndex)].bookName.value_or(kDrawerTitle);
}

// Gives 0 both when no data is set and when the data has no list; the index checks in this class
// rely on that.
int SentencePracticeReadLogic::sentenceCount() const
{
    return m_sentences && m_sentences->sceneBookSentenceList ? int(m_sentences->sceneBookSentenceList->size()) : 0;
}

// Returns a copy, so the result stays valid when setSentences() later replaces the list.
std::optional<SentencePracticeReadLogic::Sentence> SentencePracticeReadLogic::sentenceAt(int index) const
{
    if (index < 0 || index >= sentenceCount())
        return std::nullopt;
    return (*m_sentences->sceneBookSentenceList)[size_t(index)];
}

void SentencePracticeReadLogic::initData()
{
    if (sentenceCount() > 0)
        updatePicture(0);
    emit changed();
}

// Picks the sentence's own image first, then the book's top image, which may leave the address
// empty. Without any sentences the present address stays, which at the start is the default from
// the settings.
void SentencePracticeReadLogic::updatePicture(int index)
{
    const auto sentence = sentenceAt(index);
    if (sentence && !sentence->imgUrl.value_or(QString()).isEmpty()) {
        pictureUrl = *sentence->imgUrl;
        return;
    }
    if (m_sentences)
        pictureUrl = m_sentences->bookTopImage.value_or(QString());
}

void SentencePracticeReadLogic::play(int index)
{
    if (m_disposed)
        return;
    QStringList voices;
    for (int i = 0; i < sentenceCount(); ++i) {
        // Only the server's web addresses play; anything else is left silent.
        const QString url = sentenceAt(i)->voiceUs.value_or(QString());
        // A blank takes the place of an unusable address instead of being dropped, so position i
        // in the voices stays sentence i and `index` starts the right one.
        voices << (isWebAddress(url) ? url : QString());
    }
    m_player->stopPlay();
    // The speed is read back from the player's stream, the only place chooseSpeed() puts it; 1.0
    // applies until a speed is known.
    m_player->playAudioList(voices, index, m_player->speedStream().latest().value_or(1.0));
}

// Moves the mark, the picture and the list but starts no sound: the player already holds the full
// list of voices.
void SentencePracticeReadLogic::nextPlay(int index)
{
    if (m_disposed)
        return;
    currentIndex = index;
    updatePicture(index);
    emit scrollRequested(index);
}

void SentencePracticeReadLogic::onPlayerEvent(const QVariantMap &event)
{
    if (m_disposed || media::player_event::codeOf(event) != media::player_event::kEnded)
        return;
    // In the loop the same sentence stays current; the player has its own singleCycle flag for the
    // repeat.
    if (singleCycle())
        return;
    // With 3 sentences, an end at index 0 or 1 moves on to 1 or 2. At index 2, 3 < 3 fails, so the
    // mark returns to 0 and play(0) hands the list over afresh.
    if (currentIndex() + 1 < sentenceCount()) {
        nextPlay(currentIndex() + 1);
    } else if (sentenceCount() > 0) {
        nextPlay(0);
        play(0);
    }
}

void SentencePracticeReadLogic::pauseAudioIfPlaying() { m_player->pause(); }

bool SentencePracticeReadLogic::isPlaying() const
{
    return m_player->playerStateStream().latest() == media::MediaPlayerState::playing;
}

void SentencePracticeReadLogic::toggleCollapse()
{
    // pictureShown is a plain bool, not an observable, so the view hears of it only through
    // changed().
    pictureShown = !pictureShown;
    emit changed();
}

void SentencePracticeReadLogic::tapSentence(int index)
{
    // An index outside the list is dropped here, before it can become currentIndex.
    if (!sentenceAt(index))
        return;
    updatePicture(index);
    currentIndex = index;
    play(index);
}

// Marks the word and pauses the sentence voice before the look-up starts. A failure is absorbed
// before the mark is cleared, so the returned future settles normally in that case too.
core::Future<void> SentencePracticeReadLogic::tapWord(const QString &word, QWidget *context)
{
    lookedUpWord = word;
    pauseAudioIfPlaying();
    core::LoadingManager::show(context);
    interaction::WordTapOptions options;
    auto lookup = interaction::WordClick::instance().handleWordTap(context, word, options);
    core::LoadingManager::hide();
    // The mark goes however the look-up ends: closed, refused, failed or without an entry.
    return lookup.recover(this, [](const core::Failure &) {}).finally(this, [this]() { lookedUpWord = QString(); });
}

void SentencePracticeReadLogic::tapAi(int index)
{
    const auto sentence = sentenceAt(index);
    pauseAudioIfPlaying();
    AiChatPageArguments arguments;
    arguments.contentType = AiContentType::sentence;
    arguments.text = sentence ? sentence->sentenceEn.value_or(QString()) : QString();
    openChatPage(arguments);
}

void SentencePracticeReadLogic::chooseSpeed(double speed, QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    m_player->setSpeed(speed);
}

void SentencePracticeReadLogic::chooseCoverMode(int mode, QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    // Keeps the mode within the four labels: 7 becomes 3 and -1 becomes 0.
    coverMode = std::clamp(mode, 0, 3);
}

void SentencePracticeReadLogic::tapPlay(QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    if (isPlaying()) {
        m_player->pause();
        return;
    }
    if (sentenceCount() == 0)
        return;
    // Nothing has been chosen yet (-1), so playback begins with the first sentence.
    if (currentIndex() < 0)
        currentIndex = 0;
    // Hands the list over again from the current sentence instead of resuming at the paused
    // position.
    play(currentIndex());
}

void SentencePracticeReadLogic::toggleSingleCycle(QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return;
    singleCycle = !singleCycle();
    m_player->stopPlay();
    // The player's flag must stay in step with the observable, since onPlayerEvent() reads the
    // observable to decide whether to advance. Playback stays stopped until the next play().
    m_player->singleCycle = singleCycle();
    core::showToast(singleCycle() ? kSingleCycleOnText : kSingleCycleOffText);
}

core::Future<void> SentencePracticeReadLogic::exportPdf(QWidget *context)
{
    if (!core::PlatformDialog::checkLogin(context))
        return core::Future<void>::resolved();
    pauseAudioIfPlaying();
    // Falls back to 0 when the index is outside the books or the book has no id; the request is
    // sent all the same.
    const qint64 bookId =
        m_bookIndex >= 0 && m_bookIndex < int(m_books.size()) ? m_books[size_t(m_bookIndex)].autoId.value_or(0) : 0;
    return net::AiApi().createSceneBookPdfUrlNew(bookId).then(this, [context](const QString &url) {
        // Only a web address opens; anything else is treated like a failed request.
        if (!isWebAddress(url) || !SpokenOpeners::instance().pdf)
            return;
        SpokenOpeners::instance().pdf(context, url);
    });
}

void SentencePracticeReadLogic::pickBook(int index)
{
    // Runs first, so that sentences the handler sets before returning are already in place when
    // nextPlay(0) chooses the picture. The index is only passed on, not stored here.
    if (onBookSwitch)
        onBookSwitch(index);
    pauseAudioIfPlaying();
    positionMs = 0;
    nextPlay(0);
    emit changed();
}

QStringList SentencePracticeReadLogic::wordsOf(const Sentence &sentence)
{
    // Punctuation stays on its word: "Hi,  Tom." gives "Hi," and "Tom.". A sentence without
    // English text gives an empty list.
    return sentence.sentenceEn.value_or(QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Drops everything but letters, digits, underscores and the straight apostrophe, then lowers the
// case: "Don't," becomes "don't".
QString SentencePracticeReadLogic::normalizeWord(const QString &word)
{
    static const QRegularExpression notWord(QStringLiteral("[^\\w']"), QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = word;
    cleaned.remove(notWord);
    return cleaned.toLower();
}

bool SentencePracticeReadLogic::isPlayingWord(qint64 positionMs, const Sentence &sentence, const QString &word,
                                              int wordIndex)
{
    if (!sentence.sentenceWordsTimeData || sentence.sentenceWordsTimeData->empty())
        return false;
    const auto &timings = *sentence.sentenceWordsTimeData;
    const model::book_sentence_list::SentenceWordsTimeData *entry = nullptr;
    // The timing at the word's own position is preferred, as it tells repeated words apart. Only
    // an index beyond the timings falls back to the text, where the first equal word wins.
    if (wordIndex >= 0 && wordIndex < int(timings.size())) {
        entry = &timings[size_t(wordIndex)];
    } else {
        const QString wanted = normalizeWord(word);
        for (const auto &timing : timings) {
            if (normalizeWord(timing.word.value_or(QString())) == wanted) {
                entry = &timing;
                break;
            }
        }
    }
    if (!entry || !entry->beginTime || !entry->endTime)
        return false;
    const qint64 begin = *entry->beginTime;
    const qint64 end = *entry->endTime;
    if (end < begin)
        return false;
    // Both ends count: with 100 to 250 the word is marked at 100 and at 250, but not at 251.
    return begin <= positionMs && positionMs <= end;
}

QString SentencePracticeReadLogic::drawerLabel(int index, const QString &bookName)
{
    // The number is filled in first and the name last, so a "%1" inside a book name stays as it
    // is.
    return QStringLiteral("%1. %2").arg(index + 1, 2, 10, QLatin1Char('0')).arg(bookName);
}

QString SentencePracticeReadLogic::speedIcon(double speed, bool selected)
{
    // The small addition keeps a product that lands just under a whole number from being floored
    // one too low. 1.5 gives 15, hence "15Speed.svg", or "15SelectSpeed.svg" when selected.
    const int s = int(std::floor(speed * 10 + 1e-9));
    return QStringLiteral("assets/svg/book/media/%1%2Speed.svg").arg(s).arg(selected ? QStringLiteral("Select") : QString());
}

QString SentencePracticeReadLogic::coverIcon(int mode, bool selected)
{
    return QStringLiteral("assets/svg/book/read/%1%2.svg")
        .arg(selected ? QStringLiteral("selectCover") : QStringLiteral("unselectCover"))
        .arg(mode);
}

} // namespace spoken
