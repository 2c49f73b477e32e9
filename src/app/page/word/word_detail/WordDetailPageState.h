#pragma once

// What the word-study page knows and decides, without widgets: the word list, the steps in
// use, the position (word, step), the step machine with its timers and debounced actions, the
// settings reports, the keyboard room and the report on closing. `WordDetailPage` draws it and
// feeds it the learner's taps; tests drive it directly.
//
// Timers: the keyed debouncers "allStudyCallBack" (300 ms), "_calcPlayDefaultVideo" (300 ms)
// and "clickPreviousOrNext" (500 ms), the 800 ms wait before an automatic step change, the
// 1300 ms step-change lock (restarted by every change) and the 400 ms wait before the entry
// sound. After `close` nothing of them acts.

#include "common/repository/model/WordDetailTopBean.h"
#include "core/async/Future.h"
#include "core/base/Observable.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "page/word/word_detail/bean/StepBean.h"
#include "page/word/word_detail/bean/WordDetailParam.h"
#include "page/word/word_detail/bean/WordDetailStates.h"

#include <QObject>

#include <chrono>
#include <optional>
#include <vector>

namespace media {
class TimerSource;
}

namespace wordstudy {

using model::word_detail_top_bean::WordDetailTopBean;

inline const QString kAllStudyCallBackKey = QStringLiteral("allStudyCallBack");
inline const QString kCalcPlayDefaultVideoKey = QStringLiteral("_calcPlayDefaultVideo");
inline const QString kClickPreviousOrNextKey = QStringLiteral("clickPreviousOrNext");

// The sound that opens the spell step: the first phonics piece as a phoneme sound asset
// (split kinds 1 and 2) or the first syllable's voice URL (kind 3).
struct SpellCue {
    bool asset = false;
    QString source;
};
std::optional<SpellCue> spellCueOf(const WordDetailBean &detail);

class WordDetailPageState : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, studying, failed };
    // Kinds of `clickPreviousOrNext`.
    enum MoveKind { previousWord = 1, nextWord = 2, tabTap = 3 };

    static constexpr std::chrono::milliseconds kStepDoneDebounce{300};
    static constexpr std::chrono::milliseconds kStepEntryDebounce{300};
    static constexpr std::chrono::milliseconds kWordMoveDebounce{500};
    static constexpr std::chrono::milliseconds kAutoStepDelay{800};
    static constexpr std::chrono::milliseconds kStepChangeLock{1300};
    static constexpr std::chrono::milliseconds kEntrySoundDelay{400};

    explicit WordDetailPageState(WordDetailParam param, QObject *parent = nullptr);
    ~WordDetailPageState() override;

    // Tests advance the page's own waits by hand; null restores Qt's timers.
    static void setTimerSource(media::TimerSource *timers);

    // Starts the first load and the keyboard subscription. The returned future settles when
    // the load has ended (failed when the page shows its failure view).
    core::Future<void> open();
    // Releases the player, resets the practice step, reports the opened plan words, empties
    // the detail cache, clears the write step flag and stops every wait.
    void close();

    Phase phase() const { return m_phase; }
    const WordDetailParam &param() const { return m_param; }
    qint64 firstWordsBasicId() const { return m_firstWordsBasicId; }
    const WordDetailTopBean &topBean() const { return m_topBean; }
    int wordCount() const;
    QString wordNameAt(int index) const;
    const std::vector<StepBean> &stepList() const { return m_stepList; }
    std::optional<StepType> currentStep() const;
    int currentWordIndex() const { return m_currentWordIndex; }
    int currentStepIndex() const { return m_currentStepIndex; }
    const std::optional<WordDetailBean> &currentDetail() const { return m_currentDetail; }
    bool hideWordName() const { return m_hideWordName; }
    bool stepChanging() const { return m_stepChanging; }
    bool pageAnimating() const { return m_pageAnimating; }
    bool autoNext() const { return m_autoNext; }
    // The ids of the words opened during the visit, in order of first opening.
    const std::vector<qint64> &learnIds() const { return m_learnIds; }
    // Drawn filled when the move is possible; both stay tappable.
    bool canMovePrevious() const { return m_currentWordIndex > 0; }
    bool canMoveNext() const { return m_currentWordIndex < wordCount() - 1; }
    // How far the previous/next row is lifted above an open keyboard.
    core::Observable<int> keyboardOffset{0};
    // Changes when the step bar must be rebuilt from scratch (a new step list).
    int stepBarKey() const { return m_stepBarKey; }

    // Goes to the step at `target` of the step list; `animate` moves the paged view.
    void changeStep(int target, bool animate = true);
    // The paged view settled on `page` by the learner's swipe.
    void onPageReported(int page);
    // The view finished moving the paged view.
    void pageAnimationFinished();
    // "上一词" (1), "下一词" (2) or a tab tap (3, with its position); debounced 500 ms.
    void clickPreviousOrNext(int kind, int tabPosition = 0);
    // A report of the settings sheet.
    void onConfigChanged(const WordDetailSetting &setting, int kind, int restoreDefault);
    // The settings or sentence sheet closed: the write field must not grab the focus.
    void sheetClosed();

signals:
    void phaseChanged();
    // Rebuild what shows the position, the tabs' texts and the buttons.
    void changed();
    // Move the paged view to `page` (animated over 150 ms when asked; then call
    // pageAnimationFinished) and the step bar's current node with it.
    void stepPageRequested(int page, bool animate);
    // Move the tab selection to `index`.
    void tabRequested(int index);
    // The step bar's node list changed: rebuild it from scratch.
    void stepListChanged();
    // Take the keyboard focus away from whatever holds it on the page.
    void focusClearRequested();
    // Open the sentence-evaluation sheet.
    void sentenceSheetRequested(const LearnBackBean &bean);

private:
    void failLoad();
    std::vector<StepBean> buildStepList(const WordDetailSetting &setting, bool *ok);
    std::vector<StepBean> defaultSteps();
    void applyWordHiding();
    void playStepEntry();
    void runStepEntry();
    void playEntrySound(StepType step);
    void changeWordDetail();
    void resetStepsForNewWord();
    void onStepDone();
    void handleStepDone(const AllStudyCallBack &message);
    void studyChangeStep();
    void onKeyboardEvent(const core::CustomKeyboardEvent &event);
    void rememberOpened(qint64 wordsBasicId);
    void after(std::chrono::milliseconds delay, std::function<void()> action);

    WordDetailParam m_param;
    Phase m_phase = Phase::loading;
    bool m_closed = false;
    qint64 m_firstWordsBasicId = 0;
    std::vector<qint64> m_learnIds;
    WordDetailTopBean m_topBean;
    std::vector<StepBean> m_stepList;
    int m_currentWordIndex = 0;
    // The word whose detail the steps show; a failed change goes back to it.
    int m_shownWordIndex = 0;
    int m_currentStepIndex = 0;
    std::optional<WordDetailBean> m_currentDetail;
    bool m_hideWordName = false;
    bool m_pageAnimating = false;
    bool m_stepChanging = false;
    bool m_autoNext = true;
    int m_stepBarKey = 0;
    // Only the word requested last may show.
    quint64 m_wordGeneration = 0;
    // Only the latest step change's lock releases the flag.
    quint64 m_lockGeneration = 0;
    core::EventSubscription m_keyboardSubscription;
    QMetaObject::Connection m_stepDoneWatch;
};

} // namespace wordstudy
