// The exercise engine and its page controller: playback, repeats and automatic turns on a
// manual clock over a stand-in chapter player, quick keys, judging typed and chosen words.

#include "PracticeTestSupport.h"

#include "common/keyboard/CustomKeyboardManager.h"
#include "page/read/book/exercise_page/ExercisePageController.h"
#include "page/read/book/exercise_page/helpers/SelectedWordsToSpaceHelper.h"
#include "page/read/book/exercise_page/helpers/TypingWordsHelper.h"

#include <QTest>

using namespace practicetest;
using namespace reader;

namespace {

// Sentences at 0, 2 s and 5 s of 9 s media.
const std::vector<qint64> kStarts{0, 2000, 5000};

// Handle to an opened page. The controller belongs to the registry, so resetting the registry ends
// its life and the QPointer turns null. Neither accessor checks for that, so they may be used only
// while the page is open.
struct Page {
    QPointer<ExercisePageController> controller;
    BaseWordHelper *helper() const { return controller->helper(); }
    // The cast is unchecked, so H has to match the type given to openPage:
    // KeyboardInputWordsHelper for inputWordsToSpace, WordsOnlineDictationHelper for
    // onlineDictation, SelectedWordsToSpaceHelper for wordToSpace.
    template <typename H>
    H *as() const { return static_cast<H *>(controller->helper()); }
};

// Opens an exercise without any widget. The page view is replaced by a connection that answers
// each pageRequested with onPageChanged in the same call, so a turn has no animation to wait for.
// The controller is also the connection's context, so the link goes away with it.
Page openPage(ExercisePageType type, int start, const model::catalogue_detail_data::CatalogueDetailData &data)
{
    auto *controller =
        core::ControllerRegistry::instance().put(new ExercisePageController(data, type, start));
    // The pager settles at once on the asked page.
    QObject::connect(controller, &ExercisePageController::pageRequested, controller,
                     [controller](int page) { controller->onPageChanged(page); });
    return {controller};
}

// Sets the stored options of one exercise, found by key prefix plus helper name. It is called
// before openPage, so that the first play already follows them. A repeat of -1 means without
// limit; an interval of 0 means no gap between repeats but still 2 s before a turn.
void storeSettings(const QString &engine, int repeat, bool autoNext, int interval)
{
    auto *settings = BookPracticeSettingsController::of(BookPracticeSettingsController::kKeyPrefix + engine);
    settings->repeatTimes = repeat;
    settings->autoPlayNext = autoNext;
    settings->intervalSeconds = interval;
}

} // namespace

class PracticeEngineTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // each time with a new fixture.
    void repeatsAndAutomaticTurns_data();
    void repeatsAndAutomaticTurns();
    void typingTurnsOnlyWhenEveryBlankIsRight_data();
    void typingTurnsOnlyWhenEveryBlankIsRight();
    void lastSentenceEndsBeforeTheMedia();
    void lastSentenceWithUnknownDurationPlaysToTheEnd();
    void seekBack_data();
    void seekBack();
    void playResumesInsideTheStretchElseRestarts();
    void quickKeysAtTheEnds();
    void nextDuringTheWaitTurnsOnce();
    void previousDuringTheWaitCancelsTheTurn();
    void startIndexIsClampedAndEntitiesFollowTheEngine();
    void judgingTypedWords_data();
    void judgingTypedWords();
    void focusFollowsTheJudgedBlankByIdentity();
    void confettiOnlyForAnsweredBlanks();
    void chooseWordsPoolAndJudging();
    void chooseWordsColoursAfterWrongTries_data();
    void chooseWordsColoursAfterWrongTries();
    void closingReleasesTheEngine();
};

// The rows come in pairs around the moment a turn is due, one run ending before it and one after.
// The distance leaves room for the engine's 50 ms watch tick, which notices a sentence's end
// slightly late. The index counts from 0, so 1 means the page has turned once.
void PracticeEngineTest::repeatsAndAutomaticTurns_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("runMs");
    QTest::addColumn<int>("firstPlays");
    QTest::addColumn<int>("index");
    // Sentence 1 lasts 2 s. One play, then the turn after the interval (2 s when 0).
    QTest::newRow("once, auto, 5 s") << 1 << true << 5 << 6500 << 1 << 0;
    // The play ends at 2 s and the turn is due at 7 s: a run of 6.5 s stops short of it, one of
    // 7.6 s goes past.
    QTest::newRow("once, auto, 5 s, after") << 1 << true << 5 << 7600 << 1 << 1;
    // The sentence ends at 2 s and the shortest wait of 2 s puts the turn at 4 s, inside the 4.6 s
    // run.
    QTest::newRow("once, auto, 0 s") << 1 << true << 0 << 4600 << 1 << 1;
    QTest::newRow("once, no auto") << 1 << false << 5 << 12000 << 1 << 0;
    // Three plays 5 s apart, then the turn 5 s after the third.
    QTest::newRow("three, auto, 5 s") << 3 << true << 5 << 20500 << 3 << 0;
    // The plays start at 0, 7 and 14 s, the last ends at 16 s, and the turn is due at 21 s,
    // between the two runs of 20.5 and 21.6 s.
    QTest::newRow("three, auto, 5 s, after") << 3 << true << 5 << 21600 << 3 << 1;
    // All three plays are long over after 15 s, and without the automatic turn the page stays.
    QTest::newRow("three, no auto, 0 s") << 3 << false << 0 << 15000 << 3 << 0;
    // Without limit: plays follow each other and never turn.
    QTest::newRow("unlimited, auto, 0 s") << -1 << true << 0 << 10200 << 6 << 0;
    // With the gap, plays start at 0, 7 and 14 s, so 16 s holds three. Without it, in the row
    // above, they start every 2 s from 0 to 10 s, so 10.2 s holds six.
    QTest::newRow("unlimited, auto, 5 s") << -1 << true << 5 << 16000 << 3 << 0;
}

void PracticeEngineTest::repeatsAndAutomaticTurns()
{
    QFETCH(int, repeat);
    QFETCH(bool, autoNext);
    QFETCH(int, interval);
    QFETCH(int, runMs);
    QFETCH(int, firstPlays);
    QFETCH(int, index);
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), repeat, autoNext, interval);
    Page page = openPage(ExercisePageType::offlineDictation, 0, chapter(kStarts));
    f.run(Duration(runMs));
    // Each play of sentence 1 begins with a seek to its start, so counting these seeks counts the
    // plays. The test calls no play itself: opening the page starts the first one.
    QCOMPARE(f.player->count(QStringLiteral("seek:0")), firstPlays);
    QCOMPARE(page.helper()->currentIndex(), index);
    // A turn must also start the new sentence, not just move the index.
    if (index == 1)
        QVERIFY(f.player->calls.contains(QStringLiteral("seek:2000")));
}

void PracticeEngineTest::typingTurnsOnlyWhenEveryBlankIsRight_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("withBlank");
    QTest::addColumn<int>("index");
    QTest::newRow("blank unanswered: stops") << false << true << 0;
    QTest::newRow("blank right: turns") << true << true << 1;
    QTest::newRow("no blank counts as complete") << false << false << 1;
}

// The sentence ends at 2 s and the interval is 2 s, so a turn would come at 4 s; the run of 4.6 s
// is past that. Whether it comes depends only on the blanks, because the automatic turn is on in
// each row.
void PracticeEngineTest::typingTurnsOnlyWhenEveryBlankIsRight()
{
    QFETCH(bool, answered);
    QFETCH(bool, withBlank);
    QFETCH(int, index);
    EngineFixture f;
    storeSettings(QStringLiteral("KeyboardInputWordsHelper"), 1, true, 2);
    const Json words = Json::array({word("Hi", withBlank ? 1 : 0), word(",")});
    Page page = openPage(ExercisePageType::inputWordsToSpace, 0, chapter(kStarts, {words, words, words}));
    auto *helper = page.as<KeyboardInputWordsHelper>();
    // Typing and judging are separate steps: setText alone gives the blank no result. "hi" is
    // right for "Hi" because letter case does not count.
    if (answered) {
        helper->entityAt(0)->textEditingController()->setText(QStringLiteral("hi"));
        helper->entityAt(0)->judgeInputWords();
    }
    f.run(4600ms);
    QCOMPARE(helper->currentIndex(), index);
    // After a turn, sentence 2 has been playing for about half a second; without one, the sound
    // has been off since the first sentence ended.
    QCOMPARE(helper->isPlaying(), index == 1);
}

// The last sentence has no following start to end at, so its end comes from the media's length: 9
// s less 200 ms is 8.8 s. It starts at 5 s, so it still plays after 3.7 s (8.7 s) and is over
// after 3.9 s (8.9 s).
void PracticeEngineTest::lastSentenceEndsBeforeTheMedia()
{
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), 1, true, 2);
    Page page = openPage(ExercisePageType::offlineDictation, 2, chapter(kStarts));
    f.run(3700ms);
    QVERIFY(page.helper()->isPlaying());
    f.run(200ms);
    // 200 ms before the 9 s end, within one 50 ms tick; no turn past the last sentence.
    QVERIFY(!page.helper()->isPlaying());
    // The position stands still just past 8.8 s, which shows that the engine stopped the player
    // before the media ran out.
    QVERIFY(f.player->pos >= 8800ms && f.player->pos <= 8850ms);
    f.run(5000ms);
    QCOMPARE(page.helper()->currentIndex(), 2);
    // The single seek shows that the last sentence was not started again during the further 5 s.
    QCOMPARE(f.player->count(QStringLiteral("seek:5000")), 1);
}

void PracticeEngineTest::lastSentenceWithUnknownDurationPlaysToTheEnd()
{
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), 1, true, 2);
    Page page = openPage(ExercisePageType::offlineDictation, 2, chapter(kStarts));
    // A length of 0 stands for unknown. Taken as a number it would put the end before the
    // sentence's start and stop the sound at once; the check 3 s later shows that it plays on.
    f.player->media = 0ms;
    f.run(3000ms);
    QVERIFY(page.helper()->isPlaying());
    // The media ends by itself: the stretch is over.
    f.player->setState(media::MediaPlayerState::stopped);
    // Two watch ticks, enough for the engine to notice that the player has stopped by itself.
    f.run(100ms);
    QVERIFY(!page.helper()->isPlaying());
    QCOMPARE(f.player->count(QStringLiteral("seek:5000")), 1);
}

// The step back is taken from the position cut down to whole seconds, and the result is never
// earlier than the start of the current sentence.
void PracticeEngineTest::seekBack_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("positionMs");
    QTest::addColumn<QString>("seek");
    // Sentence 3 starts at 5 s: whole seconds minus 2.
    QTest::newRow("inside") << 2 << 8300 << QStringLiteral("seek:6000");
    // 7999 ms counts as 7 s, less 2 is 5 s, the sentence's own start. Without the cut to whole
    // seconds it would be 5999 ms.
    QTest::newRow("exactly at the start") << 2 << 7999 << QStringLiteral("seek:5000");
    // 6 s less 2 is 4 s, which belongs to the sentence before, so the start at 5 s is used.
    QTest::newRow("before the start restarts") << 2 << 6500 << QStringLiteral("seek:5000");
    // 1 s less 2 would be negative; the start of the first sentence, 0, is the limit here.
    QTest::newRow("first sentence") << 0 << 1500 << QStringLiteral("seek:0");
}

void PracticeEngineTest::seekBack()
{
    QFETCH(int, start);
    QFETCH(int, positionMs);
    QFETCH(QString, seek);
    EngineFixture f;
    Page page = openPage(ExercisePageType::offlineDictation, start, chapter(kStarts));
    settle();
    // Stopping first shows that seekBack also starts the sound again. The position is then written
    // straight into the player, and the list cleared, so that only the calls made by seekBack
    // remain.
    page.helper()->stopPlay();
    f.player->pos = Duration(positionMs);
    f.player->calls.clear();
    page.helper()->seekBack(2);
    settle();
    // The whole list is compared, so the order counts too: seek first, then play, or a moment of
    // the old position would be heard.
    QCOMPARE(f.player->calls, QStringList({seek, QStringLiteral("play")}));
    QVERIFY(page.helper()->isPlaying());
}

// pagePlayOrPause decides by the position: inside the current sentence it only plays on, outside
// it seeks to the sentence's start first. The automatic turn is off, so no waiting turn can add
// calls to the list.
void PracticeEngineTest::playResumesInsideTheStretchElseRestarts()
{
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), 1, false, 2);
    Page page = openPage(ExercisePageType::offlineDictation, 0, chapter(kStarts));
    f.run(1000ms);
    // Pause in the middle, then play: continues where it stands.
    page.helper()->pagePlayOrPause();
    settle();
    QVERIFY(!page.helper()->isPlaying());
    f.player->calls.clear();
    page.helper()->pagePlayOrPause();
    settle();
    // No seek in the list: the sentence goes on from about 1 s.
    QCOMPARE(f.player->calls, QStringList({QStringLiteral("play")}));
    // Ended at the next sentence's start: play starts the sentence again.
    f.run(1500ms);
    // 1 s before the pause and 1.5 s after it are more than the sentence's 2 s, so it has ended
    // and the position is no longer inside it.
    QVERIFY(!page.helper()->isPlaying());
    f.player->calls.clear();
    page.helper()->pagePlayOrPause();
    settle();
    QCOMPARE(f.player->calls, QStringList({QStringLiteral("seek:0"), QStringLiteral("play")}));
}

// Ctrl_K goes to the previous sentence, Ctrl_L to the next and Ctrl_J back within the current one.
// At the first and last sentence a further step leaves the index as it is.
void PracticeEngineTest::quickKeysAtTheEnds()
{
    EngineFixture f;
    Page page = openPage(ExercisePageType::offlineDictation, 0, chapter(kStarts));
    settle();
    auto &keys = interaction::CustomKeyboardManager::instance();
    // Hands the key straight to the engine's listener, and settles so that the next press meets a
    // finished turn.
    auto press = [&](interaction::BlueToothKeyboardQuickAction action) {
        page.helper()->_quickKeyListener(action);
        settle();
    };
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_K);
    QCOMPARE(page.helper()->currentIndex(), 0);
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_L);
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_L);
    QCOMPARE(page.helper()->currentIndex(), 2);
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_L);
    QCOMPARE(page.helper()->currentIndex(), 2);
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_K);
    QCOMPARE(page.helper()->currentIndex(), 1);
    f.player->calls.clear();
    page.helper()->stopPlay();
    f.player->pos = 3500ms;
    press(interaction::BlueToothKeyboardQuickAction::Ctrl_J);
    // The list was cleared before stopPlay(), so its first entry comes from there and is skipped.
    // From 3.5 s, two seconds back would be 1 s, before sentence 2, hence the seek to 2000.
    QCOMPARE(f.player->calls.mid(1), QStringList({QStringLiteral("seek:2000"), QStringLiteral("play")}));
    // The engine is one of the manager's listeners while it lives.
    QVERIFY(keys.listenerCount() >= 1);
}

// A turn by hand must drop the automatic one that is already waiting, or the page would move
// twice.
void PracticeEngineTest::nextDuringTheWaitTurnsOnce()
{
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), 1, true, 0);
    Page page = openPage(ExercisePageType::offlineDictation, 0, chapter({0, 2000, 5000, 7000}));
    f.run(2500ms); // ended, the automatic turn waits 2 s
    page.helper()->toNextSentence();
    settle();
    QCOMPARE(page.helper()->currentIndex(), 1);
    // The old turn was due at 4 s and the clock now stands at 4.3 s. Sentence 2, begun at 2.5 s,
    // lasts 3 s and is still playing, so only the old turn could have moved the index to 2.
    f.run(1800ms); // the old turn's time passes
    QCOMPARE(page.helper()->currentIndex(), 1);
}

void PracticeEngineTest::previousDuringTheWaitCancelsTheTurn()
{
    EngineFixture f;
    storeSettings(QStringLiteral("OfflineDictationHelper"), 1, true, 0);
    Page page = openPage(ExercisePageType::offlineDictation, 1, chapter({0, 2000, 5000, 7000}));
    f.run(3500ms); // sentence 2 ended at 5 s, the turn waits
    page.helper()->toPreSentence();
    settle();
    QCOMPARE(page.helper()->currentIndex(), 0);
    f.run(1200ms); // the waiting turn would have come now
    QCOMPARE(page.helper()->currentIndex(), 0);
}

// A start of -1 becomes 0, and 7 becomes 2, the last of three sentences. The same words then give
// different blanks by exercise: whole-sentence dictation looks at the text and ignores inputType,
// the other two look at inputType, where the 2 of "world" does not count.
void PracticeEngineTest::startIndexIsClampedAndEntitiesFollowTheEngine()
{
    EngineFixture f;
    const Json words = Json::array({word("Hello,", 1), word(","), word("   "), word("world", 2), word("!")});
    const auto data = chapter(kStarts, {words, words, words});
    Page negative = openPage(ExercisePageType::onlineDictation, -1, data);
    QCOMPARE(negative.controller->initialPage(), 0);
    QCOMPARE(negative.helper()->currentIndex(), 0);
    QCOMPARE(negative.helper()->settingsKey, QStringLiteral("practice_settings_WordsOnlineDictationHelper"));
    // Whole-sentence dictation: every non-mark a blank ("Hello," and the blank-only item too).
    QList<bool> blanks;
    for (auto *entity : negative.helper()->wordsList())
        blanks << entity->isSpace;
    QCOMPARE(blanks, QList<bool>({true, false, true, true, false}));
    // Ends the life of the first page before the next is put in the registry; its handle must not
    // be used from here on.
    core::ControllerRegistry::instance().reset();

    // Marked words and choose-words: only inputType 1.
    for (auto type : {ExercisePageType::inputWordsToSpace, ExercisePageType::wordToSpace}) {
        Page page = openPage(type, 7, data);
        QCOMPARE(page.helper()->currentIndex(), 2);
        blanks.clear();
        for (auto *entity : page.helper()->wordsList())
            blanks << entity->isSpace;
        QCOMPARE(blanks, QList<bool>({true, false, false, false, false}));
        core::ControllerRegistry::instance().reset();
    }
}

// Typed text is compared after both sides are brought to one form. Status 1 goes with a right
// answer, 2 with a wrong one, and 0 means not judged.
void PracticeEngineTest::judgingTypedWords_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("sound");
    const QString ok = ExerciseSounds::kSuccess;
    const QString bad = ExerciseSounds::kFailure;
    QTest::newRow("same") << "apple" << "apple" << true << 1 << ok;
    QTest::newRow("letter case") << "London" << "lONDON" << true << 1 << ok;
    // Spaces are dropped on both sides, inside the answer as well as around the typed text, so
    // both become "icecream".
    QTest::newRow("spaces") << "ice cream" << " icecream " << true << 1 << ok;
    QTest::newRow("full-width marks") << "don't," << "don’t，" << true << 1 << ok;
    // The double dash typed with a Chinese keyboard counts as one hyphen.
    QTest::newRow("long dash") << "well-known" << "well——known" << true << 1 << ok;
    QTest::newRow("wrong") << "apple" << "aple" << false << 2 << bad;
    // An empty box is not a wrong answer: judging returns false but leaves the status at 0 and
    // plays no sound.
    QTest::newRow("empty") << "apple" << "" << false << 0 << QString();
}

void PracticeEngineTest::judgingTypedWords()
{
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    QFETCH(int, status);
    QFETCH(QString, sound);
    EngineFixture f;
    TextList item;
    item.words = answer;
    WordsOnlineDictationEntity entity(item, true);
    entity.textEditingController()->setText(typed);
    // This one call does the judging; the status and the sound checked below are its side effects.
    QCOMPARE(entity.judgeInputWords(), right);
    QCOMPARE(int(entity.status()), status);
    QCOMPARE(f.sounds, sound.isEmpty() ? QStringList() : QStringList({sound}));

    // An absent answer never equals, not even an empty text.
    WordsOnlineDictationEntity absent(TextList{}, true);
    QVERIFY(!absent.isEqualWords());
}

// The sentence holds "the" twice, so a search by text would find the wrong blank. Blanks are told
// apart by the address of their word instead.
void PracticeEngineTest::focusFollowsTheJudgedBlankByIdentity()
{
    EngineFixture f;
    storeSettings(QStringLiteral("WordsOnlineDictationHelper"), 1, false, 2);
    const Json words = Json::array({word("the"), word("cat"), word("the"), word("dog"), word(".")});
    Page page = openPage(ExercisePageType::onlineDictation, 0, chapter(kStarts, {words, words, words}));
    auto *helper = page.as<WordsOnlineDictationHelper>();
    settle();
    // Audio start: the first empty blank has the focus.
    QCOMPARE(helper->focusTarget(), helper->entityAt(0));
    // The second "the" is typed first: the focus goes to the blank after it, not after the first.
    helper->entityAt(2)->textEditingController()->setText(QStringLiteral("the"));
    // The pointer must be to the word stored in the entity itself, not to a copy. It names the
    // blank at index 2, so focus moves to "dog" at 3; found by text it would be the first "the",
    // and focus would go to "cat" at 1.
    helper->toNextSpace(&helper->entityAt(2)->word);
    QCOMPARE(helper->entityAt(2)->status(), WordsOnlineDictationStatus::right);
    QCOMPARE(helper->entityAt(0)->status(), WordsOnlineDictationStatus::normal);
    QCOMPARE(helper->focusTarget(), helper->entityAt(3));
    // With every box filled, starting the audio focuses the sentence's first entity.
    for (int i : {0, 1, 3})
        helper->entityAt(i)->textEditingController()->setText(QStringLiteral("x"));
    // Stopping and playing again makes a new audio start, which is when the focus is chosen
    // afresh.
    helper->stopPlay();
    helper->playVoice();
    settle();
    QCOMPARE(helper->focusTarget(), helper->entityAt(0));
    // -1 means that no empty blank is left, which is why the focus fell back to the first entity.
    // The "x" texts are wrong answers, but only emptiness matters here.
    QCOMPARE(helper->findNearestSpaceIndex(), -1);
}

// Sentence 1 has no blank, sentence 2 has two. A sentence without blanks is complete enough for an
// automatic turn, but there is nothing in it to celebrate.
void PracticeEngineTest::confettiOnlyForAnsweredBlanks()
{
    EngineFixture f;
    storeSettings(QStringLiteral("KeyboardInputWordsHelper"), 1, false, 2);
    const Json marks = Json::array({word("Oh", 0), word("!")});
    const Json blanks = Json::array({word("Oh", 1), word("no", 1), word("!")});
    Page page = openPage(ExercisePageType::inputWordsToSpace, 0, chapter(kStarts, {marks, blanks, blanks}));
    auto *helper = page.as<KeyboardInputWordsHelper>();
    int bursts = 0;
    connect(helper, &BaseWordHelper::confetti, helper, [&bursts]() { ++bursts; });
    settle();
    helper->playConfettiIfNeeded();
    QCOMPARE(bursts, 0);
    // Marked words: nothing to focus when every blank has text.
    QCOMPARE(helper->focusTarget(), nullptr);

    // Sentence 2 lasts 3 s, so the run of 3.1 s takes it past its end. The sound must be off
    // before the answers are given for the turn at the end of this test.
    helper->setCurrentIndex(1);
    f.run(3100ms); // the audio ends (no auto turn)
    // The blanks are answered out of order, the second one first, so reaching the last blank is
    // not enough for the burst.
    helper->entityAt(1)->textEditingController()->setText(QStringLiteral("No"));
    helper->toNextSpace(&helper->entityAt(1)->word);
    QCOMPARE(bursts, 0); // "Oh" is still empty
    helper->entityAt(0)->textEditingController()->setText(QStringLiteral("oh"));
    helper->toNextSpace(&helper->entityAt(0)->word);
    QCOMPARE(helper->focusTarget(), helper->entityAt(1)); // the next blank, though already right
    // Confirming the last blank again, with both now right, must leave the count at exactly one.
    helper->toNextSpace(&helper->entityAt(1)->word);
    QCOMPARE(bursts, 1);
    // Audio stopped: the page turns 2 s later.
    f.run(1900ms);
    QCOMPARE(helper->currentIndex(), 1);
    // The automatic turn is switched off in the settings, so this turn comes from the completed
    // sentence: not yet after 1.9 s, done after 2.1 s.
    f.run(200ms);
    QCOMPARE(helper->currentIndex(), 2);
}

// Follows the pool of tiles and the active blank through one sentence, then through leaving it and
// coming back. Tiles that were used stay used, because the entities keep their results while the
// page is open.
void PracticeEngineTest::chooseWordsPoolAndJudging()
{
    EngineFixture f;
    storeSettings(QStringLiteral("SelectedWordsToSpaceHelper"), 1, false, 2);
    // The seed is static and shared by all helpers, so it is set before the page is opened and
    // taken back at the end of the test.
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(3);
    // The comma has inputType 1 like the real blanks but gives no tile, since it is a mark. "I"
    // and "end" are not blanks, which leaves four tiles.
    const Json words = Json::array(
        {word("I", 0), word("see", 1), word("the", 1), word("sea", 1), word("the", 1), word(",", 1), word("end", 0)});
    const Json none = Json::array({word("Nothing", 0), word(".")});
    Page page = openPage(ExercisePageType::wordToSpace, 0, chapter(kStarts, {words, none, words}));
    auto *helper = page.as<SelectedWordsToSpaceHelper>();
    settle();
    // The pool: the blanks' own words without marks, as many "the" tiles as blanks.
    QStringList pool;
    for (auto *tile : helper->shuffledWords())
        pool << tile->answer();
    // Sorted because the tiles come in shuffled order; only the contents matter.
    pool.sort();
    QCOMPARE(pool, QStringList({"sea", "see", "the", "the"}));
    auto *see = static_cast<SelectSpaceWordsEntity *>(helper->wordsList()[1]);
    QCOMPARE(helper->activeBlank(), see);

    // Finds the tile with the given text after passing over "skip" equal ones. The text is tested
    // first, so only matching tiles lower the count: with skip 1 the first "the" is passed and the
    // second returned. The result is null when there is no such tile.
    auto tileOf = [&](const QString &text, int skip = 0) {
        for (auto *tile : helper->shuffledWords())
            if (tile->answer() == text && skip-- == 0)
                return tile;
        return static_cast<SelectSpaceWordsEntity *>(nullptr);
    };
    // A wrong tile: red in the blank, the blank stays active, the tile stays marked.
    auto *sea = tileOf(QStringLiteral("sea"));
    helper->tapTile(sea);
    QCOMPARE(see->spaceResult(), SpaceResult::wrong);
    QCOMPARE(see->wrongCount(), 1);
    QCOMPARE(helper->activeBlank(), see);
    QCOMPARE(sea->shuffledStatus(), ShuffledWordsStatus::select);
    QCOMPARE(helper->shuffledWords().size(), 4);
    // The right tile leaves the pool; the next blank to the right becomes active.
    helper->tapTile(tileOf(QStringLiteral("see")));
    QCOMPARE(see->spaceResult(), SpaceResult::right);
    // The right answer also clears the mark that the wrong tile had kept.
    QCOMPARE(sea->shuffledStatus(), ShuffledWordsStatus::normal);
    QCOMPARE(helper->shuffledWords().size(), 3);
    QCOMPARE(helper->activeBlank(), helper->wordsList()[2]);
    // Either "the" tile answers a "the" blank; the tapped one goes.
    auto *secondThe = tileOf(QStringLiteral("the"), 1);
    // The active blank is the first "the" and the tile is the second one in the pool. The text
    // decides whether it is right, but the tile removed is the very one tapped, so the pool never
    // loses a different tile from the one touched.
    helper->tapTile(secondThe);
    QVERIFY(!helper->shuffledWords().contains(secondThe));
    QCOMPARE(f.sounds.last(), ExerciseSounds::kSuccess);

    // A sentence without blanks: empty pool, nothing active.
    helper->setCurrentIndex(1);
    QVERIFY(helper->shuffledWords().isEmpty());
    QCOMPARE(helper->activeBlank(), nullptr);
    // Back to the first: the pool holds only what is not yet right, the first blank is active.
    helper->setCurrentIndex(0);
    pool.clear();
    for (auto *tile : helper->shuffledWords())
        pool << tile->answer();
    pool.sort();
    QCOMPARE(pool, QStringList({"sea", "the"}));
    // The first blank becomes active again on return even though "see" was already answered right.
    QCOMPARE(helper->activeBlank(), see);
    SelectedWordsToSpaceHelper::setShuffleSeedForTesting(std::nullopt);
}

// The colour of a right answer shows how hard it was to find: it is the same after no or two wrong
// tries and changes at three.
void PracticeEngineTest::chooseWordsColoursAfterWrongTries_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("none") << 0 << QColor(0x8C, 0xC3, 0xF7);
    QTest::newRow("two") << 2 << QColor(0x8C, 0xC3, 0xF7);
    QTest::newRow("three") << 3 << QColor(0xF9, 0x84, 0x3A);
}

// Works on a single entity without a page. Unlike typed answers, chosen words are compared
// exactly, so "Cat" is a wrong try for "cat".
void PracticeEngineTest::chooseWordsColoursAfterWrongTries()
{
    QFETCH(int, wrong);
    QFETCH(QColor, colour);
    EngineFixture f;
    TextList answer;
    answer.words = QStringLiteral("cat");
    TextList other;
    other.words = QStringLiteral("Cat");
    SelectSpaceWordsEntity blank(answer, true);
    for (int i = 0; i < wrong; ++i)
        blank.setSelectedWords(&other); // case counts
    blank.setSelectedWords(&answer);
    // The right choice neither adds to the count of wrong tries nor clears it, which the colour
    // below relies on.
    QCOMPARE(blank.wrongCount(), wrong);
    QCOMPARE(blank.spaceResult(), SpaceResult::right);
    QCOMPARE(SpaceResultExtension::getColor(blank.spaceResult(), blank.wrongCount(), false), colour);
}

void PracticeEngineTest::closingReleasesTheEngine()
{
    EngineFixture f;
    auto &keys = interaction::CustomKeyboardManager::instance();
    // The keyboard manager is one shared instance, so the test compares with the count found at
    // the start instead of a fixed number.
    const int before = keys.listenerCount();
    Page page = openPage(ExercisePageType::onlineDictation, 0, chapter(kStarts));
    settle();
    QCOMPARE(keys.listenerCount(), before + 1);
    QPointer<BaseWordHelper> helper = page.helper();
    // Resetting the registry stands for closing the page: the engine has to leave the keyboard
    // manager and stop the sound on its own, with no stopPlay() from the test.
    core::ControllerRegistry::instance().reset();
    settle();
    QCOMPARE(keys.listenerCount(), before);
    // Either outcome is fine, a player that is gone or one that is not playing; the null test
    // comes first so that a player already deleted is not touched.
    QCOMPARE(f.player.isNull() || f.player->playerState != media::MediaPlayerState::playing, true);
    QCOMPARE(f.timers.pending() <= 1, true); // at most the dropped watch tick is left
}

QTEST_MAIN(PracticeEngineTest)
#include "tst_practice_engine.moc"
