#pragma once

// The exercise engine shared by the four sentence exercises: it turns a chapter's sentences
// into sentence and word entities, keeps the current sentence, plays its stretch of the
// chapter audio, repeats it and moves on as the practice settings say, carries the speed,
// reacts to the quick keys and asks its listeners (the page) to turn.
//
// Every change of the current sentence starts a new generation: a repeat or an automatic
// turn that was waiting for an older generation does nothing when its wait ends.

#include "BookPracticeSettingsController.h"
#include "PracticePlayer.h"
#include "WordEntities.h"
#include "common/keyboard/CustomKeyboardController.h"
#include "common/keyboard/CustomKeyboardManager.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"
#include "core/base/Observable.h"
#include "core/utils/EventBusHelper.h"
#include "page/read/book/exercise_page/PlaySpeed.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace media {
class TimerSource;
}

namespace reader {

enum class WordHelperActions { toNextSentence, toPreSentence };
// Whether a card shows or masks its Chinese line.
enum class EnglishShowStatus { show, hideCn };

struct SentenceEntity {
    std::int64_t startMillisecond = 0;
    QString sentenceEn;
    QString sentenceCn;
    int playTimes = 1;
    QList<WordEntityBase *> words;
};

class BaseWordHelper : public QObject {
    Q_OBJECT
public:
    using Duration = std::chrono::milliseconds;
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using Listener = std::function<void(WordHelperActions action, int index)>;

    static constexpr Duration kWatchInterval{50};
    static constexpr Duration kLastSentenceLead{200};
    static constexpr Duration kTurnDelay{2000};

    explicit BaseWordHelper(QObject *parent = nullptr);
    ~BaseWordHelper() override;

    // The class name the settings key is made of ("OfflineDictationHelper" ...).
    virtual QString engineName() const = 0;

    // Builds the entities and starts at `startIndex` (clamped into the list): the start
    // sentence plays.
    virtual void initHelper(const CatalogueDetailData &chapter, int startIndex);

    const QList<SentenceEntity> &sentenceList() const { return m_sentences; }
    int sentenceCount() const { return int(m_sentences.size()); }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    SentenceEntity *currentSentence();
    bool isFirstSentence() const { return m_currentIndex == 0; }
    bool isLastSentence() const { return m_currentIndex + 1 == sentenceCount(); }
    quint64 generation() const { return m_generation; }

    core::Future<void> playVoice(bool isAutoLoop = false);
    // Stops when playing; else plays from the sentence start (no or zero position) or resumes.
    core::Future<void> playOrPause(std::optional<Duration> position);
    // The play/pause of the page's bar and toolbars: resumes only inside the current stretch.
    core::Future<void> pagePlayOrPause();
    core::Future<void> stopPlay();
    core::Future<void> seekBack(int seconds);
    PlaySpeed playSpeed() const { return m_playSpeed; }
    void setPlaySpeed(PlaySpeed speed);

    void toNextSentence();
    void toPreSentence();
    void notifyListeners(WordHelperActions action);
    int addListener(Listener listener);
    void removeListener(int id);
    int listenerCount() const { return int(m_listeners.size()); }

    // Releases everything the engine holds; the engine is not used afterwards.
    virtual void clean();

    BookPracticeSettingsController *settingsController() const;
    int settingIntervalTime() const;
    int settingLoopTimes() const;
    bool enableAutoPlayNext() const;
    core::Observable<bool> &showImages() const;
    bool isDarkMode() const;

    bool isPunctuation(const QString &trimmed) const;
    static const QStringList &punctuation();

    core::Observable<bool> useSystemKeyboard{false};
    core::Observable<bool> isPlaying{false};
    core::Observable<bool> darkMode{false};
    core::Observable<QList<WordEntityBase *>> wordsList;
    int actionCount = 0;
    bool isInitialized = false;
    QString settingsKey = BookPracticeSettingsController::kDefaultSettingsKey;
    interaction::CustomKeyboardController keyboardController;

    Duration currentStart() const { return m_currentStart; }
    // The end of the current stretch: the next sentence's start, or for the last sentence the
    // media duration as the player knows it now (0 while unknown).
    Duration nextStart() const;
    PracticePlayer *player() const { return m_player; }

    void _quickKeyListener(interaction::BlueToothKeyboardQuickAction action);

    static void setTimerSourceForTesting(media::TimerSource *timers);

signals:
    void sentencesChanged();
    void currentIndexChanged(int index);
    // A celebration burst is due.
    void confetti();

protected:
    // The word entity of one item; `punctuation` when its trimmed text is a mark.
    virtual WordEntityBase *makeEntity(const TextList &item, bool punctuation) = 0;
    // Whether the current sentence is complete for the automatic turn.
    virtual bool canToNext() const = 0;
    virtual void onCurrentIndexChanged() {}
    // Called each time sentence audio starts (from the start or resumed).
    virtual void playVoiceCalled() {}
    // The wait before an automatic turn.
    virtual Duration autoNextDelay() const { return kTurnDelay; }

    void autoToNextSentence();
    // After the last blank is answered with the audio stopped: turn 2 s later unless the
    // sentence changed or the learner stepped forward meanwhile. `countsStep` sends the turn
    // through toNextSentence (a step), otherwise straight to the listeners.
    void turnLaterIfUnchanged(bool countsStep);
    media::TimerSource &timers() const;
    void after(Duration delay, std::function<void()> fire);

private:
    void selectIndex(int index, bool play);
    void startWatch();
    void watchTick();
    void onSentenceEnded();

    QList<SentenceEntity> m_sentences;
    QList<std::pair<int, Listener>> m_listeners;
    int m_nextListenerId = 1;
    int m_currentIndex = 0;
    PlaySpeed m_playSpeed = PlaySpeed::sp_1;
    Duration m_currentStart{0};
    Duration m_nextStart{0};
    quint64 m_generation = 0;
    bool m_sawPlayerPlaying = false;
    bool m_cleaned = false;
    bool m_quickKeysAdded = false;
    QPointer<PracticePlayer> m_player;
    // Parent of the engine's pending timers; deleting it drops them all.
    QPointer<QObject> m_timerContext;
    core::EventSubscription m_keyboardSwitch;
};

} // namespace reader
