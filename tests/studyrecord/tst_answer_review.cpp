// The answer review: accuracy of attempts, chip colours and option cards (answers matched to
// questions by their number), the page's load, errors, buttons and the reload on return.

#include "../articlehome/ArticleHomeTestSupport.h"
#include "LayoutCheck.h"

#include "core/base/BaseController.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"
#include "page/article/study_record/error_record/ErrorRecordView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace articletest;
using namespace browse;

namespace {

// The page tests use this path twice: to set the fake server's reply and, in loadsShowsAndSelects,
// to check which path the page asked for.
const QString kDetailPath = QStringLiteral("/swStudy/studyBookDetail");

// `k` is the letter that a question's `ans` and an answer's `userSelectedOption` refer to. The
// default `cn` stays out of sight while `en` is filled: option A is expected to read "A. apple".
Json option(const std::string &k, const std::string &en, const std::string &cn = "中文")
{
    return {{"k", k}, {"en", en}, {"cn", cn}};
}

// Every question has the same four options, so only `ans` and the number tell them apart. The
// number is written into the texts ("Question 2", "第2题解析"), which lets a test prove which question
// is on screen.
Json question(int orderNum, const std::string &ans)
{
    return {{"ans", ans},
            {"desc", "第" + std::to_string(orderNum) + "题解析"},
            {"opts", Json::array({option("A", "apple"), option("B", "banana"), option("C", "", "橙子"), option("D", "date")})},
            {"q_en", "Question " + std::to_string(orderNum)},
            {"q_cn", "问题" + std::to_string(orderNum)},
            {"loc_en", "The passage."},
            {"loc_cn", "原文段落。"},
            {"orderNum", orderNum}};
}

// `status` is 1 for right and 0 for wrong. It is not worked out from `chosen`, so a caller has to
// keep the two in step itself, or set them apart on purpose.
Json answer(int orderNum, int status, const std::string &chosen)
{
    return {{"orderNum", orderNum}, {"correctStatus", status}, {"userSelectedOption", chosen}};
}

// Three questions: 1 right (A), 2 wrong (chose C, answer D), 3 unanswered; the answers come
// back in another order than the questions.
Json recordJson(qint64 bookId = 7, int questions = 3)
{
    Json list = Json::array();
    // Question numbers start at 1 while the tests select by list position from 0, so question 2,
    // the one answered wrongly, is at index 1.
    for (int i = 1; i <= questions; ++i)
        list.push_back(question(i, i == 2 ? "D" : "A"));
    // The two attempts give 1 of 8 and 2 of 3, which the page must show as 13% and 67%.
    // `lastExercise` holds entries for questions 2 and 1 whatever `questions` is, so a test that
    // asks for a shorter list and cares about the answers has to replace it.
    return {{"bookId", bookId},
            {"bookCnName", "校园里的春天"},
            {"wordNum", 320},
            {"kindParentName", "初中"},
            {"exerciseHistory", Json::array({{{"dateStr", "2024-05-06 10:00"}, {"rightNum", 1}, {"wrongNum", 7}},
                                             {{"dateStr", "2024-05-07 10:00"}, {"rightNum", 2}, {"wrongNum", 1}}})},
            {"exercisesList", list},
            {"lastExercise", Json::array({answer(2, 0, "C"), answer(1, 1, "A")})}};
}

SwStudyBookDetail record(const Json &json = recordJson()) { return SwStudyBookDetail::fromJson(json); }

// Folds each card's mark, letter and text into one string, "x " for a wrong card and "v " for a
// right one. A single list comparison then checks the number of cards, their order and their
// marks.
QStringList labels(const std::vector<OptionCard> &cards)
{
    QStringList out;
    for (const auto &card : cards)
        out << (card.wrong ? QStringLiteral("x ") : QStringLiteral("v ")) + card.label;
    return out;
}

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// accuracy, chipsAndOptions and titles call the helpers or the controller directly. The other
// tests open the page in a fixture against the shared server, and they set the route before
// opening because the page starts its load by itself.
class AnswerReviewTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so no test has
    // to check that the server is listening.
    void initTestCase() { QVERIFY(m_server.listen()); }
    void accuracy_data();
    void accuracy();
    void chipsAndOptions_data();
    void chipsAndOptions();
    void titles_data();
    void titles();
    void loadsShowsAndSelects();
    void buttonsOpenTheArticleAndReload();
    void failedReloadKeepsTheRecord();
    void failedLoadAndMissingId_data();
    void failedLoadAndMissingId();
    void recordWithoutQuestions();
    void snapshots_data();
    void snapshots();

private:
    testsupport::FakeHttpServer m_server;
};

void AnswerReviewTest::accuracy_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<QString>("expected");
    // 1 of 8 is 12.5%, and 3 of 8 below is 37.5%: both halves go up, to 13% and 38%. Cutting off
    // the decimals would give 12% and 37%.
    QTest::newRow("1/7 rounds half up") << R"({"rightNum": 1, "wrongNum": 7})" << "13%";
    QTest::newRow("2/1") << R"({"rightNum": 2, "wrongNum": 1})" << "67%";
    QTest::newRow("3/5") << R"({"rightNum": 3, "wrongNum": 5})" << "38%";
    QTest::newRow("all right") << R"({"rightNum": 4, "wrongNum": 0})" << "100%";
    // With no answers there is nothing to divide by, so the result is fixed at "0%"; absent counts
    // act the same way.
    QTest::newRow("0/0") << R"({"rightNum": 0, "wrongNum": 0})" << "0%";
    QTest::newRow("absent") << R"({})" << "0%";
    // The total is -3 + 1 = -2. A plain division would give 150%, so a total below zero has to be
    // caught as well as zero.
    QTest::newRow("negative total") << R"({"rightNum": -3, "wrongNum": 1})" << "0%";
}

void AnswerReviewTest::accuracy()
{
    QFETCH(QString, attempt);
    QFETCH(QString, expected);
    QCOMPARE(accuracyText(ExerciseHistory::fromJson(Json::parse(attempt.toStdString()))), expected);
}

// `index` is the position in `exercisesList`, not the question's number. The rows pin that the
// chip's colour and the option cards come from different data: the colour from `correctStatus`,
// the cards from comparing letters.
void AnswerReviewTest::chipsAndOptions_data()
{
    QTest::addColumn<QString>("lastExercise");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<QString>("chosen"); // "-" for none
    QTest::addColumn<QStringList>("cards");

    // The entries come in the order 2, 1. Matching by position would hand question 1 the wrong
    // answer "C", and the first two rows would fail.
    const QString reordered = QString::fromStdString(recordJson()["lastExercise"].dump());
    // The choice equals the answer, so one card stands for both.
    QTest::newRow("right") << reordered << 0 << false << "A" << QStringList{"v A. apple"};
    // The wrong choice comes before the answer in "opts", and its "en" is empty: "cn" shows.
    QTest::newRow("wrong, opts order") << reordered << 1 << true << "C" << QStringList{"x C. 橙子", "v D. date"};
    // Question 3 has no entry at all. Unanswered does not count as wrong, and the right option is
    // still shown.
    QTest::newRow("no entry") << reordered << 2 << false << "-" << QStringList{"v A. apple"};
    // Without a status the chip is not wrong, yet the card for B still is, because B differs from
    // the answer A.
    QTest::newRow("status absent") << R"([{"orderNum": 1, "userSelectedOption": "B"}])" << 0 << false << "B"
                                   << QStringList{"v A. apple", "x B. banana"};
    // The opposite case: the status makes the chip wrong, but with no chosen letter there is no
    // wrong card to show.
    QTest::newRow("no chosen key") << R"([{"orderNum": 1, "correctStatus": 0}])" << 0 << true << "-"
                                   << QStringList{"v A. apple"};
}

void AnswerReviewTest::chipsAndOptions()
{
    QFETCH(QString, lastExercise);
    QFETCH(int, index);
    QFETCH(bool, wrong);
    QFETCH(QString, chosen);
    QFETCH(QStringList, cards);
    // Only `lastExercise` is swapped; the three questions with the answers A, D and A stay as they
    // are.
    Json json = recordJson();
    json["lastExercise"] = Json::parse(lastExercise.toStdString());
    const SwStudyBookDetail detail = record(json);
    QCOMPARE(isQuestionWrong(detail, index), wrong);
    // A test table column holds a plain string, so the empty optional is turned into "-" to match
    // the rows.
    QCOMPARE(chosenAnswer(detail, index).value_or(QStringLiteral("-")), chosen);
    QCOMPARE(labels(optionCards(detail, index)), cards);
}

void AnswerReviewTest::titles_data()
{
    // A QVariant column lets the last row carry an invalid value, which stands for "no title
    // passed".
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("finished") << QVariant(kAnswerDetailTitle) << kAnswerDetailTitle;
    QTest::newRow("wrong answers") << QVariant(kErrorDetailTitle) << kErrorDetailTitle;
    QTest::newRow("none") << QVariant() << kAnswerDetailTitle;
}

void AnswerReviewTest::titles()
{
    QFETCH(QVariant, title);
    QFETCH(QString, expected);
    QVariantMap arguments{{QStringLiteral("bookId"), 7}};
    // The key is left out rather than inserted with an invalid value, so the controller meets a
    // truly absent argument and has to fall back to its default title.
    if (title.isValid())
        arguments.insert(QStringLiteral("title"), title);
    ErrorRecordController controller(arguments);
    QCOMPARE(controller.title(), expected);
}

void AnswerReviewTest::loadsShowsAndSelects()
{
    ArticleFixture fixture(m_server);
    m_server.route(kDetailPath, FakeReply::envelope(recordJson()));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, QVariantMap{{"bookId", 7}, {"title", kErrorDetailTitle}});
    QVERIFY(view);
    // The load is asynchronous, and the content widget is looked up only once it has succeeded.
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().path, kDetailPath);
    // The whole body is compared, so the title argument must stay on the client and not be sent
    // along.
    QCOMPARE(text(m_server.requests().first().json()), QStringLiteral(R"({"bookId":7})"));
    QCOMPARE(view->pageTitle(), kErrorDetailTitle);

    auto *content = view->findChild<ErrorRecordContent *>();
    QVERIFY(content);
    QCOMPARE(labelText(content, "bookInfo"), QStringLiteral("320词·初中"));
    QStringList rates;
    for (auto *label : content->findChildren<QLabel *>("attemptAccuracy"))
        rates << label->text();
    // The rates follow the order of `exerciseHistory`: the older attempt, 1 of 8, comes first.
    QCOMPARE(rates, (QStringList{"答题正确率：13%", "答题正确率：67%"}));
    auto chips = content->chips();
    QCOMPARE(chips.size(), 3);
    QCOMPARE(chips[0]->isWrong(), false);
    // The second chip is wrong although its entry comes first in the reply: the match is by
    // number.
    QCOMPARE(chips[1]->isWrong(), true);
    QVERIFY(chips[0]->isSelected());

    // A tap on the second chip shows the second question; the article card and the chips stay
    // the same objects, only the question's own part is made again.
    QList<QPointer<QWidget>> kept;
    // A QPointer turns null when its widget is destroyed, so a chip that was rebuilt shows up as a
    // failed check and not as an access to freed memory.
    for (auto *chip : chips)
        kept << chip;
    kept << content->findChild<QWidget *>("bookCard");
    QVERIFY(kept.last());
    QTest::mouseClick(chips[1], Qt::LeftButton);
    QTRY_COMPARE(view->controller()->selectedIndex(), 1);
    // Widgets given to deleteLater() live on until their event is handled. Handling those events
    // here makes the check below see what really survives, and keeps old question labels from
    // being found by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &widget : kept)
        QVERIFY(widget && widget->isVisible());
    // This compares pointers, so the chips must be the same objects in the same order, not equal
    // looking new ones.
    QCOMPARE(content->chips(), chips);
    QVERIFY(chips[1]->isSelected() && !chips[0]->isSelected());
    QCOMPARE(labelText(content, "questionText"), QStringLiteral("Question 2"));
    QCOMPARE(labelText(content, "rightAnswer"), QStringLiteral("正确答案：D"));
    QCOMPARE(labelText(content, "chosenAnswer"), QStringLiteral("已选答案：C"));
    QCOMPARE(labelText(content, "analysisText"), QStringLiteral("第2题解析"));
    QCOMPARE(labelText(content, "passageText"), QStringLiteral("原文：The passage.\n原文段落。\n"));
    // The wrong choice C has a frame of its own beside the right answer D; the third question
    // below must have none.
    QVERIFY(content->findChild<QFrame *>("wrongOption"));

    // The third question has no answer: only the right option, and "-".
    QTest::mouseClick(chips[2], Qt::LeftButton);
    QTRY_COMPARE(labelText(content, "chosenAnswer"), QStringLiteral("已选答案：-"));
    QVERIFY(!content->findChild<QFrame *>("wrongOption"));
    QVERIFY(chips[2]->isSelected() && !chips[1]->isSelected());
    for (const auto &widget : kept)
        QVERIFY(widget);
}

void AnswerReviewTest::buttonsOpenTheArticleAndReload()
{
    ArticleFixture fixture(m_server);
    m_server.route(kDetailPath, FakeReply::envelope(recordJson(9)));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, QVariantMap{{"bookId", 9}});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *controller = view->controller();
    // A selection other than 0 is needed here: a reload that reset it to the first question would
    // otherwise go unnoticed.
    controller->selectQuestion(2);

    struct Case {
        QString button;
        QVariantMap arguments;
    };
    // Both buttons lead to the same page and differ only in `routeTabIndex`. The maps are compared
    // whole, so an extra argument on the first button would fail too.
    const QList<Case> cases{{kReadAgainText, {{"bookId", 9}}},
                            {kAnswerAgainText, {{"bookId", 9}, {"routeTabIndex", 2}}}};
    for (const Case &c : cases) {
        fixture.opened.clear();
        m_server.clearRequests();
        // Collects the load states seen during this turn. It has to stay empty: a background
        // reload must not pass through the loading state.
        QList<core::LoadState> states;
        auto connection = connect(controller, &core::BaseController::loadStateChanged, this,
                                  [&](core::LoadState state) { states << state; });
        // Looked up anew in each turn, so the test does not depend on the content widget outliving
        // a reload.
        auto *content = view->findChild<ErrorRecordContent *>();
        (c.button == kReadAgainText ? content->readAgainButton() : content->answerAgainButton())->click();
        QTRY_COMPARE(fixture.opened.size(), 1);
        QCOMPARE(fixture.opened.first().first, QStringLiteral("/article_read_tab"));
        QCOMPARE(fixture.opened.first().second.toMap(), c.arguments);
        // Opening the article asks for nothing; the request belongs to the return.
        QCOMPARE(m_server.requests().size(), 0);
        // Coming back fetches the record again, in the background, keeping the selection.
        fixture.navigator->pop();
        QTRY_COMPARE(m_server.requests().size(), 1);
        // The request has been seen but its reply may still be on the way, so a late state change
        // or a lost selection gets time to show.
        QTest::qWait(50);
        QCOMPARE(states, QList<core::LoadState>{});
        QCOMPARE(controller->selectedIndex(), 2);
        // The slot writes to `states`, which ends with this turn of the loop, so the connection
        // must end first.
        disconnect(connection);
    }

    // A shorter record comes back: the selection falls back to the first question, and the
    // new answers colour the chips.
    Json shorter = recordJson(9, 1);
    // Question 1 was right in the earlier record. Marking it wrong now proves that the chips are
    // coloured from the new answers.
    shorter["lastExercise"] = Json::array({answer(1, 0, "B")});
    m_server.route(kDetailPath, FakeReply::envelope(shorter));
    view->findChild<ErrorRecordContent *>()->answerAgainButton()->click();
    // `opened` was not cleared after the loop, so it still holds the last case's page beside this
    // one.
    QTRY_COMPARE(fixture.opened.size(), 1 + 1);
    fixture.navigator->pop();
    QTRY_COMPARE(controller->questionCount(), 1);
    // Index 2 does not exist in a record with one question.
    QCOMPARE(controller->selectedIndex(), 0);
    auto *content = view->findChild<ErrorRecordContent *>();
    QTRY_COMPARE(content->chips().size(), 1);
    QVERIFY(content->chips()[0]->isWrong());
}

void AnswerReviewTest::failedReloadKeepsTheRecord()
{
    ArticleFixture fixture(m_server);
    m_server.route(kDetailPath, FakeReply::envelope(recordJson()));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, QVariantMap{{"bookId", 7}});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    view->controller()->selectQuestion(1);
    // The failing reply is set only after the first load has succeeded, so it meets the reload
    // alone.
    m_server.route(kDetailPath, FakeReply::withStatus(500));
    m_server.clearRequests();
    view->findChild<ErrorRecordContent *>()->readAgainButton()->click();
    QTRY_COMPARE(fixture.opened.size(), 1);
    fixture.navigator->pop();
    QTRY_COMPARE(m_server.requests().size(), 1);
    // A request that has arrived says nothing about its reply, so the failure gets time to land
    // before the page is checked for being unchanged.
    QTest::qWait(100);
    QCOMPARE(view->controller()->loadState(), core::LoadState::success);
    QCOMPARE(view->controller()->questionCount(), 3);
    QCOMPARE(view->controller()->selectedIndex(), 1);
}

void AnswerReviewTest::failedLoadAndMissingId_data()
{
    QTest::addColumn<QVariantMap>("arguments");
    QTest::addColumn<bool>("serverFails");
    QTest::newRow("server error") << QVariantMap{{"bookId", 7}} << true;
    QTest::newRow("no bookId") << QVariantMap{{"title", kErrorDetailTitle}} << false;
    // A QVariant holding the string "7" could be converted to the number 7. This row pins that
    // such an argument is refused.
    QTest::newRow("bookId not a number") << QVariantMap{{"bookId", QStringLiteral("7")}} << false;
}

void AnswerReviewTest::failedLoadAndMissingId()
{
    QFETCH(QVariantMap, arguments);
    QFETCH(bool, serverFails);
    ArticleFixture fixture(m_server);
    // The rows without a usable id get a good reply ready, so their error state can only come from
    // the argument.
    m_server.route(kDetailPath, serverFails ? FakeReply::withStatus(500) : FakeReply::envelope(recordJson()));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, arguments);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::error);
    // A missing id has to be noticed before anything is sent.
    QCOMPARE(m_server.requests().size(), serverFails ? 1 : 0);
    // The learner reads the usual message, never the developer's reason.
    QCOMPARE(view->controller()->errorMessage(), core::kNetworkFailedText);
    // The guarded load ends just after the error state shows.
    QTRY_VERIFY(!view->controller()->loadRunning());
    m_server.clearRequests();
    m_server.route(kDetailPath, FakeReply::envelope(recordJson()));
    QVERIFY(fixture.pressButton(QStringLiteral("重新加载")));
    if (serverFails) {
        QTRY_COMPARE(m_server.requests().size(), 1);
        QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
        // Counted again after success, so that a second request started by the retry would be
        // caught.
        QCOMPARE(m_server.requests().size(), 1);
    } else {
        // Nothing is expected to happen, so there is no condition to wait for, only a span of
        // time.
        QTest::qWait(100);
        QCOMPARE(view->controller()->loadState(), core::LoadState::error);
        QCOMPARE(m_server.requests().size(), 0);
    }
}

void AnswerReviewTest::recordWithoutQuestions()
{
    ArticleFixture fixture(m_server);
    Json json = recordJson();
    // The key is removed altogether, not set to an empty list, while `lastExercise` keeps two
    // entries that now match no question.
    json.erase("exercisesList");
    m_server.route(kDetailPath, FakeReply::envelope(json));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, QVariantMap{{"bookId", 7}});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *content = view->findChild<ErrorRecordContent *>();
    QVERIFY(content->chips().isEmpty());
    QVERIFY(!content->findChild<QLabel *>("questionText"));
    QVERIFY(!content->findChild<QLabel *>("chosenAnswer"));
    // Index 0 is already out of range here, and the helper has to answer with an empty list.
    QCOMPARE(optionCards(*view->controller()->bookDetail(), 0).size(), std::size_t(0));
}

void AnswerReviewTest::snapshots_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("landscape") << kLandscape;
    QTest::newRow("portrait") << kPortrait;
}

void AnswerReviewTest::snapshots()
{
    QFETCH(Layout, layout);
    ArticleFixture fixture(m_server, layout);
    m_server.route(kDetailPath, FakeReply::envelope(recordJson()));
    auto *view = fixture.open<ErrorRecordView>(ErrorRecordRoute::kName, QVariantMap{{"bookId", 7}, {"title", kErrorDetailTitle}});
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    // Question 2 was answered wrongly, so the picture holds a wrong and a right option card
    // together.
    view->controller()->selectQuestion(1);
    QTest::qWait(100);
    testsupport::snapshotAndCheck(fixture.window.get(), QStringLiteral("studyrecord_answer_review_%1").arg(layout.name));
}

QTEST_MAIN(AnswerReviewTest)
#include "tst_answer_review.moc"
