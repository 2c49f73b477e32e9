/*
 * Plays a chapter sentence by sentence and decides what follows each one: a repeat, a turn to the
 * next, or a stop. Sentences share one recording, so each is a time window in it, and a repeating
 * timer compares the player's position with the window's end. Turning is indirect: listeners are
 * asked to turn, and the index changes when setCurrentIndex is called back. Delayed and
 * asynchronous steps remember m_generation, some also actionCount, and give up when these have
 * moved on. initHelper must run first, and clean() ends the timers and the playback for good.
 */
#include "BaseWordHelper.h"

#include "common/audio/TimerSource.h"
#include "common/audio/TxVoiceUtils.h"

#include <algorithm>

namespace reader {

using namespace std::chrono_literals;

namespace {
// Null means the system timers; the function-local static lets a test replace them for all engines
// at once.
media::TimerSource *&testTimers()
{
    static media::TimerSource *timers = nullptr;
    return timers;
}
} // namespace

// Every delay is tied to m_timerContext, so deleting that one object drops all pending timers.
BaseWordHelper::BaseWordHelper(QObject *parent)
    : QObject(parent), m_player(PracticePlayer::create(this)), m_timerContext(new QObject(this))
{
}

BaseWordHelper::~BaseWordHelper()
{
    // Still set only when clean() has not run, as clean() removes the listener itself and resets
    // the flag.
    if (m_quickKeysAdded)
        interaction::CustomKeyboardManager::instance().removeListener(this, &BaseWordHelper::_quickKeyListener);
    m_keyboardSwitch.cancel();
}

void BaseWordHelper::setTimerSourceForTesting(media::TimerSource *timers) { testTimers() = timers; }

media::TimerSource &BaseWordHelper::timers() const
{
    return testTimers() ? *testTimers() : media::TimerSource::system();
}

void BaseWordHelper::after(Duration delay, std::function<void()> fire)
{
    // The context is gone after clean(), so nothing new can be scheduled; this also ends the watch
    // chain.
    if (!m_timerContext)
        return;
    timers().singleShot(m_timerContext, delay, std::move(fire));
}

const QStringList &BaseWordHelper::punctuation()
{
    static const QStringList list{QStringLiteral("!"), QStringLiteral("?"), QStringLiteral("-"), QStringLiteral("'"),
                                  QStringLiteral("\""), QStringLiteral(","), QStringLiteral(":"), QStringLiteral(";"),
                                  QStringLiteral("."), QStringLiteral(" "), QStringLiteral("("), QStringLiteral(")"),
                                  QStringLiteral("["), QStringLiteral("]"), QStringLiteral("{"), QStringLiteral("}")};
    return list;
}

bool BaseWordHelper::isPunctuation(const QString &trimmed) const { return punctuation().contains(trimmed); }

BookPracticeSettingsController *BaseWordHelper::settingsController() const
{
    // Looked up by key on each call, so settingsKey must be set before a setting is read.
    // initHelper does that first.
    return BookPracticeSettingsController::of(settingsKey);
}

int BaseWordHelper::settingIntervalTime() const { return settingsController()->intervalSeconds; }
int BaseWordHelper::settingLoopTimes() const { return settingsController()->repeatTimes; }
bool BaseWordHelper::enableAutoPlayNext() const { return settingsController()->autoPlayNext; }
core::Observable<bool> &BaseWordHelper::showImages() const { return settingsController()->showImages; }
bool BaseWordHelper::isDarkMode() const { return settingsController()->isDarkMode; }

void BaseWordHelper::initHelper(const CatalogueDetailData &chapter, int startIndex)
{
    isInitialized = true;
    // The engine's name is part of the key, which keeps separate settings per kind of exercise.
    settingsKey = BookPracticeSettingsController::kKeyPrefix + engineName();
    settingsController();
    if (chapter.sentenceDtoList) {
        for (const auto &item : *chapter.sentenceDtoList) {
            SentenceEntity sentence;
            sentence.startMillisecond = item.startMillisecond.value_or(0);
            sentence.sentenceEn = item.sentenceEn.value_or(QString());
            sentence.sentenceCn = item.sentenceCn.value_or(QString());
            if (item.textList) {
                for (const auto &word : *item.textList) {
                    const QString trimmed = word.words.value_or(QString()).trimmed();
                    WordEntityBase *entity = makeEntity(word, isPunctuation(trimmed));
                    // The engine owns the word objects. The sentence and word lists hold plain
                    // pointers, which stay valid until the engine is destroyed, even after clean()
                    // has emptied the lists.
                    entity->setParent(this);
                    sentence.words.append(entity);
                }
            }
            m_sentences.append(sentence);
            emit sentencesChanged();
        }
    }
    // The answer fields type with the system keyboard only.
    useSystemKeyboard = true;
    m_keyboardSwitch = core::EventBusHelper::eventBus().on<core::ChangeKeyBoardEvent>(
        this, [this](const core::ChangeKeyBoardEvent &) { useSystemKeyboard = true; });
    startWatch();
    if (!m_sentences.isEmpty()) {
        // Selected without playing, because selectIndex returns early when the index is already
        // current and would then start nothing. The explicit playVoice covers both cases and
        // starts the voice just once.
        selectIndex(std::clamp(startIndex, 0, sentenceCount() - 1), false);
        playVoice();
    }
    interaction::CustomKeyboardManager::instance().addListener(this, &BaseWordHelper::_quickKeyListener);
    m_quickKeysAdded = true;
}

// Null when the index is out of range, as in an empty chapter. The pointer leads into m_sentences,
// so it must not be kept across a change of that list.
SentenceEntity *BaseWordHelper::currentSentence()
{
    if (m_currentIndex < 0 || m_currentIndex >= sentenceCount())
        return nullptr;
    return &m_sentences[m_currentIndex];
}

BaseWordHelper::Duration BaseWordHelper::nextStart() const
{
    if (m_currentIndex + 1 < sentenceCount())
        return m_nextStart;
    // The last sentence ends with the media. The duration is asked for anew each time, since it
    // may not have been known when the sentence was selected.
    return m_player ? m_player->duration() : Duration(0);
}

void BaseWordHelper::setCurrentIndex(int index) { selectIndex(index, true); }

void BaseWordHelper::selectIndex(int index, bool play)
{
    if (index < 0 || index >= sentenceCount())
        return;
    const int old = m_currentIndex;
    wordsList = m_sentences[index].words;
    // Stops the old sentence while its index is still current.
    stopPlay();
    m_currentIndex = index;
    m_currentStart = Duration(m_sentences[index].startMillisecond);
    // With starts at 0, 4000 and 9000 ms, index 1 gets the window from 4000 to 9000, and index 2
    // runs to the media's duration.
    m_nextStart = index + 1 < sentenceCount() ? Duration(m_sentences[index + 1].startMillisecond)
                                               : (m_player ? m_player->duration() : Duration(0));
    if (index == old)
        return;
    // Raised before the signal and the new play, so callbacks still waiting for the old sentence
    // find a different number and do nothing. Selecting the current sentence again stops it but
    // keeps the generation.
    ++m_generation;
    onCurrentIndexChanged();
    emit currentIndexChanged(index);
    if (play && isInitialized)
        playVoice();
}

core::Future<void> BaseWordHelper::playVoice(bool isAutoLoop)
{
    auto *sentence = currentSentence();
    if (!sentence || !m_player)
        return core::Future<void>::resolved();
    // A play asked for by hand starts the repeat count afresh, with this play as number one. The
    // automatic repeat has already counted itself.
    if (!isAutoLoop)
        sentence->playTimes = 1;
    const quint64 generation = m_generation;
    m_sawPlayerPlaying = false;
    QPointer<PracticePlayer> player = m_player;
    // Seek, then play, then the flag: watchTick ignores the position until isPlaying is set, so a
    // position from before the seek cannot end the sentence.
    return m_player->seekTo(m_currentStart)
        .then(this, [player]() { return player ? player->play() : core::Future<void>::resolved(); })
        .then(this, [this, generation]() {
            // A newer sentence started its own play meanwhile.
            if (generation != m_generation || m_cleaned)
                return;
            isPlaying = true;
            playVoiceCalled();
        });
}

core::Future<void> BaseWordHelper::playOrPause(std::optional<Duration> position)
{
    if (isPlaying())
        return stopPlay();
    // No position, or position 0, means from the sentence's start, which also resets the repeat
    // count. Otherwise the player resumes where it stands and the count is kept.
    if (!position || position->count() == 0)
        return playVoice();
    if (!m_player)
        return core::Future<void>::resolved();
    const quint64 generation = m_generation;
    m_sawPlayerPlaying = false;
    return m_player->play().then(this, [this, generation]() {
        if (generation != m_generation || m_cleaned)
            return;
        isPlaying = true;
        playVoiceCalled();
    });
}

core::Future<void> BaseWordHelper::pagePlayOrPause()
{
    if (!m_player)
        return core::Future<void>::resolved();
    const Duration position = m_player->position();
    // For a window from 4000 to 9000 ms, a pause at 6000 resumes there, while a position of 9000
    // belongs to the next sentence and restarts this one.
    const Duration end = nextStart();
    // Without a known end the last stretch runs to the end of the media.
    const bool inside = position >= m_currentStart && (end.count() <= 0 || position < end);
    return playOrPause(inside ? std::optional<Duration>(position) : std::nullopt);
}

core::Future<void> BaseWordHelper::stopPlay()
{
    if (!isPlaying())
        return core::Future<void>::resolved();
    // Cleared before the pause is requested, so the watch stops judging the position at once.
    isPlaying = false;
    return m_player ? m_player->pause() : core::Future<void>::resolved();
}

core::Future<void> BaseWordHelper::seekBack(int seconds)
{
    if (!m_player)
        return core::Future<void>::resolved();
    // The position is cut to whole seconds first: 3 seconds back from 7800 ms gives 4000 ms. If
    // the sentence starts at 4500 ms, that is before it, and the sentence plays from its start.
    const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(m_player->position());
    const Duration target = std::chrono::duration_cast<Duration>(wholeSeconds - std::chrono::seconds(seconds));
    if (target < m_currentStart)
        return playVoice();
    const quint64 generation = m_generation;
    QPointer<PracticePlayer> player = m_player;
    return m_player->seekTo(target)
        .then(this, [player]() { return player ? player->play() : core::Future<void>::resolved(); })
        .then(this, [this, generation]() {
            if (generation == m_generation && !m_cleaned)
                isPlaying = true;
        });
}

void BaseWordHelper::setPlaySpeed(PlaySpeed speed)
{
    m_playSpeed = speed;
    if (m_player)
        m_player->setSpeed(rateOf(speed));
}

// Only asks for the turn; m_currentIndex stays until the listener's page reports back. Raising
// actionCount cancels delayed turns that were waiting with the old count. On the last sentence
// neither happens.
void BaseWordHelper::toNextSentence()
{
    if (m_currentIndex < sentenceCount() - 1) {
        notifyListeners(WordHelperActions::toNextSentence);
        ++actionCount;
    }
}

void BaseWordHelper::toPreSentence()
{
    if (m_currentIndex > 0)
        notifyListeners(WordHelperActions::toPreSentence);
}

void BaseWordHelper::notifyListeners(WordHelperActions action)
{
    // Runs over a copy, so a listener may add or remove entries during the call. One removed in
    // that round is still called once more.
    const auto listeners = m_listeners;
    for (const auto &entry : listeners)
        entry.second(action, m_currentIndex);
}

int BaseWordHelper::addListener(Listener listener)
{
    const int id = m_nextListenerId++;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void BaseWordHelper::removeListener(int id)
{
    m_listeners.removeIf([id](const auto &entry) { return entry.first == id; });
}

void BaseWordHelper::_quickKeyListener(interaction::BlueToothKeyboardQuickAction action)
{
    using interaction::BlueToothKeyboardQuickAction;
    switch (action) {
    case BlueToothKeyboardQuickAction::Ctrl_J: playVoice(); break;
    case BlueToothKeyboardQuickAction::Ctrl_K: toPreSentence(); break;
    case BlueToothKeyboardQuickAction::Ctrl_L: toNextSentence(); break;
    default: break;
    }
}

// Each tick arms the next one after its own work is done, so ticks never overlap.
void BaseWordHelper::startWatch()
{
    after(kWatchInterval, [this]() {
        watchTick();
        startWatch();
    });
}

void BaseWordHelper::watchTick()
{
    if (!isPlaying() || !m_player)
        return;
    const auto state = m_player->state();
    if (state == media::MediaPlayerState::playing)
        m_sawPlayerPlaying = true;
    const Duration position = m_player->position();
    bool ended = false;
    if (!isLastSentence()) {
        // The start of the next sentence is the end of this one; a gap between the two still
        // belongs to this one.
        ended = position >= m_nextStart;
    } else {
        const Duration end = nextStart();
        if (end.count() > 0)
            ended = position >= end - kLastSentenceLead;
        else
            // Duration unknown: the last stretch plays until the media itself stops.
            ended = m_sawPlayerPlaying && state != media::MediaPlayerState::playing &&
                    state != media::MediaPlayerState::buffering;
    }
    if (ended)
        onSentenceEnded();
}

void BaseWordHelper::onSentenceEnded()
{
    // Cleared first so that the next tick does not report the same end again, and so that the
    // delayed repeat below can tell whether something else has started to play.
    isPlaying = false;
    m_player->pause();
    auto *sentence = currentSentence();
    if (!sentence)
        return;
    const int repeat = settingLoopTimes();
    // -1 repeats without end. With 3, the sentence ends with playTimes 1 and 2 and is played again
    // each time; at the third end 3 >= 3 holds and it moves on or stops.
    if (repeat != -1 && sentence->playTimes >= repeat) {
        if (enableAutoPlayNext() && !isLastSentence()) {
            autoToNextSentence();
        } else {
            stopPlay();
            sentence->playTimes = 1;
        }
        return;
    }
    const quint64 generation = m_generation;
    const int index = m_currentIndex;
    // The pause between repeats; a negative setting counts as 0.
    after(std::chrono::seconds(std::max(0, settingIntervalTime())), [this, generation, index]() {
        if (generation == m_generation && !isPlaying()) {
            if (auto *current = currentSentence())
                ++current->playTimes;
            playVoice(true);
        } else if (index >= 0 && index < sentenceCount()) {
            m_sentences[index].playTimes = 1;
        }
    });
}

void BaseWordHelper::autoToNextSentence()
{
    // canToNext() can hold back the automatic turn, and the sentence then just stays stopped.
    if (!canToNext()) {
        stopPlay();
        return;
    }
    const quint64 generation = m_generation;
    const int count = actionCount;
    after(autoNextDelay(), [this, generation, count]() {
        // Both must be unchanged: the generation shows that the page has turned, the count that a
        // next step was already asked for, though the page may still be sliding.
        if (generation == m_generation && count == actionCount)
            toNextSentence();
    });
}

void BaseWordHelper::turnLaterIfUnchanged(bool countsStep)
{
    const quint64 generation = m_generation;
    const int count = actionCount;
    after(kTurnDelay, [this, generation, count, countsStep]() {
        if (generation != m_generation || count != actionCount)
            return;
        // Without counting, listeners get the same request but actionCount keeps its value, so
        // other waiting turns are stopped only by the generation once the page has changed.
        if (countsStep)
            toNextSentence();
        else if (m_currentIndex < sentenceCount() - 1)
            notifyListeners(WordHelperActions::toNextSentence);
    });
}

void BaseWordHelper::clean()
{
    if (m_cleaned)
        return;
    // Set before anything is torn down, because a seek or play still under way checks it when it
    // settles and must not mark the engine as playing again.
    m_cleaned = true;
    m_sentences.clear();
    wordsList = QList<WordEntityBase *>();
    m_listeners.clear();
    if (media::TxVoiceUtils::instance().hasVoice())
        media::TxVoiceUtils::instance().disposeAllSources();
    m_keyboardSwitch.cancel();
    // Drops the watch and every pending repeat or turn, whose callbacks would otherwise run on
    // emptied lists.
    delete m_timerContext.data();
    isPlaying = false;
    // Paused directly, as stopPlay() does nothing once isPlaying is false.
    if (m_player)
        m_player->pause();
    if (m_quickKeysAdded) {
        interaction::CustomKeyboardManager::instance().removeListener(this, &BaseWordHelper::_quickKeyListener);
        m_quickKeysAdded = false;
    }
    keyboardController.close();
}

} // namespace reader
