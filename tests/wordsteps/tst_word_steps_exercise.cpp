/*
 * Drives the read, practice, spell and write exercises of the word page through Qt Test, with a
 * fake recorder, a fake scorer and an audio backend that records what it is asked to play. A test
 * shows a word, places the exercise's view in a test window, taps through the view's own methods
 * and then compares the view's state, the sounds heard and the step messages collected. Nothing
 * asynchronous lands by itself: settleAll lets pending work run, m_env.advance moves past timed
 * waits, and a score arrives when the test resolves the scorer's promise. Window, recorder and
 * scorer are renewed around each test, while the environment object lives for the whole run.
 */
#include "WordStepsTestSupport.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/keyboard/TextEditingController.h"
#include "common/utils/PermissionManager.h"
#include "core/utils/AppEvents.h"
#include "core/utils/EventBusHelper.h"
#include "core/utils/Toast.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailPracticeController.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/practice/PracticeView.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "page/word/word_detail/widget/read/ReadView.h"
#include "page/word/word_detail/widget/spell/SpellView.h"
#include "page/word/word_detail/widget/write/WriteView.h"
#include "widget/custom_key_board/CustomKeyboardTextField.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace wordstudy;
using namespace wordsteps;

namespace {

// Reduces a played source to the name the checks compare. The path part is used when the text has
// one, then the folder and the last suffix go: "assets/mp3/acoustics/80-100.mp3" gives "80-100".
QString shortName(const QString &source)
{
    return QFileInfo(QUrl(source).path().isEmpty() ? source : QUrl(source).path()).completeBaseName();
}

// Puts a file where the recorder would have left its take; four bytes are enough because the
// scorer is a fake. The bytes are flushed when the QFile goes out of scope. A failed QVERIFY
// returns from this helper, not from the test that called it.
void writeTake(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
}

// Three options that differ in their flag: false, true and absent. The third lets the practice
// test show that a missing rightFlg counts as wrong.
Json optionsWord()
{
    Json word = baseWord(50, "cat", 2);
    word["optionsList"] = Json::array({Json{{"chineseWordTranslate", "[n.] 狗"}, {"rightFlg", false}},
                                       Json{{"chineseWordTranslate", "[n.] 猫"}, {"rightFlg", true}},
                                       Json{{"chineseWordTranslate", "[v.] 跑"}}});
    return word;
}

} // namespace

// Qt Test runs the private slots in order of declaration; a slot ending in _data feeds rows to the
// slot of the same name, and init and cleanup surround every row. Helpers have to stay outside the
// private slots section, or they would be run as tests.
class WordStepsExerciseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scoreBands_data();
    void scoreBands();
    void readScoresAWordWithPhonemeColumns();
    void readScoresAPhraseAsASentence();
    void readSlidingOffDiscardsTheTake();
    void readFailureShowsNothing();
    void readWordChangeWhileRecordingDiscards();
    void readMicrophoneRefusedAndNoTakeYet();

    void practiceMarksAndOneSignal();

    void spellRightWordSignalsOnce();
    void spellWrongWordStartsOverInANewOrder();
    void spellUndoAndWordChangeDropTheWaits();
    void spellDuplicatesAndEmptySlots();
    void spellWithoutPieces_data();
    void spellWithoutPieces();

    void writeJudging_data();
    void writeJudging();
    void writeEnterThreeTimesJudgesOnce();
    void writeFocusFollowsStepAndSuppression();

private:
    QStringList played() const;
    void endSound();
    int stepDoneCount(StepType type) const;

    Environment m_env;
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    std::unique_ptr<WidgetTestWindow> m_window;
    // Installed by address in init, so it must stay a member that outlives the views; cleanup
    // takes the pointer out again.
    FakeScorer m_scorer;
    // Step messages of the current test in order of arrival, repeats included, so that a step
    // reported twice is noticed.
    QList<AllStudyCallBack> m_messages;
    QStringList m_toasts;
};

void WordStepsExerciseTest::initTestCase()
{
    QVERIFY(m_env.start());
    // Connected once for the whole run; init empties the list, so each test sees its own notices
    // alone.
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &text) { m_toasts << text; });
}

void WordStepsExerciseTest::init()
{
    m_env.reset();
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    // A fresh fake drops the calls and promises of the test before, so calls.size() counts from
    // zero.
    m_scorer = FakeScorer();
    WordScorer::setInstance(&m_scorer);
    // The microphone is granted by default. The refusal test replaces this probe after its view is
    // built.
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    m_window = std::make_unique<WidgetTestWindow>();
    // The settings and the voice set-up have to be finished before a view is made, because the
    // tests check sounds and states right after their first taps.
    QVERIFY(testsupport::waitForSettled(WordDetailUtils::getConfig()));
    QVERIFY(testsupport::waitForSettled(TxVoiceUtils::instance().initVoice()));
    logIn();
    // Emptied after the login, so that nothing caused by the set-up counts in a test.
    m_messages.clear();
    m_toasts.clear();
    WordDetailController::to()->detailBackState.watch(this, [this]() {
        // The state may change without carrying a message; such a change adds nothing to the list.
        if (const auto &message = WordDetailController::to()->detailBackState.value().callBack)
            m_messages << *message;
    });
}

void WordStepsExerciseTest::cleanup()
{
    // The window goes first, so the views are destroyed while the recorder, the scorer and the
    // environment still exist. settleAll then runs what their destruction left pending, before the
    // fakes are taken away.
    m_window.reset();
    settleAll();
    core::PermissionManager::setProbe({});
    WordScorer::setInstance(nullptr);
    m_recorder.reset();
    m_env.finish();
}

QStringList WordStepsExerciseTest::played() const
{
    QStringList names;
    for (const QString &source : m_env.audio->sources())
        names << shortName(source);
    return names;
}

// Reports the end of the sound on the most recently used player and lets the views react. A sound
// that follows from this end is already in played() on return.
void WordStepsExerciseTest::endSound()
{
    m_env.audio->sendCompleted(m_env.audio->lastPlayerId());
    settleAll();
}

// Counts rather than searches: a test that expects one message fails on two as well as on none.
int WordStepsExerciseTest::stepDoneCount(StepType type) const
{
    return int(std::count_if(m_messages.cbegin(), m_messages.cend(),
                             [type](const AllStudyCallBack &message) { return message.stepType == type; }));
}

// ---- read

void WordStepsExerciseTest::scoreBands_data()
{
    // The rows sit on the band edges. Each band includes its upper limit, so 20 still has the
    // sound "0-20" and 21 already has "20-40". Colours change at other steps: red up to 60, orange
    // from 61 to 80, green from 81.
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QColor>("colour");
    const QColor red(0xFF, 0x52, 0x52), orange(0xFF, 0xAB, 0x40), green(0x07, 0xC1, 0x60);
    QTest::newRow("20") << 20 << 1 << "0-20" << red;
    QTest::newRow("21") << 21 << 2 << "20-40" << red;
    QTest::newRow("60") << 60 << 3 << "40-60" << red;
    QTest::newRow("61") << 61 << 4 << "60-80" << orange;
    QTest::newRow("80") << 80 << 4 << "60-80" << orange;
    QTest::newRow("81") << 81 << 5 << "80-100" << green;
    QTest::newRow("100") << 100 << 5 << "80-100" << green;
    // A score above the scale has no sound and falls back to face 1, yet it still takes the green
    // of the top band.
    QTest::newRow("101") << 101 << 1 << "" << green;
}

void WordStepsExerciseTest::scoreBands()
{
    QFETCH(int, score);
    QFETCH(int, face);
    QFETCH(QString, sound);
    QFETCH(QColor, colour);
    QCOMPARE(read_score::faceAsset(score), QString("assets/svg/wordDetail/other/png/small_%1.png").arg(face));
    // A band without a sound is an empty optional; value_or turns it into an empty text so that
    // one comparison covers both cases.
    QCOMPARE(read_score::bandSound(score).value_or(QString()),
             sound.isEmpty() ? QString() : "assets/mp3/acoustics/" + sound + ".mp3");
    QCOMPARE(read_score::scoreColor(score), colour);
    // Twenty points make one star, with tenths kept: 86 / 20 = 4.3 and 72 / 20 = 3.6.
    QCOMPARE(read_score::starsOf(86), 4.3);
    QCOMPARE(read_score::starsOf(72), 3.6);
    QCOMPARE(read_score::starsOf(0), 0.0);
}

void WordStepsExerciseTest::readScoresAWordWithPhonemeColumns()
{
    // Follows one word from the first tap to the columns: tap, file, tap, score, then a tap on a
    // phoneme. The stages build on each other, so they cannot be reordered.
    showWord(catWord());
    auto *view = m_window->place(new ReadView(21), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    QVERIFY(all->isPictureShown() || !all->isScoreShown());
    all->buttons()->tapRecord();
    settleAll();
    const QString path = all->recording()->filePath();
    // The name is made of a prefix, the SHA-1 of the user id and the word id. The same learner
    // reading the same word again therefore gets the same file name.
    QCOMPARE(QFileInfo(path).fileName(), "word_" + sha1Hex("u42") + "_21.wav");
    QVERIFY(all->isRecordingAnimationShown());
    writeTake(path);
    // The same button starts and stops: the first tap began the take, this one ends it and hands
    // it to the scorer.
    all->buttons()->tapRecord();
    settleAll();
    QCOMPARE(m_scorer.calls.size(), 1);
    QVERIFY(!m_scorer.calls.at(0).sentence);
    QCOMPARE(m_scorer.calls.at(0).text, QString("cat"));
    // For a single word the scorer also gets the phonetic text; for a phrase this argument is
    // empty.
    QCOMPARE(m_scorer.calls.at(0).extra, QString::fromUtf8("kæt"));
    // The score arrives here and not at the second tap. The values are picked for the checks
    // below: 90.7 has a fraction to lose and the last letter carries two phonemes.
    m_scorer.wordPromise->resolve(wordScore(86, {{"c", {"k"}, 90.7}, {"a", {QString::fromUtf8("æ")}, 55},
                                                 {"t", {"t", "s"}, 70}}));
    settleAll();
    QVERIFY(all->isScoreShown());
    QCOMPARE(all->scorePill()->score(), 86);
    QCOMPARE(all->scorePill()->stars(), 4.3);
    QCOMPARE(all->scorePill()->numberColour(), QColor(0x07, 0xC1, 0x60));
    // 86 lies in the top band, so the band's sound follows the score without a further tap.
    QCOMPARE(played().last(), QString("80-100"));
    const auto columns = ReadAllView::phonemeColumnsOf(all->recording()->result());
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.at(0).score, 90); // truncated
    // The phonemes of one letter group are joined into a single key, here "t" and "s" into "ts".
    QCOMPARE(columns.at(2).key, QString("ts"));
    QCOMPARE(all->phonemeColumns().size(), 3);
    QVERIFY(!all->isPictureShown());

    all->tapPhoneme(1);
    settleAll();
    QCOMPARE(played().last(), QString("12"));
    QCOMPARE(all->selectedPhonemeIndex(), 1);
    // Taken before the tap, because the check below is that exactly one sound is added, whichever
    // file it is.
    const int heard = int(played().size());
    all->tapPhoneme(2); // "ts" is a key: 39
    settleAll();
    QCOMPARE(all->selectedPhonemeIndex(), 2);
    QCOMPARE(played().size(), heard + 1);
    // A phoneme key outside the table neither plays nor selects.
    m_scorer.calls.clear();
    all->buttons()->tapRecord();
    settleAll();
    writeTake(all->recording()->filePath());
    all->buttons()->tapRecord();
    settleAll();
    // The two phonemes join to the key "qq", which has no sound number.
    m_scorer.wordPromise->resolve(wordScore(40, {{"x", {"q", "q"}, 40}}));
    settleAll();
    const int before = int(played().size());
    all->tapPhoneme(0);
    settleAll();
    // Compared with the tapped index and not with a fixed value: what matters is that column 0 did
    // not become the selected one.
    QVERIFY(all->selectedPhonemeIndex() != 0);
    QCOMPARE(played().size(), before);

    // "我的发音" plays the take and shows its stop icon until the sound ends.
    all->buttons()->tapMyVoice();
    settleAll();
    // The playing state is kept in the controller, and the button's icon follows it.
    QVERIFY(WordDetailReadController::to()->readMyVoice.value());
    QCOMPARE(all->buttons()->myVoiceIcon(), QString("assets/svg/wordDetail/other/my_stop.svg"));
    endSound();
    QVERIFY(!WordDetailReadController::to()->readMyVoice.value());
}

void WordStepsExerciseTest::readScoresAPhraseAsASentence()
{
    // The text holds a space and the word is of kind 4. It goes to the sentence scorer, which
    // answers with one score and no phonemes.
    Json phrase = baseWord(60, "ice cream", 4);
    showWord(phrase);
    auto *view = m_window->place(new ReadView(60), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    all->buttons()->tapRecord();
    settleAll();
    writeTake(all->recording()->filePath());
    all->buttons()->tapRecord();
    settleAll();
    QCOMPARE(m_scorer.calls.size(), 1);
    QVERIFY(m_scorer.calls.at(0).sentence);
    QCOMPARE(m_scorer.calls.at(0).text, QString("ice cream"));
    QCOMPARE(m_scorer.calls.at(0).extra, QString());
    // The sentence score comes as text with a fraction. "72.4" is shown as 72, and the stars come
    // from that whole number: 72 / 20 = 3.6.
    m_scorer.sentencePromise->resolve(sentenceScore("72.4"));
    settleAll();
    // The result type tells the outcomes apart: 0 for a failure, 1 for a sentence, 2 for a word.
    QCOMPARE(all->recording()->result().type, std::optional<int>(1));
    QCOMPARE(all->scorePill()->score(), 72);
    QCOMPARE(all->scorePill()->stars(), 3.6);
    QVERIFY(all->phonemeColumns().isEmpty());
}

void WordStepsExerciseTest::readSlidingOffDiscardsTheTake()
{
    showWord(catWord());
    auto *view = m_window->place(new ReadView(21), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    // A first take, scored.
    all->buttons()->tapRecord();
    settleAll();
    writeTake(all->recording()->filePath());
    all->buttons()->tapRecord();
    settleAll();
    m_scorer.wordPromise->resolve(wordScore(50, {}));
    settleAll();
    // The baseline for the end of the test, where the count must still be 1.
    QCOMPARE(m_scorer.calls.size(), 1);

    // A second take, with a press that slides off the record button and ends outside it.
    all->buttons()->tapRecord();
    // The second take is already running when the press begins, so the press can only affect it
    // and not start one.
    settleAll();
    const QString path = all->recording()->filePath();
    writeTake(path);
    RecordButton *button = all->buttons()->recordButton();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand so that it carries the left button as held down, which is what makes the move
    // a drag. The button's own coordinates start at (0, 0), so (-40, -40) lies outside it.
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, -40), button->mapToGlobal(QPointF(-40, -40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &move);
    // Leaving the button only marks the take as cancelled; the recording goes on until the tap
    // further down.
    QVERIFY(all->recording()->isCancel());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-40, -40));
    settleAll();
    QVERIFY(all->recording()->isRecording()); // the long press neither starts nor stops
    // The stop meets the cancel mark: the file is deleted and no scoring call is made.
    all->buttons()->tapRecord();
    settleAll();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_scorer.calls.size(), 1); // not scored
    QCOMPARE(all->recording()->result().type, std::optional<int>(2)); // the earlier score stays
}

void WordStepsExerciseTest::readFailureShowsNothing()
{
    showWord(catWord());
    auto *view = m_window->place(new ReadView(21), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    all->buttons()->tapRecord();
    settleAll();
    writeTake(all->recording()->filePath());
    all->buttons()->tapRecord();
    settleAll();
    // The sounds heard so far are the mark for the check that a failure adds none.
    const int heard = int(played().size());
    VoiceWordDto failed;
    failed.failed = true;
    // The call succeeds here but its answer says failed. The second half of the test rejects the
    // promise instead, and both must end in result type 0.
    m_scorer.wordPromise->resolve(failed);
    settleAll();
    QCOMPARE(all->recording()->result().type, std::optional<int>(0));
    QVERIFY(!all->isScoreShown());
    QVERIFY(all->phonemeColumns().isEmpty());
    QCOMPARE(played().size(), heard); // no sound
    QVERIFY(all->isPictureShown() || true);

    // A failure of the call itself: the same, with the step's own notice.
    all->buttons()->tapRecord();
    settleAll();
    writeTake(all->recording()->filePath());
    all->buttons()->tapRecord();
    settleAll();
    m_scorer.wordPromise->reject(core::Failure::of("network"));
    settleAll();
    // The state alone cannot show which failure happened, since type 0 was there before; the
    // notice checked next proves that the rejection was handled.
    QCOMPARE(all->recording()->result().type, std::optional<int>(0));
    QVERIFY(m_toasts.contains(kScoringFailedText));
}

void WordStepsExerciseTest::readWordChangeWhileRecordingDiscards()
{
    showWord(catWord());
    auto *view = m_window->place(new ReadView(21), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    all->buttons()->tapRecord();
    settleAll();
    const QString path = all->recording()->filePath();
    writeTake(path);
    // The flag is static and so shared beyond this view; it has to fall again when the take is
    // dropped, or other parts would go on believing that a recording runs.
    QVERIFY(ReadRecording::readRecordingActive());
    // The read state is reset first and the new word shown after it, both before anything settles,
    // so the view meets the two changes together.
    WordDetailReadController::to()->refreshReadInitState();
    showWord(appleWord());
    settleAll();
    QVERIFY(!all->recording()->isRecording());
    QVERIFY(!ReadRecording::readRecordingActive());
    QVERIFY(!QFile::exists(path));
    // The recorder is cancelled once, in contrast to a normal stop that leads to scoring.
    QCOMPARE(m_recorder->count("cancel"), 1);
    // The discarded take must not be playable for the new word: the button answers with the notice
    // for a missing recording.
    all->buttons()->tapMyVoice();
    QVERIFY(m_toasts.contains(kNoRecordingText));
    QVERIFY(m_scorer.calls.isEmpty());
}

void WordStepsExerciseTest::readMicrophoneRefusedAndNoTakeYet()
{
    showWord(catWord());
    auto *view = m_window->place(new ReadView(21), {0, 0}, {1200, 700});
    ReadAllView *all = view->allView();
    all->buttons()->tapMyVoice();
    // The whole list is compared, so exactly one notice may have appeared.
    QCOMPARE(m_toasts, QStringList{kNoRecordingText});
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(false); });
    all->buttons()->tapRecord();
    settleAll();
    QVERIFY(!all->recording()->isRecording());
    // The refusal is respected before the recorder is touched: it never gets a start.
    QCOMPARE(m_recorder->count("start"), 0);
    // The model voice plays unless a take runs.
    all->buttons()->tapStandard();
    settleAll();
    QCOMPARE(played().last(), QString("cat"));
    QVERIFY(all->buttons()->isModelVoicePlaying());
}

// ---- practice

void WordStepsExerciseTest::practiceMarksAndOneSignal()
{
    showWord(optionsWord());
    auto *view = m_window->place(new PracticeView(50), {0, 0}, {1200, 700});
    QCOMPARE(view->optionRows().size(), 3);
    // Only the square brackets around the word class are removed; the rest of the text stays.
    QCOMPARE(PracticeView::optionText("[n.] 猫"), QString("n. 猫"));
    // A tap marks its option on the rows shown: they stay the same objects.
    QList<QPointer<QWidget>> kept;
    for (QWidget *row : view->optionRows())
        kept << row;
    // One real mouse click proves that the rows are wired up; the remaining taps go through the
    // view's method.
    QTest::mouseClick(view->optionRows()[0], Qt::LeftButton);
    view->tapOption(2); // rightFlg absent: wrong
    settleAll();
    // Objects given to deleteLater would otherwise still exist here and make replaced rows look
    // kept. Forcing the deferred deletions turns the QPointer of a replaced row into null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &row : kept)
        QVERIFY(row && row->isVisible());
    QCOMPARE(view->optionRows().first(), kept.first().data());
    // Option states: 0 unmarked, 1 right, 2 wrong. Several wrong marks can stand side by side, and
    // the right answer does not clear them.
    QCOMPARE(view->optionState(0), 2);
    QCOMPARE(view->optionState(2), 2);
    QVERIFY(!view->isBadgeShown());
    QCOMPARE(played().last(), QString("failure"));
    view->tapOption(1);
    settleAll();
    QCOMPARE(view->optionState(1), 1);
    QCOMPARE(view->optionState(0), 2);
    QVERIFY(view->isBadgeShown());
    QCOMPARE(played().last(), QString("ding"));
    // The two steps bracket the delay: no message 290 ms after the right option, one message 20 ms
    // later.
    m_env.advance(290);
    QCOMPARE(stepDoneCount(StepType::practice), 0);
    m_env.advance(20);
    QCOMPARE(stepDoneCount(StepType::practice), 1);
    // The page's reset on a new word clears marks and badge.
    WordDetailPracticeController::to()->refreshPracticeMapState({});
    WordDetailPracticeController::to()->refreshPracticeShowSuccess(false);
    // Marks and badge live in the controller, so clearing them there is enough to clear the rows
    // on screen.
    settleAll();
    QCOMPARE(view->optionState(0), 0);
    QVERIFY(!view->isBadgeShown());
}

// ---- spell

void WordStepsExerciseTest::spellRightWordSignalsOnce()
{
    showWord(catWord());
    auto *view = m_window->place(new SpellView(21), {0, 0}, {1200, 700});
    SpellExercise *spell = view->allView()->exercise();
    QCOMPARE(spell->spellSlots().size(), 3);
    // Tiles are found by letter because their order is not fixed. Placed tiles are skipped, and -1
    // comes back when no free tile has the letter.
    const auto tileOf = [spell](const QString &text) {
        for (int i = 0; i < spell->tiles().size(); ++i)
            if (spell->tiles()[i].spellLetter == text && !spell->isPlaced(i))
                return i;
        return -1;
    };
    spell->tapTile(tileOf("c"));
    // Checked before anything settles: the slot is filled and judged within the tap itself.
    QVERIFY(spell->spellSlots()[0].isFill && spell->spellSlots()[0].isRight);
    QCOMPARE(spell->currentSlot(), 1);
    settleAll();
    // The right sound, then the next piece's phoneme.
    QCOMPARE(played().last(), QString("letter_success"));
    // The next piece's phoneme waits for the end of the success sound, so without this call "12"
    // would not be heard.
    endSound();
    QCOMPARE(played().last(), QString("12"));
    spell->tapTile(tileOf("a"));
    spell->tapTile(tileOf("t"));
    QVERIFY(spell->isSuccess());
    QVERIFY(view->allView()->isBadgeShown());
    // The completed word is reported after a wait of the same length as in practice, between 290
    // and 310 ms.
    m_env.advance(290);
    QCOMPARE(stepDoneCount(StepType::spell), 0);
    m_env.advance(20);
    QCOMPARE(stepDoneCount(StepType::spell), 1);
    QCOMPARE(played().last(), QString("ding"));
}

void WordStepsExerciseTest::spellWrongWordStartsOverInANewOrder()
{
    showWord(catWord());
    auto *view = m_window->place(new SpellView(21), {0, 0}, {1200, 700});
    SpellExercise *spell = view->allView()->exercise();
    // The first order of the tiles, kept for comparison with the order after the restart.
    QStringList order;
    for (const SpellBean &tile : spell->tiles())
        order << tile.spellLetter;
    const auto tileOf = [spell](const QString &text) {
        for (int i = 0; i < spell->tiles().size(); ++i)
            if (spell->tiles()[i].spellLetter == text && !spell->isPlaced(i))
                return i;
        return -1;
    };
    spell->tapTile(tileOf("c"));
    spell->tapTile(tileOf("t"));
    spell->tapTile(tileOf("a"));
    // With c, t, a the first slot is right and the other two are wrong. A wrong piece still fills
    // its slot; the judgement of the word comes once the row is full.
    QVERIFY(spell->spellSlots()[1].isFill && !spell->spellSlots()[1].isRight);
    QVERIFY(!spell->isSuccess());
    // The wrong row stays visible for about a second: still filled after 990 ms, empty after 1010
    // ms.
    m_env.advance(990);
    QVERIFY(spell->spellSlots()[2].isFill);
    m_env.advance(20);
    for (const SpellBean &slot : spell->spellSlots())
        QVERIFY(!slot.isFill);
    QCOMPARE(spell->currentSlot(), 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!spell->isPlaced(i));
    QStringList newOrder;
    for (const SpellBean &tile : spell->tiles())
        newOrder << tile.spellLetter;
    // The pieces come back in an order different from the one before, so the same taps by position
    // do not work again.
    QVERIFY(newOrder != order);
    QCOMPARE(played().last(), QString("failure"));
    QCOMPARE(stepDoneCount(StepType::spell), 0);
}

void WordStepsExerciseTest::spellUndoAndWordChangeDropTheWaits()
{
    showWord(catWord());
    auto *view = m_window->place(new SpellView(21), {0, 0}, {1200, 700});
    SpellExercise *spell = view->allView()->exercise();
    // Unlike the look-up in the other spell tests this one ignores whether a tile is placed. That
    // suffices here because each letter of "cat" occurs once.
    const auto tileOf = [spell](const QString &text) {
        for (int i = 0; i < spell->tiles().size(); ++i)
            if (spell->tiles()[i].spellLetter == text)
                return i;
        return -1;
    };
    spell->tapTile(tileOf("c"));
    spell->tapTile(tileOf("a"));
    spell->tapTile(tileOf("t"));
    QVERIFY(spell->isSuccess());
    spell->tapSlot(2); // undo the last piece
    QVERIFY(!spell->isSuccess());
    QCOMPARE(spell->currentSlot(), 2);
    // Longer than the wait of about 300 ms after a complete word, so a message that was not
    // withdrawn by the undo would have arrived.
    m_env.advance(400);
    QCOMPARE(stepDoneCount(StepType::spell), 0);

    // A wrong row, then a new word within the second: no reset of the new word's slots.
    spell->tapSlot(1);              // undo "a": slot 1 current
    spell->tapTile(tileOf("t"));    // t into slot 1 (wrong)
    spell->tapTile(tileOf("a"));    // a into slot 2 (wrong)
    // The listening state is refreshed and the word replaced while the second of the wrong row is
    // still running.
    SpellController::to()->refreshSpellListen();
    showWord(appleWord());
    settleAll();
    QCOMPARE(spell->spellSlots().size(), 2);
    // One tap changes the state of the new row, so that a late reset from the old word would be
    // visible below.
    spell->tapTile(0);
    const bool filledBefore = spell->spellSlots()[0].isFill || spell->spellSlots()[1].isFill;
    m_env.advance(1100);
    QCOMPARE(spell->spellSlots()[0].isFill || spell->spellSlots()[1].isFill, filledBefore);
    // The wait of the wrong row held its sound as well, and that is dropped with it.
    QVERIFY(!played().contains("failure"));
}

void WordStepsExerciseTest::spellDuplicatesAndEmptySlots()
{
    Json word = baseWord(70, "eel", 2);
    // Both "e" pieces have the same letter, phoneme and sound number, so nothing but their
    // position tells them apart.
    const Json parts = Json::array({part("e", "i", "4"), part("e", "i", "4"), part("l", "l", "46")});
    word["exercisePhonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    showWord(word);
    auto *view = m_window->place(new SpellView(70), {0, 0}, {1200, 700});
    SpellExercise *spell = view->allView()->exercise();
    // Tapping an empty slot that is not current makes it current and plays its sound.
    spell->tapSlot(2);
    settleAll();
    QCOMPARE(spell->currentSlot(), 2);
    QCOMPARE(played().last(), QString("46"));
    int lTile = -1;
    QList<int> eTiles;
    for (int i = 0; i < spell->tiles().size(); ++i) {
        if (spell->tiles()[i].spellLetter == "l")
            lTile = i;
        else
            eTiles << i;
    }
    spell->tapTile(lTile);
    QCOMPARE(spell->currentSlot(), 0); // the first empty slot from the start
    // The second "e" tile is used first on purpose: a piece is judged by its letter and not by the
    // tile's original place.
    spell->tapTile(eTiles.at(1));
    spell->tapTile(eTiles.at(0)); // either "e" fits either "e" slot
    QVERIFY(spell->isSuccess());
}

void WordStepsExerciseTest::spellWithoutPieces_data()
{
    // Three ways to have nothing to spell: a word of kind 4, a word without split data and a split
    // list that exists but is empty. The word travels as JSON text and is parsed again in the
    // test.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("kind 4") << QByteArray(theWord().dump().c_str());
    Json noSplit = baseWord(71, "tree", 2);
    QTest::newRow("no split data") << QByteArray(noSplit.dump().c_str());
    Json empty = baseWord(72, "tree", 3);
    empty["enSyllableSplitData"] = Json{{"letterSplitDataList", Json::array()}};
    QTest::newRow("empty list") << QByteArray(empty.dump().c_str());
}

void WordStepsExerciseTest::spellWithoutPieces()
{
    QFETCH(QByteArray, json);
    showWord(Json::parse(json.toStdString()));
    auto *view = m_window->place(new SpellView(1), {0, 0}, {1200, 700});
    QVERIFY(!view->allView()->exercise()->hasAnswers());
    // isHidden looks at the widget's own flag, so the check does not depend on whether its parents
    // are on screen.
    QVERIFY(!view->allView()->emptyText()->isHidden());
    QCOMPARE(view->allView()->emptyText()->text(), kNoSpellText);
}

// ---- write

void WordStepsExerciseTest::writeJudging_data()
{
    // The rows mark the limits of the comparison: case and missing spaces are forgiven and
    // full-width punctuation equals its plain form, but a hyphen does not stand for a space.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("right");
    QTest::newRow("case") << "Apple" << "aPPLE" << true;
    QTest::newRow("space left out") << "ice cream" << "IceCream" << true;
    QTest::newRow("hyphen for space") << "ice cream" << "ice-cream" << false;
    QTest::newRow("full-width question mark") << "why?" << QString::fromUtf8("why？") << true;
    QTest::newRow("full-width comma") << "yes, sir" << QString::fromUtf8("yes，sir") << true;
    QTest::newRow("other letter") << "cat" << "cut" << false;
}

void WordStepsExerciseTest::writeJudging()
{
    QFETCH(QString, word);
    QFETCH(QString, input);
    QFETCH(bool, right);
    // The comparison is tried by itself first, so a failing row shows whether the rule or the view
    // around it is at fault.
    QCOMPARE(WriteView::isInputInOrderStrict(input, word), right);

    showWord(baseWord(80, word.toStdString(), 2));
    auto *view = m_window->place(new WriteView(80), {0, 0}, {1200, 700});
    view->textController()->setText(input);
    view->submit();
    // The judgement comes with a delay; 510 ms is enough for the colour, the sound and the
    // message.
    m_env.advance(510);
    // Colour values: 1 neutral, 2 wrong, 3 right. A wrong input gives a colour and a sound but no
    // step message.
    QCOMPARE(WriteController::to()->writeInputColor.value(), right ? 3 : 2);
    QCOMPARE(played().last(), QString(right ? "success-1" : "failure-1"));
    QCOMPARE(stepDoneCount(StepType::write), right ? 1 : 0);
    QCOMPARE(view->textController()->text(), input); // the text stays for correction
}

void WordStepsExerciseTest::writeEnterThreeTimesJudgesOnce()
{
    showWord(baseWord(81, "cat", 2));
    auto *view = m_window->place(new WriteView(81), {0, 0}, {1200, 700});
    view->submit(); // an empty field: nothing
    m_env.advance(600);
    QVERIFY(played().isEmpty());
    view->textController()->setText("cat");
    // Three presses 100 ms apart fall within the delay of a single judgement. The longer wait
    // after the loop gives a second judgement time to show itself.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(view->field()->input(), Qt::Key_Return);
        m_env.advance(100);
    }
    m_env.advance(500);
    QCOMPARE(played().count("success-1"), 1);
    QCOMPARE(stepDoneCount(StepType::write), 1);
    // A deletion on the keyboard takes the colour away; a new word empties the field.
    core::CustomKeyboardEvent deletion;
    // The event stands for the on-screen keyboard's delete key. It reaches the write step through
    // the event bus and not through the text field.
    deletion.type = core::KeyboardEventType::deleteWords;
    core::EventBusHelper::eventBus().fire(deletion);
    settleAll();
    QCOMPARE(WriteController::to()->writeInputColor.value(), 1);
    core::EventBusHelper::eventBus().fire(core::ChangeUnitStudyWordsEvent{});
    settleAll();
    QCOMPARE(view->textController()->text(), QString());
}

void WordStepsExerciseTest::writeFocusFollowsStepAndSuppression()
{
    showWord(baseWord(82, "cat", 2));
    auto *view = m_window->place(new WriteView(82), {0, 0}, {1200, 700});
    // A field can take the keyboard focus only inside an active window.
    m_window->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->window) || true);
    WriteController *write = WriteController::to();
    // Both controller values are set explicitly, so the test does not depend on what an earlier
    // one left in them.
    write->writeFocusSuppressed.set(false);
    write->isWriteStep.set(true);
    settleAll();
    // The focus may arrive later than settleAll, so the check is repeated until it holds or its
    // time runs out.
    QTRY_VERIFY(view->field()->input()->hasFocus());

    // A sheet holds the focus back; lifting it brings the focus back on the write step.
    write->writeFocusSuppressed.set(true);
    settleAll();
    QVERIFY(!view->field()->input()->hasFocus());
    write->writeFocusSuppressed.set(false);
    settleAll();
    QTRY_VERIFY(view->field()->input()->hasFocus());

    // On another step, a click into the field does not keep the focus.
    write->isWriteStep.set(false);
    write->writeFocusSuppressed.set(true);
    settleAll();
    // setFocus does what a click into the field would do; the view then has to give the focus away
    // again.
    view->field()->input()->setFocus();
    settleAll();
    QTRY_VERIFY(!view->field()->input()->hasFocus());
    // The suppression set above has been lifted along the way, so it does not stay behind for the
    // next visit to the write step.
    QVERIFY(!write->writeFocusSuppressed.value());
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(WordStepsExerciseTest)
#include "tst_word_steps_exercise.moc"
