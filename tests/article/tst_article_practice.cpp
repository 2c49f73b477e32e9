// The practice tab and its result page: one answer per question with its sound and counts,
// "解析" as an error, the unfinished-questions notice, the report sent by the result page and
// the question it shows first, the question kept across a layout switch, the article-text
// sheet closing in the landscape layout, and screenshots.

#include "ArticleTestSupport.h"
#include "LongContentServer.h"
#include "ShotStill.h"
#include "WholeProgramSupport.h"

#include "core/base/Snackbar.h"
#include "page/article/article_read_tab/ArticleTabPager.h"
#include "page/article/article_read_tab/ArticleWidgets.h"
#include "page/article/article_read_tab/practice/PracticeFinishPage.h"
#include "page/article/article_read_tab/practice/PracticeResults.h"
#include "page/article/article_read_tab/paragraph/ExtensiveParagraphList.h"
#include "page/article/article_read_tab/practice/PracticeTabPage.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

using namespace article;
using namespace articletest;
using model::sw_book_read_other_detail::ExercisesList;

namespace {

// Checks the practice tab and its result page, together with the pure functions that build the
// report. A tap on an option goes through the page to its handler, which keeps the counts and the
// analysis flag, while the page keeps the chosen keys; the result page then gets the exercises,
// those keys and the counts, and sends the report itself. An answer rebuilds the question's
// options on a later turn of the event loop, so cards are looked up again after a tap instead of
// being kept. The helpers below do these lookups and tell when a question has settled.
PracticeTabPage *practicePage(ArticleReadTabView *view)
{
    return view->findChild<PracticeTabPage *>();
}

// A reply without exercises gives an empty list, so callers need not deal with an absent one.
Exercises exercisesFrom(const Json &other)
{
    return model::sw_book_read_other_detail::SwBookReadOtherDetail::fromJson(other).exercisesList.value_or(Exercises{});
}

// Searches only the page of the given question, so cards of other questions are not mixed in. The
// list is empty while the pager has no such page; callers that index into it must know the
// question is built.
QList<TapBox *> optionCards(PracticeTabPage *page, int question)
{
    auto *scroll = page->pager()->page(question);
    return scroll ? scroll->findChildren<TapBox *>(QStringLiteral("optionCard")) : QList<TapBox *>{};
}

// Whether question `question` shows its options, and its answer when `answered`.
bool questionShown(PracticeTabPage *page, int question, bool answered)
{
    // The pager can be null while the page rebuilds, and the callers poll this function during
    // that time.
    QWidget *scroll = page->pager() ? page->pager()->page(question) : nullptr;
    if (!scroll || optionCards(page, question).isEmpty() || !optionCards(page, question).first()->isVisible())
        return false;
    auto *answer = scroll->findChild<QWidget *>(QStringLiteral("answerSection"));
    // A comparison, not a plain "and": with `answered` false the answer section must be absent or
    // hidden, so a visible one makes the result false.
    return answered == (answer && answer->isVisible());
}

// Every height the watched widget takes.
class HeightLog : public QObject {
public:
    // The watched widget becomes the parent, so the log is deleted with it and nobody has to
    // remove the filter by hand.
    explicit HeightLog(QWidget *watched) : QObject(watched) { watched->installEventFilter(this); }
    // In order of arrival; it stays empty if the widget is never resized.
    QList<int> heights;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The resize event arrives after the new size is set, so height() is already the new one.
        // Returning false lets the widget handle the event as usual.
        if (event->type() == QEvent::Resize)
            heights << static_cast<QWidget *>(watched)->height();
        return false;
    }
};

} // namespace

// Questions are counted from 0 in the page, the pager and the chosen options, but their order
// numbers in the report start at 1. The result page tests push PracticeFinishPage themselves,
// while tests of the tab open the article with tab index 2.
class ArticlePracticeTest : public QObject {
    Q_OBJECT
private slots:
    void resultRules_data();
    void resultRules();
    void noExercisesShowsOnlyTheNotice();
    void oneAnswerPerQuestionWithSoundAndCounts();
    void firstOptionPictureMakesAllPictures();
    void analysisCountsAnErrorAndBlocksAnswering();
    void finishNeedsEveryQuestionAnswered();
    void aMoveRightAfterASettledQuestionIsKept();
    void finishPageReportsAndShowsFirstWrong();
    void questionKeptAcrossLayoutSwitch();
    void finishPageTurnedWhileShownKeepsTheQuestion();
    void answeringAtTheBottomKeepsTheAnswerInView_data();
    void answeringAtTheBottomKeepsTheAnswerInView();
    void originalTextSheetClosesInLandscape();
    void answeringKeepsTheQuestionsHeight_data();
    void answeringKeepsTheQuestionsHeight();
    void screenshots_data();
    void screenshots();
};

void ArticlePracticeTest::resultRules_data()
{
    QTest::addColumn<QStringList>("answers");   // "ans" per question, "~" for absent
    QTest::addColumn<QStringList>("chosen");    // chosen key per question, "~" for none
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("firstWrong");
    // With no wrong question the index falls back to 0, the first question.
    QTest::newRow("all right") << QStringList{"A", "B"} << QStringList{"A", "B"}
                               << R"([{"orderNum":1,"correctStatus":1,"userSelectedOption":"A"},{"orderNum":2,"correctStatus":1,"userSelectedOption":"B"}])"
                               << 0;
    // Question 1 has A for A and gets status 1; the other two differ from their answers and get 0.
    // The first of them is the second question, so the index is 1.
    QTest::newRow("second wrong") << QStringList{"A", "B", "C"} << QStringList{"A", "C", "D"}
                                  << R"([{"orderNum":1,"correctStatus":1,"userSelectedOption":"A"},{"orderNum":2,"correctStatus":0,"userSelectedOption":"C"},{"orderNum":3,"correctStatus":0,"userSelectedOption":"D"}])"
                                  << 1;
    // A question without a pick is reported as "-" and counts as wrong.
    QTest::newRow("unanswered after analysis") << QStringList{"A"} << QStringList{"~"}
                                               << R"([{"orderNum":1,"correctStatus":0,"userSelectedOption":"-"}])" << 0;
    // An absent answer is compared as an empty text, so an empty key matches it and is reported as
    // right.
    QTest::newRow("absent answer matches empty key") << QStringList{"~"} << QStringList{""}
                                                     << R"([{"orderNum":1,"correctStatus":1,"userSelectedOption":""}])" << 0;
}

void ArticlePracticeTest::resultRules()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, chosen);
    QFETCH(QString, report);
    QFETCH(int, firstWrong);
    Exercises exercises;
    ChosenOptions map;
    for (int i = 0; i < answers.size(); ++i) {
        ExercisesList exercise;
        // "~" leaves the optional unset, which is not the same as an empty text; the last row
        // depends on that difference.
        if (answers.at(i) != QStringLiteral("~"))
            exercise.ans = answers.at(i);
        exercise.orderNum = i + 1;
        exercises.push_back(exercise);
        // A question without a pick gets no entry at all, as in the running page, where an
        // unanswered question is not in the map.
        if (chosen.at(i) != QStringLiteral("~"))
            map.insert(i, chosen.at(i));
    }
    const Json body = exerciseResultBody(42, exercises, map);
    QCOMPARE(body["bookId"].get<int>(), 42);
    QCOMPARE(QString::fromStdString(body["exerciseResultList"].dump()), report);
    QCOMPARE(firstWrongIndex(exercises, map), firstWrong);
    // An absent order number is sent as an empty text.
    exercises.front().orderNum.reset();
    QCOMPARE(exerciseResultBody(42, exercises, map)["exerciseResultList"][0]["orderNum"].dump(), std::string("\"\""));
}

void ArticlePracticeTest::noExercisesShowsOnlyTheNotice()
{
    ArticleEnv env;
    // The empty object has no exercisesList, so this covers an absent list and not an empty one.
    env.server.route(kOtherPath, FakeReply::envelope(Json::object()));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    QVERIFY(page);
    QVERIFY(visibleTexts(page).contains(kNoExerciseText));
    // With nothing to answer there must be no button that leads to the result page.
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("mainQuestionButton")));
}

void ArticlePracticeTest::oneAnswerPerQuestionWithSoundAndCounts()
{
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    PracticeTabHandler *handler = view->controller()->practiceTabHandler();
    // A wrong answer: failure sound, error count, red pick and green answer, analysis open.
    optionCards(page, 0).at(0)->tap();
    QTRY_VERIFY(env.audio.sources().join(QLatin1Char(' ')).contains(QStringLiteral("failure-1.mp3")));
    QCOMPARE(handler->errorNum, 1);
    QCOMPARE(handler->correctNum, 0);
    QVERIFY(handler->isShowAnalysis);
    // The tap makes the options be built anew, so the test waits for all three before it indexes
    // into them.
    QTRY_COMPARE(optionCards(page, 0).size(), 3);
    QCOMPARE(optionCards(page, 0).at(0)->property("optionState").toString(), kOptionError);
    QCOMPARE(optionCards(page, 0).at(1)->property("optionState").toString(), kOptionSuccess);
    QCOMPARE(optionCards(page, 0).at(2)->property("optionState").toString(), kOptionNormal);
    // A second tap changes nothing.
    const int played = env.audio.sources().size();
    optionCards(page, 0).at(1)->tap();
    QTest::qWait(50);
    QCOMPARE(env.audio.sources().size(), played);
    QCOMPARE(page->selectedOptions().value(0), QStringLiteral("A"));
    QCOMPARE(handler->errorNum + handler->correctNum, 1);
    // A right answer on the next question: ding, correct count, analysis icon closed.
    page->changeQuestion(1);
    QTRY_COMPARE(page->currentIndex(), 1);
    // The flag follows the question in view: the wrong answer opened it on question 0, and moving
    // on closes it.
    QVERIFY(!handler->isShowAnalysis);
    optionCards(page, 1).at(1)->tap();
    QTRY_VERIFY(env.audio.sources().join(QLatin1Char(' ')).contains(QStringLiteral("ding.mp3")));
    QCOMPARE(handler->correctNum, 1);
    // A right answer leaves the analysis flag down, although the chosen answer is shown below the
    // options.
    QVERIFY(!handler->isShowAnalysis);
    QTRY_VERIFY(page->findChild<QLabel *>(QStringLiteral("chosenAnswer")));
}

void ArticlePracticeTest::firstOptionPictureMakesAllPictures()
{
    ArticleEnv env;
    Json other = articleOther(2);
    // Only the first option of the first question gets a picture; that one alone decides how its
    // whole question is drawn.
    other["exercisesList"][0]["opts"][0]["imgUrl"] = env.server.url(QStringLiteral("/img/a.png")).toString().toStdString();
    env.server.route(kOtherPath, FakeReply::envelope(other));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    // Later options without a picture are pictures too; the next question has none at all.
    QVERIFY(page->pager()->page(0)->findChild<QWidget *>(QStringLiteral("pictureOptions")));
    QCOMPARE(optionCards(page, 0).size(), 3);
    QVERIFY(page->pager()->page(1)->findChild<QWidget *>(QStringLiteral("textOptions")));

    // Each card is 0.8 of half the row less the gap, the lone third one centred under the pair.
    // An answer builds the question's options anew: the row is looked up each time.
    const auto cardsFit = [&]() {
        auto *row = page->pager()->page(0)->findChild<QWidget *>(QStringLiteral("pictureOptions"));
        const QList<TapBox *> cards = optionCards(page, 0);
        // Right after an answer the row may be gone or not laid out yet; false keeps the wait
        // going.
        if (!row || row->width() <= 0 || cards.size() != 3)
            return false;
        const int gap = row->layout()->spacing();
        // For a row 410 wide with a gap of 10, each half is 200 and the card 160. One pixel of
        // difference is allowed for rounding.
        const double width = 0.8 * (row->width() - gap) / 2;
        for (TapBox *card : cards) {
            if (std::abs(card->width() - width) > 1.0)
                return false;
        }
        // The third card's left edge is taken in the row's coordinates, and half its width gives
        // its centre, which must meet the row's centre within one pixel.
        const int middle = cards.at(2)->mapTo(row, QPoint(0, 0)).x() + cards.at(2)->width() / 2;
        return std::abs(middle - row->width() / 2) <= 1;
    };
    QTRY_VERIFY(cardsFit());

    // The marks of an answered question sit in the top right corner of their cards.
    QTest::mouseClick(optionCards(page, 0).at(0), Qt::LeftButton);
    QTRY_COMPARE(optionCards(page, 0).at(0)->property("optionState").toString(), kOptionError);
    // The answer has built the cards anew, so their fit is checked a second time.
    QTRY_VERIFY(cardsFit());
    // Card 0 has the mark of the wrong pick and card 1 that of the right answer.
    for (int i : {0, 1}) {
        TapBox *card = optionCards(page, 0).at(i);
        auto *mark = card->findChild<QWidget *>(QStringLiteral("optionMark"));
        QVERIFY(mark);
        // QRect::topRight() lies at x + width - 1, so in a card 160 wide a mark flush with the
        // right edge ends at 159.
        QTRY_COMPARE(mark->geometry().topRight(), QPoint(card->width() - 1, 0));
    }
}

void ArticlePracticeTest::analysisCountsAnErrorAndBlocksAnswering()
{
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    PracticeTabHandler *handler = view->controller()->practiceTabHandler();
    // Opening the analysis of an unanswered question counts as an error at once, though no option
    // was chosen.
    page->toggleAnalysis();
    QCOMPARE(handler->errorNum, 1);
    QVERIFY(handler->isShowAnalysis);
    QTRY_VERIFY(page->pager() && page->pager()->page(0)->findChild<QLabel *>(QStringLiteral("chosenAnswer")));
    QCOMPARE(page->pager()->page(0)->findChild<QLabel *>(QStringLiteral("chosenAnswer"))->text(), QStringLiteral("-"));
    // Toggling the analysis again does not give the question back: the tap on the right option
    // that follows changes no count, stores no choice and plays no sound.
    page->toggleAnalysis();
    optionCards(page, 0).at(1)->tap();
    QTest::qWait(30);
    QCOMPARE(handler->errorNum, 1);
    QCOMPARE(handler->correctNum, 0);
    QVERIFY(!page->selectedOptions().contains(0));
    QVERIFY(env.audio.sources().isEmpty());
}

void ArticlePracticeTest::finishNeedsEveryQuestionAnswered()
{
    ArticleEnv env;
    env.server.route(kOtherPath, FakeReply::envelope(articleOther(3)));
    env.server.route(QStringLiteral("/swStudy/studyExerciseCompleted"), FakeReply::envelope(1));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    // Only question 0 is answered before the jump to the last one, so 3 - 1 = 2 questions are
    // left, the number in the notice.
    optionCards(page, 0).at(1)->tap();
    page->changeQuestion(2);
    QTRY_COMPARE(page->currentIndex(), 2);
    QTRY_VERIFY(visibleTexts(page).contains(QStringLiteral("完成答题")));
    page->onMainButton();
    QCOMPARE(core::Snackbar::instance().currentMessage(), QStringLiteral("还有2道题没作完，请继续作答"));
    // The notice is all that happens: the article view is still on top and no result page was
    // pushed.
    QCOMPARE(env.navigator->topRoute()->widget(), static_cast<QWidget *>(view));
    // Questions may be answered in any order. Question 2 comes before question 1 here, and the
    // button is then pressed from the last question again.
    optionCards(page, 2).at(0)->tap();
    page->changeQuestion(1);
    QTRY_COMPARE(page->currentIndex(), 1);
    optionCards(page, 1).at(1)->tap();
    page->changeQuestion(2);
    QTRY_COMPARE(page->currentIndex(), 2);
    page->onMainButton();
    QTRY_VERIFY(qobject_cast<PracticeFinishPage *>(env.navigator->topRoute()->widget()));
    // The request comes from the result page that was just opened, not from the practice tab.
    QTRY_COMPARE(env.server.count(QStringLiteral("/swStudy/studyExerciseCompleted")), 1);
    // Each further tap opens a new result page, which reports again.
    env.navigator->pop();
    QTest::qWait(30);
    page->onMainButton();
    QTRY_COMPARE(env.server.count(QStringLiteral("/swStudy/studyExerciseCompleted")), 2);
}

// A question settles and, before the page has rebuilt for it, the learner moves on: the rebuild
// that was waiting must not replace the pager under the move and leave the learner behind.
void ArticlePracticeTest::aMoveRightAfterASettledQuestionIsKept()
{
    ArticleEnv env;
    env.server.route(kOtherPath, FakeReply::envelope(articleOther(3)));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    QTRY_VERIFY(page->pager());
    page->pager()->jumpTo(1); // settles at once; the page's rebuild waits for the event loop
    QCOMPARE(page->currentIndex(), 1);
    page->changeQuestion(2);
    QTRY_COMPARE(page->currentIndex(), 2);
    // The wait above ends as soon as the move arrives; the second look after the pause catches a
    // late rebuild that puts the pager back on question 1.
    QTest::qWait(50);
    QCOMPARE(page->currentIndex(), 2);
}

void ArticlePracticeTest::finishPageReportsAndShowsFirstWrong()
{
    ArticleEnv env;
    env.server.route(QStringLiteral("/swStudy/studyExerciseCompleted"), FakeReply::envelope(1));
    env.resize(QSize(834, 556));
    Exercises exercises = exercisesFrom(articleOther(3));
    // Without its English text the third question has to show the Chinese one, which is checked
    // once that question is opened.
    exercises[2].qEn.reset();
    exercises[2].qCn = QStringLiteral("运河是怎样修成的？");
    ChosenOptions chosen{{0, QStringLiteral("B")}, {2, QStringLiteral("C")}}; // 1 unanswered, 2 wrong
    // The counts 7 and 9 do not fit three questions, so finding them on the page shows that it
    // prints the numbers it is given and does not count for itself.
    auto *page = new PracticeFinishPage(exercises, chosen, 42, 7, 9);
    env.navigator->pushPage(page);
    env.window->show();
    QTRY_COMPARE(env.server.count(QStringLiteral("/swStudy/studyExerciseCompleted")), 1);
    QCOMPARE(QString::fromStdString(env.server.last(QStringLiteral("/swStudy/studyExerciseCompleted")).json().dump()),
             QStringLiteral(R"({"bookId":42,"exerciseResultList":[{"orderNum":1,"correctStatus":1,"userSelectedOption":"B"},)"
                            R"({"orderNum":2,"correctStatus":0,"userSelectedOption":"-"},{"orderNum":3,"correctStatus":0,"userSelectedOption":"C"}]})"));
    // Question 1 has no pick and counts as wrong, so it comes before question 2, which has a wrong
    // one.
    QCOMPARE(page->shownIndex(), 1);
    QStringList texts = visibleTexts(page);
    QVERIFY(texts.contains(QStringLiteral("共3题")));
    QVERIFY(texts.contains(QStringLiteral("7"))); // the counts as passed
    QVERIFY(texts.contains(QStringLiteral("9")));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("finishChosen"))->text(), QStringLiteral("-"));
    // With no pick there is only the right option to list, and no wrong one beside it.
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("finishOptionRight")).size(), 1);
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("finishOptionWrong")).size(), 0);
    // A wrong pick lists the right and the chosen option, the Chinese text standing in.
    page->showQuestion(2);
    QTest::qWait(5);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("finishQuestion"))->text(), QStringLiteral("运河是怎样修成的？"));
    QCOMPARE(page->findChildren<QWidget *>(QStringLiteral("finishOptionRight")).size(), 1);
    const auto wrong = page->findChildren<QWidget *>(QStringLiteral("finishOptionWrong"));
    QCOMPARE(wrong.size(), 1);
    QCOMPARE(wrong.first()->findChild<QLabel *>(QStringLiteral("finishOptionText"))->text(), QStringLiteral("C. 用水"));
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_finish_landscape")).isEmpty());
    // The same page is resized and not opened again, so the portrait picture also shows that it
    // can change its layout while in use.
    env.resize(QSize(375, 812));
    QTest::qWait(30);
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_finish_portrait")).isEmpty());
}

void ArticlePracticeTest::questionKeptAcrossLayoutSwitch()
{
    ArticleEnv env;
    env.server.route(kOtherPath, FakeReply::envelope(articleOther(6)));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}});
    QVERIFY(view);
    auto *page = practicePage(view);
    // At the size the test opens with, the article stands beside the question; the narrow size
    // below hides it and offers a button for the text instead.
    QVERIFY(page->articlePane()->isVisibleTo(page));
    page->changeQuestion(4);
    QTRY_COMPARE(page->currentIndex(), 4);
    env.resize(QSize(375, 812));
    QTRY_VERIFY(page->pager() && page->findChild<QWidget *>(QStringLiteral("showOriginalText")));
    QCOMPARE(page->currentIndex(), 4);
    // Page and pager keep an index each. Both are checked, since a pager built for the new layout
    // could start at 0 while the page still says 4.
    QCOMPARE(page->pager()->currentIndex(), 4);
    QVERIFY(!page->articlePane()->isVisibleTo(page));
}

// The result page shown on a tablet with long options and turned to a phone: it lays itself
// out at the phone's sizes (no option wider than the column) and keeps the question chosen.
void ArticlePracticeTest::finishPageTurnedWhileShownKeepsTheQuestion()
{
    ArticleEnv env;
    env.server.route(QStringLiteral("/swStudy/studyExerciseCompleted"), FakeReply::envelope(1));
    env.resize(QSize(1280, 800));
    Json other = articleOther(4);
    // Every question gets a long text and a long second option, so whichever one is shown puts the
    // narrow column to the test.
    for (auto &question : other["exercisesList"]) {
        question["q_en"] = testsupport::kLongSentence.toStdString();
        question["opts"][1]["en"] = "The internationalization of the canal by hand";
    }
    Exercises exercises = exercisesFrom(other);
    ChosenOptions chosen{{0, QStringLiteral("B")}, {1, QStringLiteral("A")}, {2, QStringLiteral("C")}};
    auto *page = new PracticeFinishPage(exercises, chosen, 42, 1, 3);
    env.navigator->pushPage(page);
    env.window->show();
    // All four number chips must exist before the third is picked by index.
    QTRY_VERIFY(page->isVisible() && page->findChildren<QWidget *>(QStringLiteral("finishChip")).size() == 4);
    // The learner opens the third question by its number.
    testsupport::tapCentre(page->findChildren<QWidget *>(QStringLiteral("finishChip")).at(2));
    QTRY_COMPARE(page->shownIndex(), 2);
    // The new question's review lays itself out over a few rounds of the event loop.
    (void)testsupport::waitUntilSteady([&env]() { return testsupport::layoutProblems(env.window.get()).isEmpty(); });
    {
        // The result of the wait above is dropped on purpose: if the layout never settles, this
        // list puts the remaining faults into the failure message.
        const QStringList faults = testsupport::layoutProblems(env.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    env.resize(QSize(390, 844));
    (void)testsupport::waitUntilSteady([&env]() { return testsupport::layoutProblems(env.window.get()).isEmpty(); });
    QCOMPARE(page->shownIndex(), 2);
    // "C" is the pick for question 2, so the content shown has survived the turn and not just the
    // index.
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("finishChosen"))->text(), QStringLiteral("C"));
    {
        const QStringList faults = testsupport::layoutProblems(env.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

void ArticlePracticeTest::originalTextSheetClosesInLandscape()
{
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}}, QSize(375, 812));
    QVERIFY(view);
    auto *page = practicePage(view);
    page->showOriginalTextSheet();
    // The sheet has to be open and steady before the turn, or its closing would prove nothing.
    QVERIFY(testsupport::waitUntilSteady([&env]() {
        auto *sheet = env.window->findChild<QWidget *>(QStringLiteral("originalTextSheet"));
        return sheet && sheet->isVisible();
    }));
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_practice_sheet_portrait")).isEmpty());
    // The open sheet is a route of its own on top of the article, which gives 3; closing it leaves
    // 2.
    QCOMPARE(env.navigator->depth(), 3);
    // Nothing is tapped here: the change of size alone has to take the sheet away.
    env.resize(QSize(834, 556));
    QTRY_COMPARE(env.navigator->depth(), 2);
}

void ArticlePracticeTest::answeringAtTheBottomKeepsTheAnswerInView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(834, 556);
    QTest::newRow("portrait") << QSize(375, 812);
}

// A long question scrolled to its last option: the answer opens under it and stays in view;
// the page is not thrown back to its top.
void ArticlePracticeTest::answeringAtTheBottomKeepsTheAnswerInView()
{
    QFETCH(QSize, size);
    ArticleEnv env;
    Json other = articleOther(2);
    Json opts = Json::array();
    // Ten options, A to J, each meant to wrap, so the question is taller than its view. The right
    // answer is C, so a tap on the last one, J, is wrong.
    for (int i = 0; i < 10; ++i)
        opts.push_back(Json{{"k", std::string(1, char('A' + i))},
                            {"en", "An internationalization of the canal story, long enough to wrap onto a second line " +
                                       std::to_string(i + 1)}});
    other["exercisesList"][0]["opts"] = opts;
    other["exercisesList"][0]["ans"] = "C";
    env.server.route(kOtherPath, FakeReply::envelope(other));
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}}, size);
    QVERIFY(view);
    auto *page = practicePage(view);
    QVERIFY(page);
    // The pointer becomes null if the question's page is replaced, and the comparison with the
    // pager's page further down would then fail.
    QPointer<QScrollArea> scroll = qobject_cast<QScrollArea *>(page->pager()->page(0));
    QVERIFY(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    // A maximum above 0 means there is something to scroll; otherwise the top and the bottom would
    // be the same place.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const QList<TapBox *> cards = optionCards(page, 0);
    QCOMPARE(cards.size(), 10);
    cards.last()->tap();

    // True if the label starts inside the viewport and its first 20 pixels fit, or all of it when
    // it is shorter. In a view 400 high, a label 60 high passes with its top at 380 (380 + 20 =
    // 400) and fails at 381.
    const auto inView = [&scroll](const QString &name) {
        auto *label = scroll ? scroll->widget()->findChild<QLabel *>(name) : nullptr;
        if (!label || !label->isVisible())
            return false;
        const int top = label->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        return top >= 0 && top + qMin(label->height(), 20) <= scroll->viewport()->height();
    };
    QTRY_VERIFY(inView(QStringLiteral("rightAnswer")));
    QTRY_VERIFY(inView(QStringLiteral("answerPassage")));
    QTRY_VERIFY(inView(QStringLiteral("answerAnalysis")));
    // The answer has to open within the same scroll area; a new one would start at its top and
    // lose the learner's place.
    QCOMPARE(page->pager()->page(0), scroll.data());
    QVERIFY(bar->value() > 0);
    QCOMPARE(optionCards(page, 0).last()->property("optionState").toString(), kOptionError);
}

// An answer replaces the question's options and the bar under it: the question keeps its
// height throughout, or an answer brought into view meanwhile is scrolled for a shorter view.
void ArticlePracticeTest::answeringKeepsTheQuestionsHeight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(834, 556);
    QTest::newRow("portrait") << QSize(375, 812);
}

void ArticlePracticeTest::answeringKeepsTheQuestionsHeight()
{
    QFETCH(QSize, size);
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}}, size);
    QVERIFY(view);
    auto *page = practicePage(view);
    // The height is read only once the question has settled, or changes left over from opening the
    // page would be logged as if the answer had caused them.
    QVERIFY(testsupport::waitUntilSteady([page]() { return questionShown(page, 0, false); }));
    auto *scroll = qobject_cast<QScrollArea *>(page->pager()->page(0));
    QVERIFY(scroll);
    const int height = scroll->viewport()->height();
    // The viewport is watched and not the content, which may grow when the answer opens. The log
    // belongs to the viewport and needs no delete.
    auto *log = new HeightLog(scroll->viewport());
    optionCards(page, 0).at(1)->tap();
    QVERIFY(testsupport::waitUntilSteady([page]() { return questionShown(page, 0, true); }));
    // No entries is a pass as well: it means the viewport was never resized. A passing change that
    // is undone again still fails, because each height was logged.
    for (int seen : log->heights)
        QCOMPARE(seen, height);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0); // the answer fits below the options
}

void ArticlePracticeTest::screenshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("layout");
    QTest::newRow("landscape") << QSize(834, 556) << QStringLiteral("landscape");
    QTest::newRow("portrait") << QSize(375, 812) << QStringLiteral("portrait");
}

void ArticlePracticeTest::screenshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, layout);
    ArticleEnv env;
    auto *view = env.open({{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), 2}}, size);
    QVERIFY(view);
    auto *page = practicePage(view);
    QVERIFY(testsupport::waitUntilSteady([page]() { return questionShown(page, 0, false); }));
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_practice_") + layout).isEmpty());
    // The first option is wrong for question 0 and, further down, the second is right for question
    // 1, which gives one picture of each outcome.
    optionCards(page, 0).at(0)->tap();
    QVERIFY(testsupport::waitUntilSteady([page]() { return questionShown(page, 0, true); }));
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_practice_wrong_") + layout).isEmpty());
    // An answered question takes no second answer, so the right one is shown on the next question.
    page->changeQuestion(1);
    QTRY_COMPARE(page->currentIndex(), 1);
    optionCards(page, 1).at(1)->tap();
    QVERIFY(testsupport::waitUntilSteady([page]() { return questionShown(page, 1, true); }));
    QVERIFY(!testsupport::snapshotAndCheck(env.window.get(), QStringLiteral("article_practice_right_") + layout).isEmpty());
}

QTEST_MAIN(ArticlePracticeTest)
#include "tst_article_practice.moc"
