/*
 * Runs one visit to the word-study page. `open` loads the first word's detail, the word list and
 * the settings in turn, and only then enters the studying phase; word moves and step changes are
 * refused before that. Taps, swipes, finished steps and new words all meet in `changeStep`, which
 * ends in a debounced entry sound. A finished step reports through `detailBackState` and leads on
 * to the next step or word. Waits set through `after` and word loads check `m_closed` or a
 * generation counter when they come due, since the page may have moved on.
 */
#include "page/word/word_detail/WordDetailPageState.h"

#include "common/audio/TimerSource.h"
#include "core/device/DeviceUtils.h"
#include "core/device/ScreenAdaptation.h"
#include "core/utils/EventBusHelper.h"
#include "core/utils/KeyedDebounce.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordDetailPracticeController.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/bean/WordDetailUtils.h"
#include "page/word/word_detail/bean/audio/TxVoiceUtils.h"

#include <algorithm>

namespace wordstudy {

namespace {

// One override serves every page state. Nothing here deletes it, so whoever sets it must keep it
// alive until it is set back to null.
media::TimerSource *g_timers = nullptr;

media::TimerSource &timers()
{
    return g_timers ? *g_timers : media::TimerSource::system();
}

// The room the answer field's toolbar strip takes at the bottom of the window.
constexpr int kPadToolbarRoom = 80;
constexpr int kToolbarRoom = 50;

// Shared by a missing id, an absent detail and an unusable step list; failures of the loading
// calls themselves are passed on as they are.
core::Failure loadFailure()
{
    return core::Failure::of(QStringLiteral("初始化失败"), QStringLiteral("init_failed"));
}

} // namespace

// Chooses the source by the word's split kind. An unknown kind or missing split data gives no cue,
// and the spell step then opens without a sound.
std::optional<SpellCue> spellCueOf(const WordDetailBean &detail)
{
    const qint64 status = detail.enWordsStatus ? detail.enWordsStatus->toInt() : 0;
    if (status == WordDetailBean::kSyllablePhonicsSplit || status == WordDetailBean::kPhonicsSplit) {
        const auto &split = detail.exercisePhonicsSplitData;
        if (!split || !split->letterSplitDataList || split->letterSplitDataList->empty())
            return std::nullopt;
        // A symbol without a matching asset ends the search; the syllable voice is not tried
        // instead.
        const auto asset = model::word_detail_bean::phoneticSoundAsset(split->letterSplitDataList->front().letterSymbolFile);
        if (!asset)
            return std::nullopt;
        return SpellCue{true, *asset};
    }
    if (status == WordDetailBean::kSyllableSplit) {
        const auto &split = detail.enSyllableSplitData;
        if (!split || !split->letterSplitDataList || split->letterSplitDataList->empty())
            return std::nullopt;
        const QString voice = split->letterSplitDataList->front().letterVoice.value_or(QString());
        if (voice.isEmpty())
            return std::nullopt;
        return SpellCue{false, voice};
    }
    return std::nullopt;
}

WordDetailPageState::WordDetailPageState(WordDetailParam param, QObject *parent) : QObject(parent), m_param(std::move(param))
{
}

WordDetailPageState::~WordDetailPageState()
{
    // Covers a page destroyed without an explicit `close`; after an earlier one this does nothing.
    close();
}

void WordDetailPageState::setTimerSource(media::TimerSource *timerSource)
{
    g_timers = timerSource;
}

// The closed check is made when the timer fires, not when it is set, so callers need none of their
// own: an 800 ms step move set 200 ms before closing is dropped.
void WordDetailPageState::after(std::chrono::milliseconds delay, std::function<void()> action)
{
    timers().singleShot(this, delay, [this, action = std::move(action)]() {
        if (!m_closed)
            action();
    });
}

int WordDetailPageState::wordCount() const
{
    // Without a list the count is 0 and the word index stays 0, so `canMoveNext` tests 0 < -1 and
    // refuses.
    return m_topBean.topList ? int(m_topBean.topList->size()) : 0;
}

// A position out of range and a word without a name both give an empty string.
QString WordDetailPageState::wordNameAt(int index) const
{
    if (index < 0 || index >= wordCount())
        return {};
    return (*m_topBean.topList)[size_t(index)].wordName.value_or(QString());
}

// Empty until the steps are loaded. Comparing an empty result with a step type is simply false,
// which `applyWordHiding` relies on.
std::optional<StepType> WordDetailPageState::currentStep() const
{
    if (m_currentStepIndex < 0 || m_currentStepIndex >= int(m_stepList.size()))
        return std::nullopt;
    return m_stepList[size_t(m_currentStepIndex)].type;
}

core::Future<void> WordDetailPageState::open()
{
    core::Promise<void> done;
    // Subscribed before the id check, so even a page that fails at once holds a subscription,
    // which `close` cancels.
    m_keyboardSubscription = core::EventBusHelper::eventBus().on<core::CustomKeyboardEvent>(
        this, [this](const core::CustomKeyboardEvent &event) { onKeyboardEvent(event); });
    TxVoiceUtils::instance().initVoice();
    const auto first = m_param.wordsBasicId();
    if (!first) {
        failLoad();
        done.reject(loadFailure());
        return done.future();
    }
    m_firstWordsBasicId = *first;
    // The first word counts as opened before its detail arrives, so it is among the ids handed
    // over on closing even if the load fails.
    m_learnIds = {m_firstWordsBasicId};
    // Looked up now, so its own read of the settings is done before the step views need it.
    WordDetailController::to();

    WordDetailUtils::getWordDetailBean(m_firstWordsBasicId, m_param)
        .then(this,
              [this](const std::optional<WordDetailBean> &detail) {
                  // Turned into a failed future so that the later stages are skipped and
                  // `onFailed` treats it like a failed request.
                  if (!detail)
                      return core::Future<std::optional<WordDetailTopBean>>::failed(loadFailure());
                  m_currentDetail = detail;
                  WordDetailController::to()->refreshDetailState(*detail);
                  return WordDetailUtils::getWordDetailTopBean(m_param);
              })
        .then(this,
              [this](std::optional<WordDetailTopBean> list) {
                  // A missing list is no error: the page goes on with the one word, and every word
                  // move is refused because the count is 0.
                  if (list)
                      m_topBean = std::move(*list);
                  return WordDetailUtils::getConfig();
              })
        .then(this,
              [this, done](const WordDetailSetting &setting) {
                  m_autoNext = setting.autoNextOn();
                  bool usable = false;
                  m_stepList = buildStepList(setting, &usable);
                  // A record that cannot be read and one with every step switched off both end the
                  // load, as there would be no step to show.
                  if (!usable || m_stepList.empty()) {
                      failLoad();
                      done.reject(loadFailure());
                      return;
                  }
                  // The step index is still 0 here, so this asks whether the first step in use is
                  // writing.
                  WriteController::to()->isWriteStep.set(currentStep() == StepType::write);
                  applyWordHiding();
                  bool outsideList = false;
                  if (m_topBean.topList) {
                      // With five words, index 2 is kept, while -1 or 5 falls back to 0. An absent
                      // index counts as 0.
                      const qint64 index = m_topBean.wordsIndex.value_or(0);
                      // A start outside the list (the course kind's −1 for a word it does not
                      // hold) begins at the first word.
                      outsideList = wordCount() > 0 && (index < 0 || index >= wordCount());
                      m_currentWordIndex = outsideList ? 0 : int(index);
                      m_shownWordIndex = m_currentWordIndex;
                  }
                  // Must come before any step is entered: `changeStep` returns at once in every
                  // other phase.
                  m_phase = Phase::studying;
                  emit phaseChanged();
                  emit tabRequested(m_currentWordIndex);
                  // Watched only from here on, when there are steps to move between. The
                  // connection is kept so that `close` can end it.
                  m_stepDoneWatch = WordDetailController::to()->detailBackState.watch(this, [this]() { onStepDone(); });
                  // The steps then show the word the tabs start at, not the one asked for.
                  if (outsideList && (*m_topBean.topList)[0].wordsBasicId != m_firstWordsBasicId)
                      changeWordDetail();
                  else
                      playStepEntry();
                  emit changed();
                  done.resolve();
              })
        .onFailed(this, [this, done](const core::Failure &failure) {
            failLoad();
            done.reject(failure);
        });
    return done.future();
}

void WordDetailPageState::failLoad()
{
    // A second failure does not announce the phase again.
    if (m_phase == Phase::failed)
        return;
    m_phase = Phase::failed;
    emit phaseChanged();
}

// Keeps the record's order and drops the steps switched off. `ok` tells an unreadable record from
// a readable one with everything off, since both give an empty list. A single entry with a missing
// or unknown type, or without its switch, spoils the whole record.
std::vector<StepBean> WordDetailPageState::buildStepList(const WordDetailSetting &setting, bool *ok)
{
    *ok = false;
    std::vector<StepBean> steps;
    if (!setting.learnOrderSetting)
        return steps;
    for (const LearnOrderSetting &entry : *setting.learnOrderSetting) {
        if (!entry.type || !entry.isSwitch)
            return {};
        const auto type = stepTypeOf(*entry.type);
        if (!type)
            return {};
        if (!*entry.isSwitch)
            continue;
        // Counts the steps kept, not the record's entries: with learn on, practice off and spell
        // on, spell gets position 1. The tap handler captures this number, so it fits only the
        // list it was built for.
        const int position = int(steps.size());
        steps.push_back(StepBean{*type, WordDetailUtils::stepIcon(*type),
                                 [this, position](StepType) { changeStep(position, true); }});
    }
    *ok = true;
    return steps;
}

std::vector<StepBean> WordDetailPageState::defaultSteps()
{
    auto steps = WordDetailUtils::defaultStepList();
    for (StepBean &step : steps) {
        // The position comes from `indexOf` at the tap, which relies on the default list being in
        // that same order.
        step.onTap = [this](StepType type) { changeStep(indexOf(type), true); };
    }
    return steps;
}

// Has to run after each change of step. It signals only a real difference, so going from spell to
// write emits nothing here.
void WordDetailPageState::applyWordHiding()
{
    const auto step = currentStep();
    const bool hide = step == StepType::spell || step == StepType::write;
    if (hide != m_hideWordName) {
        m_hideWordName = hide;
        emit changed();
    }
}

// Asking for the step already shown moves no page, but still clears the focus, plays the entry
// sound and restarts the lock. A new word depends on this when the first step is already on
// screen.
void WordDetailPageState::changeStep(int target, bool animate)
{
    if (m_closed || m_phase != Phase::studying || target < 0 || target >= int(m_stepList.size()))
        return;
    m_stepChanging = true;
    emit focusClearRequested();
    WriteController::to()->isWriteStep.set(m_stepList[size_t(target)].type == StepType::write);
    if (target != m_currentStepIndex) {
        TxVoiceUtils::instance().stopPlay();
        // Set before the view is told to move, so that its report of this page matches the index
        // and is ignored.
        m_currentStepIndex = target;
        // While this is up, `onPageReported` ignores the pages passed on the way. Going from step
        // 0 to 3, a report of page 1 would otherwise count as a swipe and pull the step back.
        if (animate)
            m_pageAnimating = true;
        emit stepPageRequested(target, animate);
    }
    applyWordHiding();
    playStepEntry();
    // The lock follows the latest change: an earlier change's timer does not end it.
    const quint64 lock = ++m_lockGeneration;
    // Changes at 0 and 1000 ms set timers for 1300 and 2300 ms. The first finds a newer generation
    // and leaves the flag, so the lock ends at 2300 ms.
    after(kStepChangeLock, [this, lock]() {
        if (lock == m_lockGeneration)
            m_stepChanging = false;
    });
    emit changed();
}

// Requests without animation, because the swipe has already brought the view to this page.
void WordDetailPageState::onPageReported(int page)
{
    if (!m_pageAnimating && page != m_currentStepIndex)
        changeStep(page, false);
}

// Has to follow every animated request; until then swipes do not change the step.
void WordDetailPageState::pageAnimationFinished()
{
    m_pageAnimating = false;
}

void WordDetailPageState::playStepEntry()
{
    // Step changes less than 300 ms apart end in one run, which reads the step current at that
    // moment.
    core::KeyedDebounce::debounce(kCalcPlayDefaultVideoKey, kStepEntryDebounce, this, [this]() { runStepEntry(); });
}

void WordDetailPageState::runStepEntry()
{
    if (m_closed)
        return;
    auto proceed = [this]() {
        const auto step = currentStep();
        if (!step)
            return;
        WordDetailLeanController *learn = WordDetailLeanController::to();
        // For the learn step only the voice state is set; no sound is started from here.
        if (*step == StepType::learn) {
            learn->refreshLearnVoiceState(1);
        } else {
            learn->refreshLearnVoiceState(0);
            const StepType entered = *step;
            after(kEntrySoundDelay, [this, entered]() { playEntrySound(entered); });
        }
        // Entering the write step lifts the suppression left by another step or by `sheetClosed`.
        WriteController::to()->writeFocusSuppressed.set(*step != StepType::write);
    };
    if (m_currentDetail) {
        proceed();
        return;
    }
    // Both outcomes go on to `proceed`: without a detail the voice and focus states are still set,
    // and only the entry sound is left out.
    WordDetailUtils::getOneWordDetailBean(m_firstWordsBasicId)
        .then(this,
              [this, proceed](const std::optional<WordDetailBean> &detail) {
                  if (detail && !m_currentDetail)
                      m_currentDetail = detail;
                  proceed();
              })
        .onFailed(this, [proceed](const core::Failure &) { proceed(); });
}

// Spelling opens with the cue from `spellCueOf`, any other step passed in with the whole word's
// voice. The spell step stays silent without a cue instead of playing the whole word.
void WordDetailPageState::playEntrySound(StepType step)
{
    if (!m_currentDetail)
        return;
    if (step == StepType::spell) {
        const auto cue = spellCueOf(*m_currentDetail);
        if (!cue)
            return;
        if (cue->asset)
            TxVoiceUtils::instance().playAsset(WordVoiceType::other, cue->source);
        else
            TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, cue->source);
        return;
    }
    const QString voice = m_currentDetail->wordVoiceEn.value_or(QString());
    if (!voice.isEmpty())
        TxVoiceUtils::instance().playNetUrl(WordVoiceType::other, voice);
}

// The checks run when the debounce ends, so they see the position and phase of that moment. All
// kinds share one key: two quick taps on next move one word, and a tab tap soon after an arrow tap
// replaces it.
void WordDetailPageState::clickPreviousOrNext(int kind, int tabPosition)
{
    core::KeyedDebounce::debounce(kClickPreviousOrNextKey, kWordMoveDebounce, this, [this, kind, tabPosition]() {
        if (m_closed || m_phase != Phase::studying)
            return;
        if (kind == previousWord || kind == nextWord) {
            // With five words, previous is refused at index 0 and next at index 4.
            if (kind == previousWord ? !canMovePrevious() : !canMoveNext())
                return;
            // Moved before the detail arrives, so tabs and buttons follow at once;
            // `m_shownWordIndex` stays behind until the load succeeds.
            m_currentWordIndex += kind == previousWord ? -1 : 1;
            emit changed();
            emit tabRequested(m_currentWordIndex);
            changeWordDetail();
        } else if (kind == tabTap) {
            // The range check also protects `changeWordDetail`, which reads the list without one.
            if (tabPosition == m_currentWordIndex || tabPosition < 0 || tabPosition >= wordCount())
                return;
            m_currentWordIndex = tabPosition;
            changeWordDetail();
            emit changed();
        }
    });
}

// Loads the word at `m_currentWordIndex`, which the caller has already set and which must lie
// inside an existing list. The steps keep the old word until the new detail arrives.
void WordDetailPageState::changeWordDetail()
{
    TxVoiceUtils::instance().stopPlay();
    // If word 2 and then word 3 are asked for, the reply for 2 carries the older number and is
    // dropped, even when it comes last.
    const quint64 generation = ++m_wordGeneration;
    const qint64 id = (*m_topBean.topList)[size_t(m_currentWordIndex)].wordsBasicId.value_or(0);
    // Undoes the early index move. If 2 fails after 3 was asked for, the position stays with 3.
    auto backToShownWord = [this, generation]() {
        if (generation != m_wordGeneration)
            return;
        m_currentWordIndex = m_shownWordIndex;
        emit tabRequested(m_currentWordIndex);
        emit changed();
    };
    WordDetailUtils::getWordDetailBean(id, m_param)
        .then(this,
              [this, generation, id, backToShownWord](const std::optional<WordDetailBean> &detail) {
                  // A later word change has been asked for: only its word may show.
                  if (generation != m_wordGeneration || m_closed)
                      return;
                  if (!detail) {
                      backToShownWord();
                      return;
                  }
                  m_currentDetail = detail;
                  // The generation check above ensures that the index still names the word just
                  // loaded.
                  m_shownWordIndex = m_currentWordIndex;
                  rememberOpened(detail->autoId.value_or(id));
                  // Done before the new detail is published and the first step entered, so the
                  // last word's answers do not appear beside the new word.
                  resetStepsForNewWord();
                  WordDetailController::to()->refreshDetailState(*detail);
                  core::EventBusHelper::eventBus().fire(core::ChangeUnitStudyWordsEvent{});
                  changeStep(0, true);
              })
        .onFailed(this, [this, backToShownWord](const core::Failure &) {
            if (!m_closed)
                backToShownWord();
        });
}

// These controllers live outside the page and keep their values from word to word, so whatever a
// step records about one word has to be cleared here.
void WordDetailPageState::resetStepsForNewWord()
{
    WordDetailReadController::to()->refreshReadInitState();
    SpellController::to()->refreshSpellListen();
    WordDetailPracticeController *practice = WordDetailPracticeController::to();
    practice->refreshPracticeMapState({});
    practice->refreshPracticeShowSuccess(false);
    WriteController *write = WriteController::to();
    write->refreshWriteInputColor(4);
    write->refreshWriteBtnBean(1);
}

// Opening 7, 9 and 7 again leaves 7, 9.
void WordDetailPageState::rememberOpened(qint64 wordsBasicId)
{
    if (std::find(m_learnIds.begin(), m_learnIds.end(), wordsBasicId) == m_learnIds.end())
        m_learnIds.push_back(wordsBasicId);
}

void WordDetailPageState::onStepDone()
{
    WordDetailController *details = WordDetailController::to();
    if (m_closed || !details)
        return;
    // Copied now, because the state may hold another message when the debounce ends 300 ms later.
    const auto message = details->detailBackState.value().callBack;
    if (!message)
        return;
    core::KeyedDebounce::debounce(kAllStudyCallBackKey, kStepDoneDebounce, this,
                                  [this, message = *message]() { handleStepDone(message); });
}

// Practice, spell and write lead on by themselves. Learn opens the sentence sheet if the message
// carries its data, and read does nothing, so leaving it is up to the learner.
void WordDetailPageState::handleStepDone(const AllStudyCallBack &message)
{
    switch (message.stepType) {
    case StepType::learn:
        if (message.learnBackBean)
            emit sentenceSheetRequested(*message.learnBackBean);
        break;
    case StepType::practice:
    case StepType::spell:
    case StepType::write:
        // Together with the debounce, about 1100 ms pass between the report and the move.
        after(kAutoStepDelay, [this]() { studyChangeStep(); });
        break;
    case StepType::read:
        break;
    }
}

void WordDetailPageState::studyChangeStep()
{
    // The learner changed the step a moment ago: their choice stands.
    if (m_stepChanging)
        return;
    // With four steps, index 3 is the last and the next word follows if `m_autoNext` is on. On the
    // last word `clickPreviousOrNext` refuses, and the page stays.
    if (m_currentStepIndex >= int(m_stepList.size()) - 1) {
        if (m_autoNext)
            clickPreviousOrNext(nextWord);
        return;
    }
    changeStep(m_currentStepIndex + 1, true);
}

// Every report is saved and published. Kind 1 also replaces the steps, and kind 3 refreshes the
// learn voice if that step is shown.
void WordDetailPageState::onConfigChanged(const WordDetailSetting &setting, int kind, int restoreDefault)
{
    if (m_closed)
        return;
    WordDetailUtils::saveConfig(setting);
    if (kind == 1 && m_phase == Phase::studying) {
        std::vector<StepBean> steps;
        if (restoreDefault == 1) {
            // A restore ignores the step order in `setting`.
            steps = defaultSteps();
        } else {
            bool usable = false;
            steps = buildStepList(setting, &usable);
            if (!usable)
                steps.clear();
        }
        // The sheet never leaves no step on; a record without one keeps the steps shown.
        if (!steps.empty()) {
            m_stepList = std::move(steps);
            // A shorter list may end before the old index: 4 with three steps becomes 2. This
            // keeps `currentStep` valid for listeners until `changeStep` goes to the first step.
            m_currentStepIndex = std::min(m_currentStepIndex, int(m_stepList.size()) - 1);
            ++m_stepBarKey;
            emit stepListChanged();
            changeStep(0, true);
        }
    } else if (kind == 3 && currentStep() == StepType::learn) {
        WordDetailLeanController::to()->refreshLearnVoiceState(1);
    }
    WordDetailController::to()->refreshWordDetailSetting(setting);
}

void WordDetailPageState::sheetClosed()
{
    if (!m_closed)
        WriteController::to()->writeFocusSuppressed.set(true);
}

// Only an opening keyboard lifts the row, by a fixed room for the device class; every other event
// type puts it back to 0.
void WordDetailPageState::onKeyboardEvent(const core::CustomKeyboardEvent &event)
{
    if (m_closed)
        return;
    if (event.type != core::KeyboardEventType::open) {
        keyboardOffset.set(0);
        return;
    }
    const QSizeF window = core::ScreenAdaptation::instance().windowSize();
    keyboardOffset.set(core::DeviceUtils::isPad(window) ? kPadToolbarRoom : kToolbarRoom);
}

void WordDetailPageState::close()
{
    if (m_closed)
        return;
    // Raised first, so that whatever the calls below set off already finds the page closed.
    m_closed = true;
    // Debounced actions do not pass through `after`, so they are cancelled by key.
    core::KeyedDebounce::cancel(QStringList{kAllStudyCallBackKey, kCalcPlayDefaultVideoKey, kClickPreviousOrNextKey});
    m_keyboardSubscription.cancel();
    QObject::disconnect(m_stepDoneWatch);
    TxVoiceUtils::instance().disposeAllSources();
    // This can run as late as the destructor, so a controller the registry no longer finds is
    // skipped.
    if (WordDetailPracticeController *practice = WordDetailPracticeController::to()) {
        practice->refreshPracticeMapState({});
        practice->refreshPracticeShowSuccess(false);
    }
    WordDetailUtils::handleDetailDispose(WordDetailDisposeParam{m_param, m_learnIds});
    // The cache is reached through a static call and would otherwise outlast the page.
    WordDetailUtils::allWordsDetailMap().clear();
    if (WriteController *write = WriteController::to())
        write->isWriteStep.set(false);
}

} // namespace wordstudy
