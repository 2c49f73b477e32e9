/*
 * Drives the word study page in a real test window against a fake server and recorded audio,
 * checking what the learner would see and what the server receives. Each test starts from a fresh
 * window, opens the page through openPage, acts on it by clicks, drags or calls on its state,
 * steps time with m_env.advance and then compares page, state and the shared controllers. The
 * controllers are reached through their static to(), so the tests read and write the same objects
 * the page uses. Many waits are chosen around the page's delays, so changing a delay there means
 * recalculating the waits here.
 */
#include "WordStudyTestSupport.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/navigation/Route.h"
#include "core/utils/EventBusHelper.h"
#include "core/utils/Toast.h"
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/WriteController.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/word/word_detail/widget/practice/PracticeView.h"
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"
#include "widget/AssetIconView.h"
#include "widget/dialog/PlatformDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace wordstudy;
using namespace wordtest;

namespace {

// The default steps in order, one character per step. The position of a character is the index
// that changeStep and studyTo take: 0 学, 1 读, 2 练, 3 拼, 4 写.
const QString kAllSteps = QStringLiteral("学读练拼写");

// Joins the titles in list order, so a single string compare checks both which steps are present
// and how they are arranged.
QString stepsOf(const WordDetailPageState &state)
{
    QString text;
    for (const StepBean &step : state.stepList())
        text += titleOf(step.type);
    return text;
}

// Gives an empty string when there is no current step, so a comparison fails with a readable
// message instead of dereferencing nothing.
QString currentStepTitle(const WordDetailPageState &state)
{
    return state.currentStep() ? titleOf(*state.currentStep()) : QString();
}

// Reports a step as finished through the shared controller, without needing the step's own view to
// be solved. The bean matters for the learn step, where it carries the sentence to evaluate.
void postStepDone(StepType step, std::optional<LearnBackBean> bean = {})
{
    WordDetailController::to()->refreshDetailBack({AllStudyCallBack{step, bean}});
}

// Writes each title in order and puts a dash after those switched off, so "读-写" means 读 is off and
// 写 is on. A missing switch counts as off and a missing title shows as a question mark.
QString orderText(const std::vector<LearnOrderSetting> &list)
{
    QString text;
    for (const auto &entry : list)
        text += entry.title.value_or("?") + (entry.isSwitch.value_or(false) ? "" : "-");
    return text;
}

// The word answers of the fake server with two example sentences for every word.
FakeReply withSentences(const testsupport::RecordedRequest &request)
{
    // Both sentences are the same for each word, so a test that pages to the second one can expect
    // "Apples are red." whichever word is open.
    const Json sentences = Json::array(
        {Json{{"name", "I like apples."}, {"textVoiceEn", "https://voice.test/sen-1.mp3"}, {"textCh", "我喜欢苹果。"}},
         Json{{"name", "Apples are red."}, {"textVoiceEn", "https://voice.test/sen-2.mp3"}, {"textCh", "苹果是红的。"}}});
    auto withSentences = [&sentences](qint64 id, const std::string &name) {
        Json detail = detailJson(id, name);
        detail["bookWordsSentencesDataList"] = sentences;
        return detail;
    };
    // Word details reach the page by two routes, as a batch here and one at a time below. Both
    // need the sentences, or the learn step would differ with the way its word was loaded.
    if (request.path == kPlanListPath) {
        Json batch = Json::array();
        for (const auto &[id, name] : kWords)
            batch.push_back(withSentences(id, name));
        return FakeReply::envelope(Json{{"data", batch}, {"wordIndex", 0}});
    }
    if (request.path == kDetailPath) {
        // A request without an id is read as 0. An id that kWords does not hold leaves the loop
        // without an answer and gets the ordinary reply at the end.
        const qint64 id = request.json().value("wordsBasicId", qint64(0));
        for (const auto &[wordId, name] : kWords) {
            if (wordId == id)
                return FakeReply::envelope(withSentences(id, name));
        }
    }
    return Environment::wordReply(request);
}

// The first label shown in `area` whose nearest pager is `pager`, not one nested inside it.
QLabel *labelOwnedBy(QWidget *area, core::HorizontalPager *pager)
{
    // findChildren searches the whole subtree, so it also returns labels inside a nested pager.
    // Walking up from each label to its nearest pager tells the two apart, which decides whether a
    // drag on it should turn the inner or the outer pages.
    for (QLabel *label : area->findChildren<QLabel *>()) {
        // The label serves as the place where a drag is pressed, so it has to be on screen and
        // have an area.
        if (!label->isVisible() || label->rect().isEmpty())
            continue;
        QWidget *owner = label->parentWidget();
        // Stops at the first pager above the label, or at null when there is none; a null owner
        // does not match a real pager.
        while (owner && !qobject_cast<core::HorizontalPager *>(owner))
            owner = owner->parentWidget();
        if (owner == pager)
            return label;
    }
    return nullptr;
}

} // namespace

// One environment serves the whole run, while the window is rebuilt for each test and each data
// row. Functions ending in _data fill the table of the test with the same name, which then reads
// its row with QFETCH; column names must match on both sides.
class WordStudyPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stepsFollowTheStoredRecord_data();
    void stepsFollowTheStoredRecord();
    void failedFirstLoadShowsFailureAndGoesBack_data();
    void failedFirstLoadShowsFailureAndGoesBack();
    void courseOpeningOutsideTheListStartsAtTheFirstWord();

    void solvedStepMovesOnAfterDebounceAndDelay_data();
    void solvedStepMovesOnAfterDebounceAndDelay();
    void manualChangeHoldsOffTheAutomaticMove();
    void latestManualChangeRestartsTheLock();
    void lastStepOpensNextWordAtFirstStep();
    void readNeverMovesAndLearnOpensSentenceSheet();
    void quickTapsMoveOneWord();
    void wordTabHidesWordInSpellAndWrite();
    void notebookMarkSurvivesMovingAway();
    void lateAnswerForEarlierWordNeverShows();
    void failedWordFetchPutsTabBack();
    void longListBuildsOnlyTheTabsInView();
    void openedAtALaterWordShowsItsTab_data();
    void openedAtALaterWordShowsItsTab();

    void stepEntryCommandsAndSound();
    void quickSeriesOfChangesPlaysOnce();

    void secondVisitStillResetsTheSpellStep();
    void closingReportsOpenedPlanWords_data();
    void closingReportsOpenedPlanWords();

    void settingsPanelRules();
    void settingsReportsReshapeThePage();

    void stepPagesFollowADragAndKeepTaps();

    void keyboardLiftsTheButtonRow_data();
    void keyboardLiftsTheButtonRow();

    void screenshots_data();
    void screenshots();

private:
    // Returns null when the route on top is not a word detail page, so callers check the result
    // before relying on it.
    WordDetailPage *openPage(const WordDetailParam &param, bool waitForLoad = true);
    // Plan 8 opened at word 11, which is apple, the first word the fake server lists.
    WordDetailParam planParam() const { return WordDetailParam::plan("今日计划", {8, 11}); }
    void studyTo(WordDetailPageState *state, int step);

    Environment m_env;
    std::unique_ptr<WidgetTestWindow> m_window;
    // Filled by the connection made in initTestCase and emptied before each test, so a test sees
    // just the toasts it caused.
    QStringList m_toasts;
};

void WordStudyPageTest::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, which is wanted as none can work
    // without the environment.
    QVERIFY(m_env.start());
    // Connected once because the toast object is shared by the whole run. Connecting in init would
    // add one more connection per test and record each toast several times.
    connect(&core::Toast::instance(), &core::Toast::shown, this, [this](const QString &text) { m_toasts << text; });
}

void WordStudyPageTest::init()
{
    // The environment is put back and given its word answers before the window exists, so a page
    // opened in that window meets the new state from its first request.
    m_env.reset();
    m_toasts.clear();
    m_env.serveWords();
    m_window = std::make_unique<WidgetTestWindow>();
}

void WordStudyPageTest::cleanup()
{
    // The window goes first, taking the page with it. Settling afterwards lets work started by
    // that closing finish before the environment is wound up.
    m_window.reset();
    m_env.settle();
    m_env.finish();
}

WordDetailPage *WordStudyPageTest::openPage(const WordDetailParam &param, bool waitForLoad)
{
    // The page is pushed as a route and not created directly, so the tests cover the same opening
    // and closing as real navigation. The top route is read after settling.
    WordDetailPage::push(m_window->page, param);
    m_env.settle();
    core::Route *top = m_window->navigator->topRoute();
    auto *shown = top ? qobject_cast<WordDetailPage *>(top->widget()) : nullptr;
    // Waiting is switched off for the loading screenshot, where the replies are held back and the
    // load cannot finish until they are released.
    if (shown && waitForLoad) {
        testsupport::waitForSettled(shown->loaded());
        m_env.settle();
    }
    return shown;
}

// Puts the page on a step and lets the consequences of the change pass. The entry sound comes
// about 700 ms after a change and the lock against automatic moves lasts longer than 1200 ms, so a
// shorter wait would let them disturb the check that follows.
void WordStudyPageTest::studyTo(WordDetailPageState *state, int step)
{
    state->changeStep(step, false);
    m_env.advance(1400); // past the entry sound and the change lock
}

// ---- opening

void WordStudyPageTest::stepsFollowTheStoredRecord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("steps");
    QTest::newRow("fresh installation") << QString() << kAllSteps;
    // The list order wins over the type numbers: 4, 0, 1 are stored, 1 is switched off, and the
    // page shows 写 then 学.
    QTest::newRow("stored order, switches off")
        << R"({"showCard":true,"autoRead":true,"autoNext":true,"learnOrderSetting":[{"type":4,"title":"写","isSwitch":true},)"
           R"({"type":0,"title":"学","isSwitch":true},{"type":1,"title":"读","isSwitch":false}]})"
        << "写学";
    // A record that leaves no step switched on falls back to all five, as do a record without a
    // step list and one that cannot be parsed.
    QTest::newRow("every step off") << R"({"learnOrderSetting":[{"type":2,"title":"练","isSwitch":false}]})" << kAllSteps;
    QTest::newRow("no step list") << R"({"autoNext":false})" << kAllSteps;
    QTest::newRow("not JSON") << "garbage" << kAllSteps;
}

void WordStudyPageTest::stepsFollowTheStoredRecord()
{
    QFETCH(QString, stored);
    QFETCH(QString, steps);
    // The first row stores nothing at all, so the page has to build its steps without a record.
    if (!stored.isEmpty())
        QVERIFY(m_env.storeConfig(stored));
    WordDetailPage *page = openPage(planParam());
    QVERIFY(page);
    WordDetailPageState *state = page->state();
    QCOMPARE(state->phase(), WordDetailPageState::Phase::studying);
    QCOMPARE(stepsOf(*state), steps);
    QCOMPARE(state->currentStepIndex(), 0);
    // Each title is a single character, so the length of the expected string is also the number of
    // nodes: "写学" means two.
    QCOMPARE(page->stepBar()->nodeCount(), steps.size());
    // When 写 comes first, the write flag and the hidden word must be in force from the opening,
    // without any step change to set them.
    QCOMPARE(WriteController::to()->isWriteStep.value(), steps.startsWith("写"));
    QCOMPARE(state->hideWordName(), steps.startsWith("写"));
}

void WordStudyPageTest::failedFirstLoadShowsFailureAndGoesBack_data()
{
    QTest::addColumn<int>("failing"); // 0 detail request fails, 1 word list fails, 2 batch lacks the word
    QTest::newRow("detail request fails") << 0;
    QTest::newRow("word list fails") << 1;
    QTest::newRow("batch without the first word") << 2;
}

void WordStudyPageTest::failedFirstLoadShowsFailureAndGoesBack()
{
    QFETCH(int, failing);
    m_env.server.setHandler([failing](const testsupport::RecordedRequest &request) {
        // The path names and the row names do not match word for word: kPlanListPath answers with
        // the batch of word details, while kPlanTopPath supplies the list of words.
        if (failing == 0 && request.path == kPlanListPath)
            return FakeReply::envelope(Json(), 500, std::nullopt, QStringLiteral("服务器错误"));
        if (failing == 1 && request.path == kPlanTopPath)
            return FakeReply::withStatus(502);
        // This reply succeeds but holds just word 99, while the page opens at 11. The page must
        // treat the absent word as a failed load.
        if (failing == 2 && request.path == kPlanListPath)
            return FakeReply::envelope(Json{{"data", Json::array({detailJson(99, "other")})}});
        return Environment::wordReply(request);
    });
    // Taken before the page is pushed, so returning to this depth proves that the back button
    // removed exactly the page.
    const int depth = m_window->navigator->depth();
    WordDetailPage *page = openPage(planParam());
    QVERIFY(page);
    QCOMPARE(page->state()->phase(), WordDetailPageState::Phase::failed);
    QVERIFY(page->loadDataView());
    QVERIFY(page->loadDataView()->isFailureForm());
    // The title comes from the opening parameter, so it is available even though nothing was
    // loaded.
    QCOMPARE(page->loadDataView()->titleText(), QString("今日计划"));
    QVERIFY(page->backButton()->isVisible());
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    m_env.settle();
    QTRY_COMPARE(m_window->navigator->depth(), depth);
}

void WordStudyPageTest::courseOpeningOutsideTheListStartsAtTheFirstWord()
{
    // Word 77 is not in the list the server gives, so there is no position to open at and the page
    // falls back to index 0, apple.
    WordDetailPage *page = openPage(WordDetailParam::bookCourseWord("Unit 1", {5, 6, 77, 0}));
    QVERIFY(page);
    QCOMPARE(page->state()->phase(), WordDetailPageState::Phase::studying);
    QCOMPARE(page->state()->currentWordIndex(), 0);
    QCOMPARE(page->wordTabs()->currentIndex(), 0);
    // The first word's details may arrive after the page has settled, hence the short advance and
    // the retrying compare.
    m_env.advance(100);
    QTRY_COMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("apple"));
}

// ---- step machine

void WordStudyPageTest::solvedStepMovesOnAfterDebounceAndDelay_data()
{
    QTest::addColumn<int>("step");
    // Learn and read have no row here because finishing them does not move to the next step;
    // readNeverMovesAndLearnOpensSentenceSheet covers them.
    QTest::newRow("practice") << int(StepType::practice);
    QTest::newRow("spell") << int(StepType::spell);
    QTest::newRow("write") << int(StepType::write);
}

void WordStudyPageTest::solvedStepMovesOnAfterDebounceAndDelay()
{
    QFETCH(int, step);
    const StepType solved = StepType(step);
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    // The solved step in the middle of a list of two.
    WordDetailSetting setting = WordDetailSetting::defaults();
    // The solved step takes index 0 and learn index 1. There is then a step to move to whichever
    // one is under test, and 写 does not end the word as it would at the end of the list.
    setting.learnOrderSetting = std::vector<LearnOrderSetting>{{indexOf(solved), titleOf(solved), true},
                                                               {indexOf(StepType::learn), titleOf(StepType::learn), true}};
    state->onConfigChanged(setting, kStepsChanged, 0);
    // Reshaping the steps may count as a change, so its lock is allowed to run out before the step
    // is reported as done.
    m_env.advance(1400);
    QCOMPARE(currentStepTitle(*state), titleOf(solved));

    postStepDone(solved);
    // Brackets the automatic move at 1100 ms: after 1090 ms the page is still on the first step,
    // and at 1110 ms it has moved. A change to either part of the delay breaks one of the two
    // compares.
    m_env.advance(1090);
    QCOMPARE(state->currentStepIndex(), 0);
    m_env.advance(20);
    QCOMPARE(state->currentStepIndex(), 1);
    QCOMPARE(page->stepBar()->current(), 1);
}

// The move is due 1100 ms after the message and the manual change comes at 200 ms. By 2200 ms the
// step must still be 拼; had the pending move been carried out, it would be 写.
void WordStudyPageTest::manualChangeHoldsOffTheAutomaticMove()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    studyTo(state, 2); // 练
    postStepDone(StepType::practice);
    m_env.advance(200);
    state->changeStep(3); // the learner taps 拼 900 ms before the move is due
    m_env.advance(2000);
    QCOMPARE(currentStepTitle(*state), QString("拼"));
}

// Counted from the first change: the second change is at 1000, the message at 1100 and its move
// due at 2200. The check at 2250 finds 练 because the lock then counts from 1000, not from 0.
void WordStudyPageTest::latestManualChangeRestartsTheLock()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    state->changeStep(1);
    m_env.advance(1000);
    state->changeStep(2); // 练, 1000 ms after the first change
    m_env.advance(100);
    postStepDone(StepType::practice); // due 1100 ms later: past the first lock, inside the second
    m_env.advance(1150);
    QCOMPARE(currentStepTitle(*state), QString("练"));
    // Once the lock is over the next message moves on.
    postStepDone(StepType::practice);
    // The second message is sent at 2250 and due at 3350, long after the lock that began at 1000,
    // so by 3400 the page has gone on to 拼.
    m_env.advance(1150);
    QCOMPARE(currentStepTitle(*state), QString("拼"));
}

void WordStudyPageTest::lastStepOpensNextWordAtFirstStep()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    studyTo(state, 4);
    postStepDone(StepType::write);
    // The automatic move takes 1100 ms, the change of word that follows gets another 500, and 100
    // are left to spare. Other tests likewise allow 600 ms for a change of word.
    m_env.advance(1100 + 500 + 100);
    QCOMPARE(state->currentWordIndex(), 1);
    QCOMPARE(state->currentStepIndex(), 0);
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("banana"));

    // At the last word nothing happens.
    page->state()->clickPreviousOrNext(WordDetailPageState::tabTap, 2);
    m_env.advance(600);
    QCOMPARE(state->currentWordIndex(), 2);
    // Index 2 is the last of the three words, so finishing its last step has neither a step nor a
    // word to go to.
    studyTo(state, 4);
    postStepDone(StepType::write);
    m_env.advance(2000);
    QCOMPARE(state->currentWordIndex(), 2);
    QCOMPARE(currentStepTitle(*state), QString("写"));
    // A button is filled while there is a word in its direction: here previous is and next is not,
    // the reverse of the first word.
    QVERIFY(!page->nextButton()->isFilled());
    QVERIFY(page->previousButton()->isFilled());
}

void WordStudyPageTest::readNeverMovesAndLearnOpensSentenceSheet()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    studyTo(state, 1);
    postStepDone(StepType::read);
    m_env.advance(2000);
    QCOMPARE(currentStepTitle(*state), QString("读"));

    // The sheet is a route of its own, so the navigator depth shows whether it opened.
    const int depth = m_window->navigator->depth();
    postStepDone(StepType::learn); // without a sentence: nothing
    m_env.advance(400);
    QCOMPARE(m_window->navigator->depth(), depth);
    // The bean holds the audio address, the sentence and its translation. The sheet takes its text
    // from here, not from the word on the page.
    postStepDone(StepType::learn, LearnBackBean{LearnBackType::senEvaluating, "https://voice.test/sen.mp3",
                                                "I like apples.", "我喜欢苹果。"});
    m_env.advance(400);
    QCOMPARE(m_window->navigator->depth(), depth + 1);
    core::Route *sheet = m_window->navigator->topRoute();
    QCOMPARE(sheet->type(), core::RouteType::modalBottomSheet);
    auto *sentence = sheet->widget()->findChild<SenEvaluatingView *>();
    QVERIFY(sentence);
    QCOMPARE(sentence->sentence(), QString("I like apples."));
    // Cleared by hand so that the check after pop shows that closing the sheet sets the flag, and
    // does not pass on a value left from before.
    WriteController::to()->writeFocusSuppressed.set(false);
    m_window->navigator->pop();
    m_env.settle();
    QTRY_VERIFY(WriteController::to()->writeFocusSuppressed.value());
}

void WordStudyPageTest::quickTapsMoveOneWord()
{
    WordDetailPage *page = openPage(planParam());
    QVERIFY(!page->previousButton()->isFilled());
    // Clicks at 0, 100 and 200 ms count as one, so the page ends on index 1 and not on index 3.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(page->nextButton(), Qt::LeftButton);
        m_env.advance(100);
    }
    m_env.advance(600);
    QCOMPARE(page->state()->currentWordIndex(), 1);
    QCOMPARE(page->wordTabs()->currentIndex(), 1);
    // The middle word has neighbours on both sides, so both buttons are filled.
    QVERIFY(page->previousButton()->isFilled());
    QVERIFY(page->nextButton()->isFilled());
}

void WordStudyPageTest::wordTabHidesWordInSpellAndWrite()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    // One entry per step index: the word is readable in 学, 读 and 练 and masked in 拼 and 写. The tab
    // of banana is compared too, because the mask applies to the current word.
    const QStringList shown{"apple", "apple", "apple", "**", "**"};
    for (int step = 0; step < 5; ++step) {
        studyTo(state, step);
        QCOMPARE(page->wordTabs()->tabAt(0)->text(), shown.at(step));
        QCOMPARE(page->wordTabs()->tabAt(1)->text(), QString("banana"));
        // Tapping the current tab changes nothing, so the mask stays while the step hides the word.
        QTest::mouseClick(page->wordTabs()->tabAt(0), Qt::LeftButton);
        m_env.advance(600);
        QCOMPARE(state->currentStepIndex(), step);
        QCOMPARE(page->wordTabs()->tabAt(0)->text(), shown.at(step));
    }
}

void WordStudyPageTest::notebookMarkSurvivesMovingAway()
{
    // The notebook tap depends on the learner being logged in; the probe answers yes so that no
    // real login is needed.
    core::PlatformDialog::setLoginProbe([]() { return true; });
    // Stands in for the notebook sheet: it reports the word as added and then closed, all within
    // the call, so no sheet has to be operated.
    LearnView::setNotebookSheetOpener([](QWidget *, qint64, const QString &, std::function<void(bool)> onResult,
                                         std::function<void()> onClosed) {
        onResult(true);
        onClosed();
    });
    WordDetailPage *page = openPage(planParam());
    auto *learn = qobject_cast<LearnView *>(page->stepView(StepType::learn));
    QVERIFY(learn);
    const QString added = QStringLiteral("assets/svg/article/cancel_new_word_icon.svg");
    // Makes sure the mark is absent beforehand, or the compare after the tap would prove nothing.
    QVERIFY(learn->notebookIcon() != added);
    learn->tapNotebook();
    m_env.settle();
    QCOMPARE(learn->notebookIcon(), added);
    // The mark is kept in the word's data as well as shown by the icon. That is what lets it
    // return after the view has been used for another word.
    QCOMPARE(currentWordBean()->newWordStatus.value_or(model::JsonNumber(0)).toInt(), 1);

    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    m_env.advance(600);
    QCOMPARE(currentWordBean()->wordName, std::optional<QString>("banana"));
    // The same LearnView shows each word in turn, so the icon has to follow banana's own status
    // and not keep apple's.
    QVERIFY(learn->notebookIcon() != added);
    QTest::mouseClick(page->previousButton(), Qt::LeftButton);
    m_env.advance(600);
    QCOMPARE(currentWordBean()->wordName, std::optional<QString>("apple"));
    QCOMPARE(learn->notebookIcon(), added);
    // The opener is static and would otherwise stay in place for the tests that follow.
    LearnView::setNotebookSheetOpener({});
}

void WordStudyPageTest::lateAnswerForEarlierWordNeverShows()
{
    // A list whose words come one at a time, so each word change asks the server.
    WordDetailPage *page = openPage(WordDetailParam::bookCourseWord("Unit 1", {5, 6, 11, 0}));
    WordDetailPageState *state = page->state();
    // The reply is prepared as usual and held back just for word 12, banana, so the other words
    // are still answered at once.
    m_env.server.setHandler([](const testsupport::RecordedRequest &request) {
        FakeReply reply = Environment::wordReply(request);
        if (request.path == kDetailPath && request.json().value("wordsBasicId", 0) == 12)
            reply.held();
        return reply;
    });
    state->clickPreviousOrNext(WordDetailPageState::nextWord);
    m_env.advance(600); // banana asked, held
    // Confirms that banana has been requested and is waiting. Without a held reply the release
    // further down would test nothing.
    QTRY_COMPARE(m_env.server.heldCount(), 1);
    state->clickPreviousOrNext(WordDetailPageState::tabTap, 2);
    m_env.advance(600); // cherry answered
    QTRY_COMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("cherry"));
    // Banana's answer now arrives after cherry's. It belongs to a word the learner has left, so it
    // must not replace the details on show.
    m_env.server.release();
    m_env.advance(600);
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("cherry"));
    QCOMPARE(state->currentWordIndex(), 2);
}

// The tab moves ahead of the server's answer, so a failed fetch has to undo it: tab, word index
// and details must all be back at apple, or the row would mark a word whose content is not shown.
void WordStudyPageTest::failedWordFetchPutsTabBack()
{
    WordDetailPage *page = openPage(WordDetailParam::bookCourseWord("Unit 1", {5, 6, 11, 0}));
    WordDetailPageState *state = page->state();
    m_env.server.setHandler([](const testsupport::RecordedRequest &request) {
        if (request.path == kDetailPath && request.json().value("wordsBasicId", 0) == 13)
            return FakeReply::withStatus(500);
        return Environment::wordReply(request);
    });
    // Tab 2 is cherry, id 13, the one word for which the handler returns an error.
    QTest::mouseClick(page->wordTabs()->tabAt(2), Qt::LeftButton);
    QCOMPARE(page->wordTabs()->currentIndex(), 2); // the tab moves at once
    m_env.advance(600);
    QTRY_COMPARE(state->currentWordIndex(), 0);
    QCOMPARE(page->wordTabs()->currentIndex(), 0);
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("apple"));
    // A tap on the same tab tries again.
    m_env.serveWords();
    // The failed attempt must leave nothing behind that blocks this word, so the same tap succeeds
    // once the server answers again.
    QTest::mouseClick(page->wordTabs()->tabAt(2), Qt::LeftButton);
    m_env.advance(600);
    QTRY_COMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("cherry"));
}

void WordStudyPageTest::longListBuildsOnlyTheTabsInView()
{
    // Five hundred words; only the tabs near the visible part of the row exist as widgets.
    std::vector<std::pair<qint64, std::string>> words;
    // Ids run from 1001 to 1500 and names from 1 to 500, so the word at index 400 has id 1401 and
    // the name internationalization401.
    for (int i = 1; i <= 500; ++i)
        words.emplace_back(1000 + i, "internationalization" + std::to_string(i));
    // The handler stays installed after this function returns, so it holds its own copy of the
    // list.
    m_env.server.setHandler([words](const testsupport::RecordedRequest &request) {
        if (request.path == kPlanTopPath)
            return FakeReply::envelope(topJson(words, 0));
        if (request.path == kPlanListPath) {
            // The batch starts at the requested word and holds up to ten, cut off at the last id:
            // a request for 1495 gets the six words 1495 to 1500.
            const qint64 id = request.json().value("wordsBasicId", qint64(1001));
            Json batch = Json::array();
            for (qint64 i = id; i < id + 10 && i <= 1500; ++i)
                batch.push_back(detailJson(i, "internationalization" + std::to_string(i - 1000)));
            return FakeReply::envelope(Json{{"data", batch}});
        }
        return Environment::wordReply(request);
    });
    WordDetailPage *page = openPage(WordDetailParam::plan("今日计划", {8, 1001}));
    QVERIFY(page);
    WordTabBar *tabs = page->wordTabs();
    QCOMPARE(tabs->count(), 500);
    QVERIFY(tabs->tabAt(0));
    QVERIFY(tabs->tabAt(0)->isCurrent());
    // The bound of 40 leaves room for the visible tabs and some on either side, yet is far below
    // the 500 a full build would give.
    QVERIFY2(tabs->builtCount() < 40, qPrintable(QString::number(tabs->builtCount())));
    // tabAt returns null for a word whose tab is not built at the moment, although count includes
    // it.
    QVERIFY(!tabs->tabAt(499));

    // A tab counts as shown when its whole rectangle, mapped to the row's coordinates, lies inside
    // the row. A tab cut off at the edge does not pass.
    const auto shownInRow = [tabs](int index) {
        WordTab *tab = tabs->tabAt(index);
        if (!tab || !tab->isVisible())
            return false;
        const QRect box(tab->mapTo(tabs, QPoint(0, 0)), tab->size());
        return tabs->rect().contains(box);
    };
    // A far word: its tab is built, current and scrolled into view; the built tabs stay few.
    page->state()->clickPreviousOrNext(WordDetailPageState::tabTap, 400);
    m_env.advance(600);
    QTRY_COMPARE(page->state()->currentWordIndex(), 400);
    QCOMPARE(tabs->currentIndex(), 400);
    QVERIFY(shownInRow(400));
    QVERIFY(tabs->tabAt(400)->isCurrent());
    QCOMPARE(tabs->tabAt(400)->text(), QString("internationalization401"));
    // Once the row has moved away, the first word has no tab any more; tabs are given up behind
    // the view as well as built ahead of it.
    QVERIFY(!tabs->tabAt(0));
    QVERIFY(tabs->builtCount() < 40);

    // A tap on a neighbouring tab, a reused widget, reaches the word it shows now.
    QVERIFY(tabs->tabAt(401));
    QTest::mouseClick(tabs->tabAt(401), Qt::LeftButton);
    // Compared before any time passes: the tap itself marks the tab, and the word follows later.
    QCOMPARE(tabs->currentIndex(), 401);
    m_env.advance(600);
    QTRY_COMPARE(page->state()->currentWordIndex(), 401);
    QTRY_COMPARE(WordDetailController::to()->detailState.value().bean->wordName.value(), QString("internationalization402"));
    QVERIFY(shownInRow(401));
}

void WordStudyPageTest::openedAtALaterWordShowsItsTab_data()
{
    // The last word is tried as well as a middle one because the row cannot scroll any further
    // there.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("middle_landscape") << 500 << true;
    QTest::newRow("middle_portrait") << 500 << false;
    QTest::newRow("last_landscape") << 999 << true;
    QTest::newRow("last_portrait") << 999 << false;
}

void WordStudyPageTest::openedAtALaterWordShowsItsTab()
{
    // A plan resumed in the middle of a long list: the tab of the word it resumes at is in
    // view and marked, although the row is laid out only after the list has arrived.
    QFETCH(int, index);
    QFETCH(bool, landscape);
    if (!landscape) {
        // The landscape window made by init is destroyed first. Assigning directly would build the
        // new window while the old one still exists.
        m_window.reset();
        m_window = std::make_unique<WidgetTestWindow>(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    }
    std::vector<std::pair<qint64, std::string>> words;
    // Here numbering starts at 0, so index, name and id agree: index 500 is word500 with id 1500.
    for (int i = 0; i < 1000; ++i)
        words.emplace_back(1000 + i, "word" + std::to_string(i));
    m_env.server.setHandler([words, index](const testsupport::RecordedRequest &request) {
        // The list reply names the index to resume at, which matches the id in the opening
        // parameter below.
        if (request.path == kPlanTopPath)
            return FakeReply::envelope(topJson(words, index));
        if (request.path == kPlanListPath) {
            const qint64 id = request.json().value("wordsBasicId", qint64(1000));
            Json batch = Json::array();
            // For the last word, id 1999, the batch holds that single word because the ids end
            // below 2000.
            for (qint64 i = id; i < id + 10 && i < 2000; ++i)
                batch.push_back(detailJson(i, "word" + std::to_string(i - 1000)));
            return FakeReply::envelope(Json{{"data", batch}});
        }
        return Environment::wordReply(request);
    });
    WordDetailPage *page = openPage(WordDetailParam::plan("今日计划", {8, 1000 + index}));
    QVERIFY(page);
    m_env.advance(600);
    WordTabBar *tabs = page->wordTabs();
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1000);
    QTRY_COMPARE(tabs->currentIndex(), index);
    WordTab *tab = tabs->tabAt(index);
    // Checks the pointer before it is used, since a tab outside the built range is null.
    QVERIFY2(tab && tab->isVisible(), "the current word's tab was never built: the row stayed at its start");
    QVERIFY(tab->isCurrent());
    const QRect box(tab->mapTo(tabs, QPoint(0, 0)), tab->size());
    QVERIFY2(tabs->rect().contains(box), qPrintable(QString("tab at %1,%2 %3x%4 outside the row of width %5")
                                                         .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                         .arg(tabs->width())));
}

// ---- step entry

void WordStudyPageTest::stepEntryCommandsAndSound()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    auto *learn = WordDetailLeanController::to();
    m_env.advance(400);
    // Command 1 sets the learn step's own reading going; on the other steps it is 0, as the loop
    // below checks.
    QCOMPARE(learn->learnVoiceState.value().command, 1); // the first step is 学
    const QString voice = QString::fromStdString(voiceOf(11));

    // What each step is expected to do on entry: the audio address it plays and whether the
    // writing field is kept from taking the focus.
    struct Row {
        int step;
        QString sound;
        bool focusSuppressed;
    };
    // 拼 plays the syllable recording where the others play the word, and 写 is the one step that
    // leaves the focus free, because the learner types there.
    const std::vector<Row> rows{
        {1, voice, true},
        {2, voice, true},
        {3, QStringLiteral("https://voice.test/syllable-11.mp3"), true},
        {4, voice, false},
    };
    for (const Row &row : rows) {
        // Counted anew for each step, so the compares look at the sound of this change alone.
        const int before = m_env.audio->sources().size();
        state->changeStep(row.step, false);
        m_env.advance(300);
        QCOMPARE(learn->learnVoiceState.value().command, 0);
        QCOMPARE(WriteController::to()->writeFocusSuppressed.value(), row.focusSuppressed);
        // Together with the 300 ms above this makes 690 ms without a sound; 20 ms more reach 710,
        // by when exactly one must have started. The entry sound is thus due at about 700 ms.
        m_env.advance(390);
        QCOMPARE(m_env.audio->sources().size(), before);
        m_env.advance(20);
        QTRY_COMPARE(m_env.audio->sources().size(), before + 1);
        QCOMPARE(m_env.audio->sources().last(), row.sound);
        // Lets the effects of this change run out before the next step is entered.
        m_env.advance(1000);
    }
    state->changeStep(0, false);
    m_env.advance(400);
    QCOMPARE(learn->learnVoiceState.value().command, 1);
}

void WordStudyPageTest::quickSeriesOfChangesPlaysOnce()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    // Anything the opening itself plays is over before the counting starts.
    m_env.advance(1400);
    const int before = m_env.audio->sources().size();
    // Changes at 0, 100 and 200 ms each come before the previous one's sound is due. The sound
    // that was waiting must be dropped, leaving just the one for the last change.
    state->changeStep(1, false);
    m_env.advance(100);
    state->changeStep(2, false);
    m_env.advance(100);
    state->changeStep(1, false);
    m_env.advance(2000);
    QCOMPARE(m_env.audio->sources().size(), before + 1);
}

// ---- closing

void WordStudyPageTest::secondVisitStillResetsTheSpellStep()
{
    // The controllers go away when the page closes, so the second visit works with a new
    // SpellController. A listener still tied to the first visit's object would let the first pass
    // succeed and the second fail.
    for (int visit = 0; visit < 2; ++visit) {
        WordDetailPage *page = openPage(planParam());
        QVERIFY(page);
        SpellController *spell = SpellController::to();
        QVERIFY2(spell, "visit " + QByteArray::number(visit));
        // Watches the controller of this visit. Moving to the next word must signal it exactly
        // once, neither missed nor doubled.
        QSignalSpy resets(spell->spellListen.notifier(), &core::ObservableSignal::changed);
        page->state()->clickPreviousOrNext(WordDetailPageState::nextWord);
        m_env.advance(600);
        QCOMPARE(resets.count(), 1);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        m_env.settle();
        // The next visit may begin only after the controller is gone, or it would find the old one
        // and the second pass would test nothing new.
        QTRY_VERIFY(!core::ControllerRegistry::instance().isPrepared<SpellController>());
    }
}

void WordStudyPageTest::closingReportsOpenedPlanWords_data()
{
    // The expected ids stand in the order in which the words were first opened, beginning with
    // banana at 12. The review row adds the study day from its parameter, and the notebook row
    // expects no report, shown by an empty path.
    QTest::addColumn<WordDetailParam>("param");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    QTest::newRow("plan") << WordDetailParam::plan("今日计划", {8, 12}) << kPlanReportPath
                          << Json{{"planId", 8}, {"wordsBasicIdList", Json::array({12, 13, 11})}};
    QTest::newRow("review") << WordDetailParam::planReview("复习", {9, 3, 12}) << kReviewReportPath
                            << Json{{"planId", 9}, {"wordsBasicIdList", Json::array({12, 13, 11})}, {"studyDay", 3}};
    QTest::newRow("notebook") << WordDetailParam::selfWord("我的词本", {7, 12}) << QString() << Json();
}

void WordStudyPageTest::closingReportsOpenedPlanWords()
{
    QFETCH(WordDetailParam, param);
    QFETCH(QString, path);
    QFETCH(Json, body);
    // The 1 makes the list start at banana, in line with the opening id 12 in each row.
    m_env.server.setHandler([](const testsupport::RecordedRequest &request) { return Environment::wordReply(request, 1); });
    WordDetailPage *page = openPage(param);
    WordDetailPageState *state = page->state();
    for (int tab : {2, 0, 2, 1}) { // banana (opening), cherry, apple, cherry again, banana again
        state->clickPreviousOrNext(WordDetailPageState::tabTap, tab);
        m_env.advance(600);
    }
    // The words are visited as 12, 13, 11, 13, 12; returning to a word does not list it again or
    // change its place.
    QCOMPARE(state->learnIds(), (std::vector<qint64>{12, 13, 11}));
    // Opening and moving have sent requests of their own, so the record is emptied to leave what
    // closing sends.
    m_env.server.clearRequests();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    m_env.settle();
    // Waits in real time so that a report has the chance to arrive, which matters most for the row
    // that expects none.
    QTest::qWait(300);
    // Adding both paths catches a report sent to the wrong one as well as one sent twice.
    QCOMPARE(m_env.server.count(kPlanReportPath) + m_env.server.count(kReviewReportPath), path.isEmpty() ? 0 : 1);
    if (!path.isEmpty())
        QCOMPARE(dumpOf(m_env.server.last(path).json()), dumpOf(body));
    // The details and the write flag are shared beyond this page, so closing has to clear them or
    // the next visit would start with old values.
    QVERIFY(WordDetailUtils::allWordsDetailMap().isEmpty());
    QVERIFY(!WriteController::to()->isWriteStep.value());
}

// ---- settings

void WordStudyPageTest::settingsPanelRules()
{
    // Show card and auto next are stored as false so that the loop at the end can tell them from a
    // report that filled in true.
    QVERIFY(m_env.storeConfig(R"({"showCard":false,"autoRead":true,"autoNext":false,"learnOrderSetting":[)"
                              R"({"type":0,"title":"学","isSwitch":true},{"type":1,"title":"读","isSwitch":true},)"
                              R"({"type":2,"title":"练","isSwitch":true},{"type":3,"title":"拼","isSwitch":true},)"
                              R"({"type":4,"title":"写","isSwitch":true}]})"));
    struct Report {
        QString record;
        int kind;
        int restore;
    };
    // Declared before the view because its callback holds a reference to the list; locals are
    // destroyed in reverse order, so the list outlives the view.
    std::vector<Report> reports;
    TopRightConfigView view([&reports](const WordDetailSetting &setting, int kind, int restore) {
        reports.push_back({QString::fromStdString(setting.toJson().dump()), kind, restore});
    });
    m_env.settle();
    QCOMPARE(orderText(view.orderList()), QString("学读练拼写"));

    // Four switches go off one by one; the last one is refused.
    for (int row = 0; row < 4; ++row)
        view.setStepSwitch(row, false);
    QCOMPARE(reports.size(), size_t(4));
    // Refused because it is the last step still on: a toast appears, no report is sent and the
    // switch stays as it was.
    view.setStepSwitch(4, false);
    QCOMPARE(m_toasts, QStringList{"最少一个学习项!"});
    QCOMPARE(reports.size(), size_t(4));
    QCOMPARE(orderText(view.orderList()), QString("学-读-练-拼-写"));

    // The first row dragged below the last goes to the end.
    view.moveRow(0, 5);
    // The target counts places before the row is taken out, so 5 is one past the last of five
    // rows. The switches travel with their rows: 学 arrives still off and 写 still on.
    QCOMPARE(orderText(view.orderList()), QString("读-练-拼-写学-"));
    QCOMPARE(reports.back().kind, kStepsChanged);
    QCOMPARE(reports.back().restore, 0);

    view.setAutoRead(false);
    // A change of auto read is reported under its own kind, so the receiver can tell it from a
    // change to the steps and need not rebuild them.
    QCOMPARE(reports.back().kind, kAutoReadChanged);
    QCOMPARE(orderText(view.orderList()), QString("读-练-拼-写学-"));

    view.restoreDefaults();
    QCOMPARE(orderText(view.orderList()), QString("学读练拼写"));
    QCOMPARE(reports.back().kind, kStepsChanged);
    // Restoring reports the same kind as an edit of the steps; the third value, 1 here and 0 for
    // an edit, tells them apart.
    QCOMPARE(reports.back().restore, 1);
    // Auto read keeps its value; show card and auto next are carried through every report.
    QVERIFY(!view.autoRead());
    for (const Report &report : reports) {
        // The record is compared as text, so this also relies on showCard being the first key
        // written.
        QVERIFY2(report.record.startsWith(R"({"showCard":false,)"), qPrintable(report.record));
        QVERIFY2(report.record.contains(R"("autoNext":false)"), qPrintable(report.record));
    }
}

void WordStudyPageTest::settingsReportsReshapeThePage()
{
    WordDetailPage *page = openPage(planParam());
    WordDetailPageState *state = page->state();
    studyTo(state, 2);
    page->openSettings();
    m_env.settle();
    TopRightConfigView *view = page->configView();
    QVERIFY(view);
    QTRY_COMPARE(orderText(view->orderList()), QString("学读练拼写"));

    // Switching off the current step takes the page to the first remaining step.
    view->setStepSwitch(2, false);
    m_env.advance(200);
    QCOMPARE(stepsOf(*state), QString("学读拼写"));
    QCOMPARE(state->currentStepIndex(), 0);
    QCOMPARE(page->stepBar()->nodeCount(), 4);
    // The stored record keeps the step with its switch off while the page leaves it out of its
    // list, which is how the panel can still offer it later.
    QVERIFY(m_env.storedConfig().contains(R"({"type":2,"title":"练","isSwitch":false})"));

    view->restoreDefaults();
    m_env.advance(200);
    QCOMPARE(stepsOf(*state), kAllSteps);
    QCOMPARE(state->currentStepIndex(), 0);

    // Dragging the first row's handle below the last row puts 学 at the end.
    QWidget *handle = view->findChild<QWidget *>("orderRow_0")->findChild<QWidget *>("dragHandle");
    QVERIFY(handle);
    // The press is sent separately from move and release so that the layout can be examined in the
    // middle of the drag.
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    m_env.settle();
    const QPoint below = handle->mapFrom(view, view->rowRect(4).bottomLeft() + QPoint(10, -2));
    // The places are noted before the row moves, because rowRect gives current positions during
    // the drag.
    const QRect firstPlace = view->rowRect(0);
    const QRect secondPlace = view->rowRect(1);
    const QRect fourthPlace = view->rowRect(3);
    const int rowHeight = firstPlace.height();
    // While it moves, the row follows the pointer and the rows it passed close up behind it.
    const QPoint overThird = handle->mapFrom(view, QPoint(firstPlace.left() + 10, view->rowRect(2).center().y() + 3));
    // Built by hand so that the event carries the left button as held down while the pointer
    // moves.
    QMouseEvent move(QEvent::MouseMove, overThird, handle->mapToGlobal(overThird), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QVERIFY(qAbs(view->rowRect(0).center().y() - handle->mapTo(view, overThird).y()) <= rowHeight / 2);
    // The pointer is just past the middle of the third row, so rows 1 and 2 have each moved up one
    // place while row 3 stays. The index passed to rowRect still means the order before the drag.
    QCOMPARE(view->rowRect(1).top(), firstPlace.top());
    QCOMPARE(view->rowRect(2).top(), secondPlace.top());
    QCOMPARE(view->rowRect(3).top(), fourthPlace.top());
    QVERIFY(orderText(view->orderList()).startsWith(QString("学"))); // nothing is reported before the drop
    QTest::mouseRelease(handle, Qt::LeftButton, {}, below);
    m_env.advance(200);
    QCOMPARE(orderText(view->orderList()), QString("读练拼写学"));
    QCOMPARE(stepsOf(*state), QString("读练拼写学"));
    // Puts 学 back in front and makes it the current step, which the auto read check below needs.
    view->restoreDefaults();
    m_env.advance(200);

    // Auto read restarts the learn step's reading when it is current.
    QSignalSpy learn(WordDetailLeanController::to()->learnVoiceState.notifier(), &core::ObservableSignal::changed);
    // No time is advanced before the compares, so the restart must happen within this call and
    // exactly once.
    view->setAutoRead(false);
    QCOMPARE(learn.count(), 1);
    QCOMPARE(WordDetailLeanController::to()->learnVoiceState.value().command, 1);
    QCOMPARE(WordDetailController::to()->wordDetailSettingState.value().setting->autoRead.value(), false);

    m_window->navigator->pop();
    m_env.settle();
    QTRY_VERIFY(WriteController::to()->writeFocusSuppressed.value());
}

// ---- keyboard

void WordStudyPageTest::keyboardLiftsTheButtonRow_data()
{
    QTest::addColumn<bool>("landscape");
    // The lift depends on the form of the window, 80 in the large one and 50 in the narrow one,
    // and not on the kind of keyboard.
    QTest::addColumn<int>("lift");
    QTest::newRow("large window") << true << 80;
    QTest::newRow("narrow window") << false << 50;
}

void WordStudyPageTest::keyboardLiftsTheButtonRow()
{
    QFETCH(bool, landscape);
    QFETCH(int, lift);
    if (!landscape) {
        m_window.reset();
        m_window = std::make_unique<WidgetTestWindow>(QSize(375, 812), WidgetTestWindow::kPortraitDesign);
    }
    WordDetailPage *page = openPage(planParam());
    // Measured with the keyboard closed, so the compares below depend on the shift and not on the
    // layout's own numbers.
    const int rest = page->moveRow()->y();
    for (const auto type : {core::KeyboardType::system, core::KeyboardType::custom}) {
        // Keyboard changes arrive on the shared event bus, so the test sends the events there and
        // needs no real keyboard. After each close the row must be back at rest, or the second
        // kind would start from a shifted place.
        core::CustomKeyboardEvent open;
        open.type = core::KeyboardEventType::open;
        open.keyboardType = type;
        core::EventBusHelper::eventBus().fire(open);
        m_env.settle();
        QCOMPARE(page->state()->keyboardOffset.value(), lift);
        QCOMPARE(page->moveRow()->y(), rest - lift);
        core::CustomKeyboardEvent close;
        close.type = core::KeyboardEventType::close;
        close.keyboardType = type;
        core::EventBusHelper::eventBus().fire(close);
        m_env.settle();
        QCOMPARE(page->state()->keyboardOffset.value(), 0);
        QCOMPARE(page->moveRow()->y(), rest);
    }
}

// ---- swipes

void WordStudyPageTest::stepPagesFollowADragAndKeepTaps()
{
    // Installed before the page opens, because the learn step needs two sentences for its pager to
    // have something to turn.
    m_env.server.setHandler(withSentences);
    WordDetailPage *page = openPage(planParam());
    QVERIFY(page);
    WordDetailPageState *state = page->state();
    StepPager *steps = page->stepPager();
    auto *sentences = steps->page(0)->findChild<LearnSenView *>();
    QVERIFY(sentences);
    QCOMPARE(sentences->pageCount(), 2);
    // This pager lies inside the learn step, which is itself a page of the step pager, so a
    // horizontal drag could be meant for either of them.
    auto *sentencePager = sentences->findChild<core::HorizontalPager *>();
    QVERIFY(sentencePager);

    // A drag on a sentence pages the sentences and leaves the step where it is, also when it
    // pushes on past the last sentence.
    for (int expected : {1, 1}) {
        // Looked up again on each pass, since the first drag brings another sentence page into
        // view.
        QLabel *sentence = labelOwnedBy(sentencePager->page(sentences->currentPage()), sentencePager);
        QVERIFY(sentence);
        // A negative distance drags to the left, towards the next page. The first pass goes from 0
        // to 1, the second has no further sentence and must stay at 1 without passing the drag on
        // to the steps.
        testsupport::dragHorizontally(sentence, -sentences->width() / 2);
        // Both pagers must be at rest before positions are compared, as the outer one could still
        // be sliding back.
        QTRY_VERIFY(!sentencePager->isMoving() && !steps->isMoving());
        m_env.settle();
        QCOMPARE(sentences->currentPage(), expected);
        QCOMPARE(state->currentStepIndex(), 0);
        QCOMPARE(steps->page(0)->x(), 0);
    }

    // A drag that starts on a label of the step itself turns the step, and back.
    QLabel *meaning = labelOwnedBy(steps->page(0), steps);
    QVERIFY(meaning);
    // This label belongs to the step itself and not to a sentence, so the same gesture now turns
    // the step page.
    testsupport::dragHorizontally(meaning, -steps->width() / 2);
    QTRY_COMPARE(state->currentStepIndex(), 1);
    QTRY_VERIFY(!steps->isMoving());
    QCOMPARE(page->stepBar()->current(), 1);
    QCOMPARE(steps->page(1)->x(), 0);
    QLabel *readLabel = labelOwnedBy(steps->page(1), steps);
    QVERIFY(readLabel);
    // A positive distance drags to the right, back to the previous step.
    testsupport::dragHorizontally(readLabel, steps->width() / 2);
    QTRY_COMPARE(state->currentStepIndex(), 0);
    QTRY_VERIFY(!steps->isMoving());
    m_env.advance(1400); // past the change lock

    // The step views are kept: the learn step comes back on the sentence it was left at.
    QCOMPARE(sentences->currentPage(), 1);

    // A tap on a button of the sentence card, and one that wobbles a little, stay taps: each
    // opens the sentence sheet of the sentence in view.
    auto *evaluate = sentences->findChild<QWidget *>(QStringLiteral("sentenceEvaluate"));
    QVERIFY(evaluate);
    const int depth = m_window->navigator->depth();
    // A press without movement and one that slips by 4 pixels must both count as a click on the
    // button and not as the start of a page drag.
    for (int wobble : {0, 4}) {
        testsupport::dragHorizontally(evaluate, wobble);
        m_env.advance(400);
        QCOMPARE(m_window->navigator->depth(), depth + 1);
        // The second sentence is expected because the pager was left on it before the steps were
        // turned.
        QCOMPARE(m_window->navigator->topRoute()->widget()->findChild<SenEvaluatingView *>()->sentence(),
                 QString("Apples are red."));
        m_window->navigator->pop();
        m_env.advance(400);
        QCOMPARE(m_window->navigator->depth(), depth);
    }
    QCOMPARE(state->currentStepIndex(), 0);
}

// ---- screenshots

void WordStudyPageTest::screenshots_data()
{
    // learn, read and practice show the steps of the 20-letter word, phrase the learn step of
    // the phrase; single, settings, loading and failure the page's other forms.
    QTest::addColumn<QString>("view");
    // Eight views in two orientations give sixteen rows, each named like the end of its picture,
    // such as learn_portrait.
    QTest::addColumn<bool>("landscape");
    for (const char *view : {"learn", "phrase", "read", "practice", "single", "settings", "loading", "failure"}) {
        QTest::newRow(qPrintable(QString("%1_landscape").arg(view))) << QString(view) << true;
        QTest::newRow(qPrintable(QString("%1_portrait").arg(view))) << QString(view) << false;
    }
}

void WordStudyPageTest::screenshots()
{
    QFETCH(QString, view);
    QFETCH(bool, landscape);
    if (!landscape) {
        m_window.reset();
        m_window = std::make_unique<WidgetTestWindow>(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    }
    // The phrase is the second entry of the long word list; the other views open the first entry.
    const int startIndex = view == "phrase" ? 1 : 0;
    m_env.server.setHandler([view, startIndex](const testsupport::RecordedRequest &request) {
        // Picture requests are let through in the failure view, so the page fails on its data
        // alone.
        if (view == "failure" && !request.path.startsWith(kPicturePrefix))
            return FakeReply::withStatus(500);
        FakeReply reply = Environment::longWordReply(request, startIndex);
        if (view == "loading")
            reply.held();
        return reply;
    });
    const auto &[wordId, wordName] = kLongWords.at(startIndex);
    const WordDetailParam param =
        view == "single" ? WordDetailParam::bookPageOneWord(testsupport::kLongChineseTitle, wordId, QString::fromStdString(wordName))
                         : WordDetailParam::plan(testsupport::kLongChineseTitle, {8, wordId});
    WordDetailPage *page = openPage(param, view != "loading");
    QVERIFY(page);
    // A page for a single word has no row of tabs and no previous button, so both are null here,
    // and it shows a title label instead.
    if (view == "single") {
        QVERIFY(!page->wordTabs());
        QVERIFY(!page->previousButton());
        QVERIFY(page->findChild<QLabel *>("pageTitle"));
    }
    m_env.advance(400);
    if (view == "read") {
        studyTo(page->state(), 1);
    } else if (view == "practice") {
        studyTo(page->state(), 2);
        auto *practice = page->findChild<PracticeView *>();
        QVERIFY(practice);
        practice->tapOption(3); // the long option, wrong
        m_env.settle();
    } else if (view == "settings") {
        page->openSettings();
        m_env.settle();
        QTest::qWait(100);
    }
    // While loading, the replies are held and pictures cannot arrive, and the failure form has no
    // word content to wait for. The other views are taken after their pictures are in.
    if (view != "loading" && view != "failure")
        QVERIFY(testsupport::waitForPictures(page));
    QWidget *shot = &m_window->window;
    QVERIFY(!testsupport::snapshotAndCheck(shot, QString("wordstudy_%1_%2").arg(view, landscape ? "landscape" : "portrait"))
                 .isEmpty());
    // Released after the picture is taken, so cleanup does not begin with replies still held.
    if (view == "loading")
        m_env.server.release();
}

// The test class with its Q_OBJECT macro is defined in this source file, so the moc file has to be
// included after it; without that the class has no meta-object and does not link.
QTEST_MAIN(WordStudyPageTest)
#include "tst_word_study_page.moc"
