#include "WordStepsTestSupport.h"
#include "LayoutCheck.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/keyboard/TextEditingController.h"
#include "common/navigation/Route.h"
#include "common/utils/PermissionManager.h"
#include "page/word/word_detail/WriteController.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyLogic.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyPage.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/WordDetailPageState.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/word/word_detail/widget/practice/PracticeView.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "page/word/word_detail/widget/read/ReadView.h"
#include "page/word/word_detail/widget/spell/SpellView.h"
#include "page/word/word_detail/widget/write/WriteView.h"

#include <QFile>
#include <QTest>

using namespace wordstudy;
using namespace wordsteps;
using testsupport::FakeReply;

namespace {

// The words of the page in these tests, each with sentences and options.
Json studyWord(Json word)
{
    const std::string name = word["wordName"].get<std::string>();
    word["senWordColor"] = "#FF704F";
    word["bookWordsSentencesDataList"] = Json::array(
        {Json{{"name", "I have a " + name + "."},
              {"textList", Json::array({Json{{"words", "I"}}, Json{{"words", "have"}}, Json{{"words", "a"}},
                                        Json{{"words", name}}, Json{{"words", "."}}})},
              {"textVoiceEn", "https://voice.test/sen-" + name + ".mp3"},
              {"textCh", "我有一个" + name + "。"}},
         Json{{"name", "Where is the " + name + "?"},
              {"textVoiceEn", "https://voice.test/sen2-" + name + ".mp3"},
              {"textCh", "它在哪里？"}}});
    word["optionsList"] = Json::array({Json{{"chineseWordTranslate", "[n.] 苹果"}, {"rightFlg", false}},
                                       Json{{"chineseWordTranslate", "[n.] " + name + " 的意思"}, {"rightFlg", true}},
                                       Json{{"chineseWordTranslate", "[v.] 跑；奔跑"}, {"rightFlg", false}}});
    return word;
}

const std::vector<Json> &words()
{
    static const std::vector<Json> list{studyWord(catWord()), studyWord(shipWord()), studyWord(pencilWord()),
                                        studyWord(appleWord()), studyWord(theWord())};
    return list;
}

FakeReply reply(const testsupport::RecordedRequest &request)
{
    const QString path = request.path;
    if (path == wordtest::kDetailPath) {
        const qint64 id = request.json().value("wordsBasicId", qint64(0));
        for (const Json &word : words())
            if (word["autoId"].get<qint64>() == id)
                return FakeReply::envelope(word);
        return FakeReply::envelope(words().front());
    }
    if (path == QLatin1String("/book-info/catalogueWordPageList")) {
        Json list = Json::array();
        for (const Json &word : words())
            list.push_back(Json{{"wordsBasicId", word["autoId"]}, {"wordName", word["wordName"]},
                                {"wordSymbolEn", word["wordSymbolEn"]}, {"wordTranslate", "n. 意思"},
                                {"wordVoiceEn", word["wordVoiceEn"]}, {"newWordStatus", 0}});
        return FakeReply::envelope(list);
    }
    if (path == wordtest::kPlanListPath)
        return FakeReply::envelope(Json{{"data", Json(words())}, {"wordIndex", 0}});
    if (path == wordtest::kPlanTopPath) {
        Json list = Json::array();
        for (const Json &word : words())
            list.push_back(Json{{"wordsBasicId", word["autoId"]}, {"wordName", word["wordName"]}});
        return FakeReply::envelope(Json{{"topList", list}, {"wordsIndex", 0}});
    }
    return FakeReply::envelope(Json());
}

} // namespace

class WordStepsPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chapterWordListLeadsThroughAllFiveSteps();
    void learnerGoesThroughAllFiveSteps();
    void screenshots_data();
    void screenshots();

private:
    WordDetailPage *openPage(const WordDetailParam &param);
    template <typename V>
    V *stepOf(WordDetailPage *page, StepType type)
    {
        return qobject_cast<V *>(page->stepView(type));
    }
    void goToStep(WordDetailPage *page, StepType type);
    void record(ReadButtons *buttons, ReadRecording *recording);

    Environment m_env;
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    std::unique_ptr<WidgetTestWindow> m_window;
    FakeScorer m_scorer;
};

void WordStepsPageTest::initTestCase()
{
    QVERIFY(m_env.start());
}

void WordStepsPageTest::init()
{
    m_env.reset();
    m_env.server.setHandler(reply);
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    m_scorer = FakeScorer();
    WordScorer::setInstance(&m_scorer);
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    m_window = std::make_unique<WidgetTestWindow>();
    logIn();
}

void WordStepsPageTest::cleanup()
{
    m_window.reset();
    settleAll();
    core::PermissionManager::setProbe({});
    WordScorer::setInstance(nullptr);
    m_recorder.reset();
    m_env.finish();
}

WordDetailPage *WordStepsPageTest::openPage(const WordDetailParam &param)
{
    WordDetailPage::push(m_window->page, param);
    settleAll();
    core::Route *top = m_window->navigator->topRoute();
    auto *shown = top ? qobject_cast<WordDetailPage *>(top->widget()) : nullptr;
    if (shown) {
        testsupport::waitForSettled(shown->loaded());
        settleAll();
        m_env.advance(800);
    }
    return shown;
}

void WordStepsPageTest::goToStep(WordDetailPage *page, StepType type)
{
    const auto &steps = page->state()->stepList();
    for (int i = 0; i < int(steps.size()); ++i) {
        if (steps[i].type == type)
            page->state()->changeStep(i, false);
    }
    m_env.advance(1400);
}

void WordStepsPageTest::record(ReadButtons *buttons, ReadRecording *recording)
{
    buttons->tapRecord();
    settleAll();
    QVERIFY2(recording->isRecording(), qPrintable(m_recorder->methods().join(",") + " " + recording->filePath()));
    QFile file(recording->filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    buttons->tapRecord();
    settleAll();
}

void WordStepsPageTest::chapterWordListLeadsThroughAllFiveSteps()
{
    auto *list = new reader::BookWordStudyPage(7, 100);
    m_window->navigator->pushPage(list);
    QTRY_COMPARE(list->logic()->wordList().size(), words().size());
    list->tapStudy(0); // "去学习" of cat
    WordDetailPage *page = nullptr;
    QTRY_VERIFY((page = m_window->window.findChild<WordDetailPage *>()) != nullptr);
    testsupport::waitForSettled(page->loaded());
    settleAll();
    m_env.advance(800);
    WordDetailPageState *state = page->state();
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::learn));
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName, std::optional<QString>("cat"));

    goToStep(page, StepType::read);
    auto *read = stepOf<ReadView>(page, StepType::read);
    record(read->allView()->buttons(), read->allView()->recording());
    m_scorer.wordPromise->resolve(wordScore(75, {{"c", {"k"}, 80}}));
    settleAll();
    QVERIFY(read->allView()->isScoreShown());
    goToStep(page, StepType::practice);
    stepOf<PracticeView>(page, StepType::practice)->tapOption(1);
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::spell));
    SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
    for (const QString &letters : {QString("c"), QString("a"), QString("t")}) {
        for (int i = 0; i < spell->tiles().size(); ++i) {
            if (spell->tiles()[i].spellLetter == letters && !spell->isPlaced(i)) {
                spell->tapTile(i);
                break;
            }
        }
    }
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::write));
    auto *write = stepOf<WriteView>(page, StepType::write);
    write->textController()->setText("cat");
    write->submit();
    m_env.advance(2000);
    QCOMPARE(WriteController::to()->writeInputColor.value(), 3);
    // One word only: solving the last step leaves the learner there.
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::write));
}

void WordStepsPageTest::learnerGoesThroughAllFiveSteps()
{
    WordDetailPage *page = openPage(WordDetailParam::plan("今日计划", {8, 21}));
    QVERIFY(page);
    WordDetailPageState *state = page->state();
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::learn));
    auto *learn = stepOf<LearnView>(page, StepType::learn);
    QVERIFY(learn);
    QCOMPARE(learn->sentences()->pageCount(), 2);

    // Learn and read never move on by themselves: the learner taps the next node.
    goToStep(page, StepType::read);
    auto *read = stepOf<ReadView>(page, StepType::read);
    record(read->allView()->buttons(), read->allView()->recording());
    m_scorer.wordPromise->resolve(wordScore(88, {{"c", {"k"}, 90}, {"a", {QString::fromUtf8("æ")}, 80}}));
    settleAll();
    QVERIFY(read->allView()->isScoreShown());
    goToStep(page, StepType::practice);

    // Practice, spell and write each move on once solved.
    auto *practice = stepOf<PracticeView>(page, StepType::practice);
    practice->tapOption(1);
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::spell));
    QVERIFY(state->hideWordName());
    SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
    for (const QString &letters : {QString("c"), QString("a"), QString("t")}) {
        for (int i = 0; i < spell->tiles().size(); ++i) {
            if (spell->tiles()[i].spellLetter == letters && !spell->isPlaced(i)) {
                spell->tapTile(i);
                break;
            }
        }
    }
    QVERIFY(spell->isSuccess());
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::write));
    auto *write = stepOf<WriteView>(page, StepType::write);
    write->textController()->setText("CAT");
    write->submit();
    m_env.advance(3000);
    // The last step solved: the next word at its first step.
    QCOMPARE(state->currentWordIndex(), 1);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::learn));
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName, std::optional<QString>("ship"));
    QCOMPARE(practice->optionState(1), 0); // the steps start afresh for the new word
    QCOMPARE(spell->spellSlots().size(), 3);
    QVERIFY(!spell->spellSlots()[0].isFill);
    QCOMPARE(write->textController()->text(), QString());
}

void WordStepsPageTest::screenshots_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<qint64>("word");
    QTest::addColumn<bool>("landscape");
    const QList<QPair<QString, qint64>> views{
        {"learn_kind1", 23}, {"learn_kind2", 21}, {"learn_kind3", 25}, {"learn_kind4", 27},  {"read_scored", 21},
        {"practice", 21},    {"spell_right", 21}, {"spell_wrong", 21}, {"write_right", 21}, {"write_wrong", 21},
        {"sheet", 21}};
    for (const auto &[view, word] : views) {
        QTest::newRow(qPrintable(view + "_landscape")) << view << word << true;
        QTest::newRow(qPrintable(view + "_portrait")) << view << word << false;
    }
}

void WordStepsPageTest::screenshots()
{
    QFETCH(QString, view);
    QFETCH(qint64, word);
    QFETCH(bool, landscape);
    if (!landscape) {
        m_window.reset();
        m_window = std::make_unique<WidgetTestWindow>(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
        settleAll();
        logIn(); // the learner's controller went with the first window's route
    }
    QString name;
    for (const Json &json : words())
        if (json["autoId"].get<qint64>() == word)
            name = QString::fromStdString(json["wordName"].get<std::string>());
    WordDetailPage *page = openPage(WordDetailParam::bookPageOneWord("单词详情", word, name));
    QVERIFY(page);
    if (view.startsWith("learn")) {
        m_env.advance(400);
    } else if (view == "read_scored") {
        goToStep(page, StepType::read);
        auto *read = stepOf<ReadView>(page, StepType::read);
        record(read->allView()->buttons(), read->allView()->recording());
        m_scorer.wordPromise->resolve(wordScore(86, {{"c", {"k"}, 92}, {"a", {QString::fromUtf8("æ")}, 64},
                                                     {"t", {"t"}, 45}}));
        settleAll();
    } else if (view == "practice") {
        goToStep(page, StepType::practice);
        auto *practice = stepOf<PracticeView>(page, StepType::practice);
        practice->tapOption(0);
        practice->tapOption(1);
        settleAll();
    } else if (view.startsWith("spell")) {
        goToStep(page, StepType::spell);
        SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
        const QStringList order = view == "spell_right" ? QStringList{"c", "a", "t"} : QStringList{"c", "t", "a"};
        for (const QString &letters : order) {
            for (int i = 0; i < spell->tiles().size(); ++i) {
                if (spell->tiles()[i].spellLetter == letters && !spell->isPlaced(i)) {
                    spell->tapTile(i);
                    break;
                }
            }
        }
        settleAll();
    } else if (view.startsWith("write")) {
        goToStep(page, StepType::write);
        auto *write = stepOf<WriteView>(page, StepType::write);
        write->textController()->setText(view == "write_right" ? "cat" : "cut");
        write->submit();
        m_env.advance(510);
    } else if (view == "sheet") {
        auto *learn = stepOf<LearnView>(page, StepType::learn);
        learn->sentences()->tapEvaluate();
        m_env.advance(400);
        auto *sheet = m_window->navigator->topRoute()->widget()->findChild<SenEvaluatingView *>();
        QVERIFY(sheet);
        record(sheet->buttons(), sheet->recording());
        m_scorer.sentencePromise->resolve(
            sentenceScore("86", {{"I", 1}, {"have", 1}, {"a", 2}, {"cat", 3}, {".", 1}}));
        settleAll();
        QTest::qWait(150);
    }
    settleAll();
    QTest::qWait(50);
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window,
                                           QString("wordsteps_%1_%2").arg(view, landscape ? "landscape" : "portrait"))
                 .isEmpty());
}

QTEST_MAIN(WordStepsPageTest)
#include "tst_word_steps_page.moc"
