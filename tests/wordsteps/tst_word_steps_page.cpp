/*
 * Drives the word-detail page through its learn, read, practice, spell and write steps in a test
 * window, with word data from fixed JSON, a local test server, a recorder host that stands in for
 * the microphone and a scorer whose results the tests hand over themselves. A test picks the
 * server's answers, opens the page, goes to a step by type, acts on it by direct calls or real
 * mouse clicks, and then compares the state or takes a checked snapshot. Short words serve the
 * flow from step to step, long ones the layout. The server handler, the scorer and the window are
 * shared by the tests and set up afresh before each one. The handler and the window's layout have
 * to be chosen before the page is opened, since the page asks for its data and takes its sizes
 * from them.
 */
#include "WordStepsTestSupport.h"
#include "FixedRandomSeed.h"
#include "LayoutCheck.h"
#include "PagerDrag.h"
#include "../widgets/WidgetTestWindow.h"

#include "common/keyboard/TextEditingController.h"
#include "common/navigation/Route.h"
#include "common/utils/PermissionManager.h"
#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WriteController.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyLogic.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyPage.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/WordDetailPageState.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/an_other/PhoneticView.h"
#include "page/word/word_detail/widget/an_other/StepWidgets.h"
#include "page/word/word_detail/widget/learn/LearnPhoneticView.h"
#include "page/word/word_detail/widget/learn/LearnTopWordView.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/word/word_detail/widget/practice/PracticeView.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadRecording.h"
#include "page/word/word_detail/widget/read/ReadView.h"
#include "page/word/word_detail/widget/spell/SpellView.h"
#include "page/word/word_detail/widget/write/WriteView.h"
#include "widget/HorizontalPager.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <array>

using namespace wordstudy;
using namespace wordsteps;
using testsupport::FakeReply;

// Lets a StepType travel through a QTest data column, which holds its values as QVariant. The
// macro has to stand outside any namespace and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(wordstudy::StepType)

namespace {

// The words of the page in these tests, each with sentences and options.
Json studyWord(Json word)
{
    const std::string name = word["wordName"].get<std::string>();
    // The argument is a copy, so the word of the caller keeps its own fields.
    word["senWordColor"] = "#FF704F";
    // Two sentences, which the learn step shows as two pages. The first comes split into words as
    // well; the second has only its whole text.
    word["bookWordsSentencesDataList"] = Json::array(
        {Json{{"name", "I have a " + name + "."},
              {"textList", Json::array({Json{{"words", "I"}}, Json{{"words", "have"}}, Json{{"words", "a"}},
                                        Json{{"words", name}}, Json{{"words", "."}}})},
              {"textVoiceEn", "https://voice.test/sen-" + name + ".mp3"},
              {"textCh", "我有一个" + name + "。"}},
         Json{{"name", "Where is the " + name + "?"},
              {"textVoiceEn", "https://voice.test/sen2-" + name + ".mp3"},
              {"textCh", "它在哪里？"}}});
    // The right option stands at index 1, between two wrong ones. The tests rely on this:
    // tapOption(1) solves the practice step, tapOption(0) is a wrong answer.
    word["optionsList"] = Json::array({Json{{"chineseWordTranslate", "[n.] 苹果"}, {"rightFlg", false}},
                                       Json{{"chineseWordTranslate", "[n.] " + name + " 的意思"}, {"rightFlg", true}},
                                       Json{{"chineseWordTranslate", "[v.] 跑；奔跑"}, {"rightFlg", false}}});
    return word;
}

const std::vector<Json> &words()
{
    // Built once on the first call and kept for the whole run, so pointers into the list stay
    // valid. The order matters: cat is the answer for an unknown id and the first word of a plan,
    // and ship is the word that follows it.
    static const std::vector<Json> list{studyWord(catWord()), studyWord(shipWord()), studyWord(pencilWord()),
                                        studyWord(appleWord()), studyWord(theWord())};
    return list;
}

// A word of kind 2 cut into phonics pieces (letters, symbol, phoneme file), with a meaning
// too long for two lines among its options.
Json phonicsWord(qint64 id, const std::string &name, const std::vector<std::array<std::string, 3>> &pieces)
{
    Json parts = Json::array();
    // The pieces take two colours in turn, so that neighbours can be told apart even when their
    // letters are the same.
    for (size_t i = 0; i < pieces.size(); ++i)
        parts.push_back(part(pieces[i][0], pieces[i][1], pieces[i][2], i % 2 == 0 ? "#FF704F" : "#1B88EE"));
    Json word = baseWord(id, name, 2);
    // Both keys get the same pieces, so the split that is shown and the split that is practised
    // agree. piecesOf() reads the second one.
    word["phonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    word["exercisePhonicsSplitData"] = Json{{"letterSplitDataList", parts}};
    // Has to come before the additions below, because studyWord() assigns the sentence and option
    // lists anew and would drop whatever was in them.
    word = studyWord(word);
    // A sentence of four lines and more goes first, where the learn step shows it.
    word["bookWordsSentencesDataList"].insert(
        word["bookWordsSentencesDataList"].begin(),
        wordtest::sentenceJson("Our teacher explained " + name +
                                   " slowly and twice, so that every pupil in the class could read the lessons, dates "
                                   "and numbers of the new book in their own language without waiting for help.",
                               "老师慢慢地把" + name + "讲了两遍，让班上每个学生都能用自己的语言读懂新书里的课文、日期和数字。",
                               "https://voice.test/sen-long-" + name + ".mp3"));
    // A meaning of thirty Chinese characters, as the write step lists it.
    word["wordBookTranslateList"].push_back("n. 国际化；使产品在设计之初就能适应多种语言文字和各地区的习惯");
    // This becomes the fourth option, at index 3, and it is a wrong one. The indexes 0 to 2 of
    // studyWord() keep their meaning.
    word["optionsList"].push_back(Json{{"chineseWordTranslate", "[n.] 国际化；使产品、软件或服务在设计之初就能适应多种语言、"
                                                                "文字书写方向、日期格式和地区习惯而无需改动核心代码的工程过程，"
                                                                "包括文本提取、资源分离、编码统一、界面布局的弹性设计以及后续各语言版本的本地化翻译与测试"},
                                       {"rightFlg", false}});
    return word;
}

// Long words: 16, 12 and 7 pieces.
const std::vector<Json> &longWords()
{
    // Each piece gives its letters, its symbol and its phoneme file. Pieces repeat within a word:
    // "internationalization" has "n" four times, "a" three times, and "t" and "i" twice each, so a
    // test can't find a tile by its letters alone but must also ask whether the tile is still
    // free.
    static const std::vector<Json> list{
        phonicsWord(41, "internationalization",
                    {{"i", "ɪ", "9"}, {"n", "n", "44"}, {"t", "t", "22"}, {"er", "ə", "8"}, {"n", "n", "44"},
                      {"a", "æ", "12"}, {"t", "ʃ", "30"}, {"io", "ə", "8"}, {"n", "n", "44"}, {"a", "ə", "8"},
                      {"l", "l", "41"}, {"i", "aɪ", "16"}, {"z", "z", "29"}, {"a", "eɪ", "15"}, {"tio", "ʃ", "30"},
                      {"n", "n", "44"}}),
        phonicsWord(42, "photosynthesis",
                    {{"ph", "f", "24"}, {"o", "əʊ", "18"}, {"t", "t", "22"}, {"o", "əʊ", "18"}, {"s", "s", "28"},
                      {"y", "ɪ", "9"}, {"n", "n", "44"}, {"th", "θ", "33"}, {"e", "ə", "8"}, {"s", "s", "28"},
                      {"i", "ɪ", "9"}, {"s", "s", "28"}}),
        phonicsWord(43, "elephant",
                    {{"e", "e", "10"}, {"l", "l", "41"}, {"e", "ɪ", "9"}, {"ph", "f", "24"}, {"a", "ə", "8"},
                      {"n", "n", "44"}, {"t", "t", "22"}}),
    };
    return list;
}

// The pieces of a word of kind 2, in word order.
QStringList piecesOf(const Json &word)
{
    QStringList pieces;
    // Reads the same JSON the server sends, so the expected order and the page's data can't drift
    // apart.
    for (const Json &part : word["exercisePhonicsSplitData"]["letterSplitDataList"])
        pieces << QString::fromStdString(part["wordsLetter"].get<std::string>());
    return pieces;
}

const Json *wordById(qint64 id)
{
    // The short words are searched first, so they would win if an id stood in both lists. The
    // pointer leads into the static lists and stays valid for the whole run.
    for (const auto *list : {&words(), &longWords()})
        for (const Json &word : *list)
            if (word["autoId"].get<qint64>() == id)
                return &word;
    // An id in neither list gives null. longListReply() then answers with its first word, while
    // spellFitsEveryLength() uses the pointer as it is, so the ids in its rows must be ids of
    // these lists.
    return nullptr;
}

// The server of the list kinds with the long words first, then cat.
// `word` with its picture on the server that answered `request`.
Json withPicture(Json word, const testsupport::RecordedRequest &request)
{
    word["wordsImage"] = wordtest::pictureUrlFor(request, word["autoId"].get<qint64>());
    return word;
}

// Answers with a new array of copies. The picture address depends on the request, so it can't be
// stored in the static words.
Json withPictures(const std::vector<Json> &list, const testsupport::RecordedRequest &request)
{
    Json batch = Json::array();
    for (const Json &word : list)
        batch.push_back(withPicture(word, request));
    return batch;
}

// A server for the long words: a detail request gets the word it asks for, a list or top request
// gets the three long words and cat. The start index is 0 in the plan answers, so a plan opens on
// "internationalization".
FakeReply longListReply(const testsupport::RecordedRequest &request)
{
    // Picture requests are taken out first, since the code below would answer them with a JSON
    // envelope.
    if (auto picture = wordtest::pictureReply(request))
        return *picture;
    // A copy, so that adding cat leaves the list of longWords() at its three words.
    std::vector<Json> list = longWords();
    list.push_back(words().front());
    const QString path = request.path;
    if (path == wordtest::kDetailPath) {
        // A request without an id counts as id 0. When no word has the id, the first long word is
        // the answer.
        const Json *word = wordById(request.json().value("wordsBasicId", qint64(0)));
        return FakeReply::envelope(withPicture(word ? *word : list.front(), request));
    }
    Json top = Json::array();
    // The course's entries carry an id of their own besides the word's, 100 higher: word 41 gets
    // bookWordId 141. Code that mixed up the two would ask for a word that isn't the one on
    // screen.
    for (const Json &word : list)
        top.push_back(path == wordtest::kCourseTopPath
                          ? Json{{"bookWordId", word["autoId"].get<qint64>() + 100}, {"wordName", word["wordName"]},
                                 {"wordsBasicId", word["autoId"]}}
                          : Json{{"wordsBasicId", word["autoId"]}, {"wordName", word["wordName"]}});
    // The plan list sends whole words with pictures, while the top list below sends only ids and
    // names. Both must keep the same order, because one index points into both.
    if (path == wordtest::kPlanListPath)
        return FakeReply::envelope(Json{{"data", withPictures(list, request)}, {"wordIndex", 0}});
    if (path == wordtest::kPlanTopPath)
        return FakeReply::envelope(Json{{"topList", top}, {"wordsIndex", 0}});
    if (path == wordtest::kCourseTopPath)
        return FakeReply::envelope(top);
    // Any other path gets an envelope with null data, so calls of the page that these tests don't
    // care about are still answered.
    return FakeReply::envelope(Json());
}

// Taps, for each text in order, a free tile that holds it.
void placePieces(SpellExercise *spell, const QStringList &order)
{
    for (const QString &letters : order) {
        // Looks for the first tile with these letters that isn't placed yet. With "n" asked for
        // twice, the second search passes over the tile of the first and takes the next "n".
        // Letters without a free tile are skipped without a word, so callers check the outcome
        // themselves.
        for (int i = 0; i < spell->tiles().size(); ++i) {
            if (spell->tiles()[i].spellLetter == letters && !spell->isPlaced(i)) {
                spell->tapTile(i);
                // One tile for each text: without the break every free tile with the same letters
                // would be tapped.
                break;
            }
        }
    }
}

// Turns the wheel over `area` until it moves no further; true when it reached the far end.
bool wheelToEnd(QScrollArea *area)
{
    QScrollBar *bar = area->horizontalScrollBar();
    // The limit of 200 turns ends the loop even if the bar creeps. With a maximum of 0 the loop
    // doesn't run and the result is true, so a caller that wants to see scrolling checks the
    // maximum first.
    for (int turn = 0; turn < 200 && bar->value() < bar->maximum(); ++turn) {
        const int before = bar->value();
        const QPointF at = QRectF(area->viewport()->rect()).center();
        // One notch of an ordinary vertical wheel, turned down. There is no sideways part in the
        // event, so the line moves only if it turns vertical wheel steps into horizontal ones.
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &wheel);
        // A notch that changes nothing before the end means the wheel doesn't reach this area, and
        // further turns would not help.
        if (bar->value() == before)
            return false;
    }
    // Compared again, because the loop may also have ended by running out of turns.
    return bar->value() == bar->maximum();
}

// `widget` is drawn whole inside `area`'s viewport.
bool shownWholeIn(QWidget *widget, QScrollArea *area)
{
    // The widget's rectangle is put into the viewport's coordinates, where the scroll offset is
    // already counted in. The widget has to lie inside the viewport's widget tree, as mapTo()
    // requires.
    const QRect box(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
    return area->viewport()->rect().contains(box);
}

// The rectangle of `widget` in `root`'s coordinates.
QRect rectIn(QWidget *widget, QWidget *root)
{
    // Widgets with different parents can be compared for overlap only in one common coordinate
    // system, and the tests use the window's. `root` must be an ancestor of `widget`.
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// The handler init() installs for each test. It answers like longListReply() but from the short
// words, and it also serves the chapter's word list.
FakeReply reply(const testsupport::RecordedRequest &request)
{
    if (auto picture = wordtest::pictureReply(request))
        return *picture;
    const QString path = request.path;
    if (path == wordtest::kDetailPath) {
        const qint64 id = request.json().value("wordsBasicId", qint64(0));
        for (const Json &word : words())
            if (word["autoId"].get<qint64>() == id)
                return FakeReply::envelope(withPicture(word, request));
        // An id that no short word has is answered with cat.
        return FakeReply::envelope(withPicture(words().front(), request));
    }
    // The word list of a chapter, in the order of words(), so its first row is cat and tapStudy(0)
    // opens that word.
    if (path == QLatin1String("/book-info/catalogueWordPageList")) {
        Json list = Json::array();
        for (const Json &word : words())
            list.push_back(Json{{"wordsBasicId", word["autoId"]}, {"wordName", word["wordName"]},
                                {"wordSymbolEn", word["wordSymbolEn"]}, {"wordTranslate", "n. 意思"},
                                {"wordVoiceEn", word["wordVoiceEn"]}, {"newWordStatus", 0}});
        return FakeReply::envelope(list);
    }
    if (path == wordtest::kPlanListPath)
        return FakeReply::envelope(Json{{"data", withPictures(words(), request)}, {"wordIndex", 0}});
    // Ids and names only, in the same order as the plan list above, since index 0 means the same
    // word in both.
    if (path == wordtest::kPlanTopPath) {
        Json list = Json::array();
        for (const Json &word : words())
            list.push_back(Json{{"wordsBasicId", word["autoId"]}, {"wordName", word["wordName"]}});
        return FakeReply::envelope(Json{{"topList", list}, {"wordsIndex", 0}});
    }
    return FakeReply::envelope(Json());
}

} // namespace

// QTest runs the private slots as tests. A slot with a `_data` partner runs once for each row of
// it, and init() and cleanup() surround every such run, so rows don't share a window, a server
// handler or a score.
class WordStepsPageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chapterWordListLeadsThroughAllFiveSteps();
    void learnerGoesThroughAllFiveSteps();
    void nextWordTakesTheShownStepInPlace();
    void spellFitsEveryLength_data();
    void spellFitsEveryLength();
    void longWordLinesScrollWithTheWheel_data();
    void longWordLinesScrollWithTheWheel();
    void practiceLongOptionAndBadge_data();
    void practiceLongOptionAndBadge();
    void longWordWriteAndSentenceSheet_data();
    void longWordWriteAndSentenceSheet();
    void screenshots_data();
    void screenshots();
    void everyStepOfEveryKind_data();
    void everyStepOfEveryKind();
    void turnedWhileShown_data();
    void turnedWhileShown();

private:
    void usePortraitWindow();
    // Gives the window `size` the way the application's host does: the layout's scale first,
    // then the size.
    void resizeWindow(QSize size);
    // Turns the window through a square to `other` and back to `first`, checking the layout of
    // the whole window in the turned and in the returned window.
    void turnAround(QSize first, QSize other, const QString &stage, const std::function<void()> &whileTurned = {});
    // Gives null when the page didn't come to the top of the navigator, so callers check the
    // result before using it.
    WordDetailPage *openPage(const WordDetailParam &param);
    // The single-word page of "internationalization" (a long meaning, long options) in the
    // window of the layout the row names.
    WordDetailPage *openLongWordPage();
    // Gives null when the step's view is of another class than V, which makes a wrong pairing of
    // step and view show up at the first check.
    template <typename V>
    V *stepOf(WordDetailPage *page, StepType type)
    {
        return qobject_cast<V *>(page->stepView(type));
    }
    // Goes to a step as a tap on its node would, without solving the steps before it.
    void goToStep(WordDetailPage *page, StepType type);
    // Makes one complete take, from the first tap on the record button to the second. The scorer's
    // promise is then for the test to resolve.
    void record(ReadButtons *buttons, ReadRecording *recording);

    // The spell step's tiles come in the same shuffled order on every run, and so do its
    // screenshots.
    testsupport::FixedRandomSeed m_seed;
    Environment m_env;
    // Made anew for each test and released after the window, so a page that is being torn down
    // still finds its recorder host.
    std::unique_ptr<testsupport::FakeRecorderHost> m_recorder;
    std::unique_ptr<WidgetTestWindow> m_window;
    // Registered with WordScorer by its address, so it has to outlive every use of the scorer;
    // cleanup() takes the address back. A score appears only after a test resolves wordPromise or
    // sentencePromise.
    FakeScorer m_scorer;
};

void WordStepsPageTest::initTestCase()
{
    // When this check fails QTest runs none of the tests, which would have no server to ask.
    QVERIFY(m_env.start());
}

void WordStepsPageTest::init()
{
    m_env.reset();
    // Undoes the handler a test before this one may have set. A test that needs the long words
    // replaces it again before it opens its page.
    m_env.server.setHandler(reply);
    m_recorder = std::make_unique<testsupport::FakeRecorderHost>();
    // Clears the promises of the test before, so that a promise found later belongs to a take of
    // this test.
    m_scorer = FakeScorer();
    WordScorer::setInstance(&m_scorer);
    // Answers each permission question with yes at once, so the first tap on the record button can
    // start a take without a dialog.
    core::PermissionManager::setProbe([]() { return core::Future<bool>::resolved(true); });
    m_window = std::make_unique<WidgetTestWindow>();
    // Comes after the window, because the learner's controller belongs to the window's route and
    // would go with it.
    logIn();
}

void WordStepsPageTest::cleanup()
{
    // The order counts: the window goes first, then what it left pending is settled, and only then
    // are the probe, the scorer and the recorder taken away, which that pending work may still
    // reach.
    m_window.reset();
    settleAll();
    core::PermissionManager::setProbe({});
    // The scorer's static pointer must not go on leading to a member of this test object.
    WordScorer::setInstance(nullptr);
    m_recorder.reset();
    m_env.finish();
}

// Rows of the two window layouts, for a test that takes its layout from a `landscape` column.
static void addLayoutRows()
{
    // The column's name and type must be the same as in QFETCH(bool, landscape), both in the tests
    // and in openLongWordPage(), or the fetch fails while the test runs.
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

WordDetailPage *WordStepsPageTest::openLongWordPage()
{
    // QFETCH reads the row of the test that is running, even from a helper. Every test that calls
    // this function therefore needs the `landscape` column.
    QFETCH(bool, landscape);
    if (!landscape)
        usePortraitWindow();
    // Set before the page opens, so that even its first request gets the long word.
    m_env.server.setHandler(longListReply);
    return openPage(WordDetailParam::bookPageOneWord("单词详情", 41, "internationalization"));
}

WordDetailPage *WordStepsPageTest::openPage(const WordDetailParam &param)
{
    // Push, settle, look at the top route, wait for the page's data, settle again: each stage
    // needs the one before it. The page isn't on the navigator until the push has settled, and it
    // has nothing to show until loaded() is done.
    WordDetailPage::push(m_window->page, param);
    settleAll();
    core::Route *top = m_window->navigator->topRoute();
    // The top widget can be another page or none. QVERIFY can't be used here, as it returns
    // without a value, so the failure is handed on as null.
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
    // changeStep() takes a position in the page's own step list, so the position is looked up by
    // type. A step that isn't in the list leaves the page where it is.
    for (int i = 0; i < int(steps.size()); ++i) {
        if (steps[i].type == type)
            page->state()->changeStep(i, false);
    }
    // Lets the change of step run its course before the caller looks at the new view.
    m_env.advance(1400);
}

void WordStepsPageTest::record(ReadButtons *buttons, ReadRecording *recording)
{
    buttons->tapRecord();
    settleAll();
    // The message names the calls the recorder got and the file path, which tells a take that
    // didn't start from one that was refused. A failed check leaves only this helper, but QTest
    // still counts the test as failed.
    QVERIFY2(recording->isRecording(), qPrintable(m_recorder->methods().join(",") + " " + recording->filePath()));
    // No real recorder writes the take, so the test puts a file at its path, between the two taps,
    // while the take is running. "RIFF" are the four letters a WAV file begins with; there is no
    // sound after them.
    QFile file(recording->filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    // The second tap ends the take and sends it to be scored.
    buttons->tapRecord();
    settleAll();
}

void WordStepsPageTest::chapterWordListLeadsThroughAllFiveSteps()
{
    auto *list = new reader::BookWordStudyPage(7, 100);
    m_window->navigator->pushPage(list);
    // The list comes by a request, so the check is repeated until the words are there or the time
    // is up.
    QTRY_COMPARE(list->logic()->wordList().size(), words().size());
    list->tapStudy(0); // "去学习" of cat
    WordDetailPage *page = nullptr;
    // The assignment is part of the condition that is tried again and again, so `page` holds the
    // found page as soon as there is one. The page was not opened by openPage(), so the waiting it
    // does is repeated below.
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
    // record() has ended the take by now, so the promise is there; the score can't show before
    // this line.
    m_scorer.wordPromise->resolve(wordScore(75, {{"c", {"k"}, 80}}));
    settleAll();
    QVERIFY(read->allView()->isScoreShown());
    goToStep(page, StepType::practice);
    // The right answer. The page goes on to the spell step by itself, which is why no goToStep()
    // stands between this line and the check.
    stepOf<PracticeView>(page, StepType::practice)->tapOption(1);
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::spell));
    SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
    placePieces(spell, QStringList{QString("c"), QString("a"), QString("t")});
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::write));
    auto *write = stepOf<WriteView>(page, StepType::write);
    write->textController()->setText("cat");
    write->submit();
    // Time enough for a page with more words to move on, so the step that is still shown below is
    // a result and not just a check made too early.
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
    // studyWord() gives each word two sentences, and each has its page.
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
    // From here to the next word the test changes no step itself: each check of currentStep()
    // proves that the solved step moved on.
    practice->tapOption(1);
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::spell));
    // While the learner spells, the word's name is kept out of sight, as it would give the answer
    // away.
    QVERIFY(state->hideWordName());
    SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
    placePieces(spell, QStringList{QString("c"), QString("a"), QString("t")});
    // Checked before time moves on, because the exercise is filled again for the next word.
    QVERIFY(spell->isSuccess());
    m_env.advance(1500);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::write));
    auto *write = stepOf<WriteView>(page, StepType::write);
    // Capitals on purpose: the word is "cat", and the step counts as solved all the same, so case
    // makes no difference. The chapter test above types it in small letters.
    write->textController()->setText("CAT");
    write->submit();
    // Longer than for the steps before, as both the end of the step and the change to the next
    // word have to fit in.
    m_env.advance(3000);
    // The last step solved: the next word at its first step.
    QCOMPARE(state->currentWordIndex(), 1);
    QCOMPARE(state->currentStep(), std::optional<StepType>(StepType::learn));
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName, std::optional<QString>("ship"));
    // The same exercise object now holds the new word. Cat has three slots too, so the count alone
    // would prove little; the empty first slot shows that cat's letters are gone.
    QCOMPARE(spell->spellSlots().size(), 3);
    QVERIFY(!spell->spellSlots()[0].isFill);
    QCOMPARE(write->textController()->text(), QString());
    // The steps out of sight catch up when shown: each starts afresh for the new word.
    goToStep(page, StepType::practice);
    // Option 1 was tapped for cat. A state of 0 shows that the mark didn't carry over to ship.
    QCOMPARE(practice->optionState(1), 0);
    goToStep(page, StepType::spell);
    const QList<QWidget *> slotViews = stepOf<SpellView>(page, StepType::spell)->allView()->slotViews();
    QCOMPARE(slotViews.size(), 3);
    goToStep(page, StepType::read);
    QCOMPARE(stepOf<ReadView>(page, StepType::read)->wordLine()->word(), QString("ship"));
    // Cat's score of 88 must not be shown for a word that has not been read yet.
    QVERIFY(!stepOf<ReadView>(page, StepType::read)->allView()->isScoreShown());
}

void WordStepsPageTest::nextWordTakesTheShownStepInPlace()
{
    WordDetailPage *page = openPage(WordDetailParam::plan("今日计划", {8, 21}));
    QVERIFY(page);
    // The steps not shown first are there once the first screen has been painted.
    for (StepType step : {StepType::read, StepType::practice, StepType::spell, StepType::write})
        QVERIFY(page->stepView(step));
    auto *learn = stepOf<LearnView>(page, StepType::learn);
    // Finds a visible label by its exact text and gives the widget itself, so that a later call
    // can show whether the same widget now holds another text.
    const auto shownLabel = [learn](const QString &text) -> QLabel * {
        for (QLabel *label : learn->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return label;
        }
        return nullptr;
    };
    // Kept as a pointer on purpose: after the change of word it is compared with the label that
    // then shows ship's meaning.
    QLabel *meaning = shownLabel("n. cat 的意思");
    QVERIFY(meaning);
    LearnPhoneticView *phonicsPanel = learn->phonicsPanel();

    page->state()->clickPreviousOrNext(WordDetailPageState::nextWord);
    m_env.advance(600);
    settleAll();
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName, std::optional<QString>("ship"));
    // The same widgets show the new word: nothing of the step was built again.
    QCOMPARE(shownLabel("n. ship 的意思"), meaning);
    // Cat's meaning must be gone from every visible label, not just have ship's beside it.
    QVERIFY(!shownLabel("n. cat 的意思"));
    QCOMPARE(learn->phonicsPanel(), phonicsPanel);
    // Holds for words with and without sentences: the panel is shown exactly when it has a page.
    QCOMPARE(learn->sentences()->isVisible(), learn->sentences()->pageCount() > 0);
}

void WordStepsPageTest::resizeWindow(QSize size)
{
    // A square counts as portrait, because its width isn't greater than its height. The 800 x 800
    // stop in turnAround() therefore uses the portrait design whichever way the window is turning.
    const bool landscape = size.width() > size.height();
    // With the two steps the other way round, widgets that lay themselves out on the resize would
    // still read the old scale.
    core::ScreenAdaptation::instance().configure(QSizeF(size), landscape ? WidgetTestWindow::kLandscapeDesign
                                                                         : WidgetTestWindow::kPortraitDesign);
    m_window->window.resize(size);
    // Settled twice: once for the resize itself and once for what the time in between has set
    // going.
    settleAll();
    m_env.advance(400);
    settleAll();
}

void WordStepsPageTest::turnAround(QSize first, QSize other, const QString &stage, const std::function<void()> &whileTurned)
{
    // A turned window passes a square and a size of the new layout on its way to its own.
    resizeWindow(QSize(800, 800));
    // The stop on the way is in the new layout but not yet in its final size. From 390 x 844 to
    // 1280 x 800 the window takes 800 x 800, 1100 x 700 and then 1280 x 800; the other way it
    // takes 369 x 800 before its end.
    resizeWindow(other.width() > other.height() ? QSize(1100, 700) : QSize(369, 800));
    resizeWindow(other);
    // The whole window is searched, so a sheet lying over the page is checked along with it.
    QStringList problems = testsupport::layoutProblems(&m_window->window);
    QVERIFY2(problems.isEmpty(), qPrintable(stage + " turned: " + problems.join(QLatin1Char('\n'))));
    // An empty function is allowed: stages without sizes of their own to compare leave it out. It
    // runs while the window is in the `other` layout, and callers run the same checks again
    // themselves after the way back.
    if (whileTurned)
        whileTurned();
    resizeWindow(QSize(800, 800));
    resizeWindow(first.width() > first.height() ? QSize(1100, 700) : QSize(369, 800));
    resizeWindow(first);
    // Checked again after the return, since a size left over from the turned layout shows only
    // now.
    problems = testsupport::layoutProblems(&m_window->window);
    QVERIFY2(problems.isEmpty(), qPrintable(stage + " turned back: " + problems.join(QLatin1Char('\n'))));
}

void WordStepsPageTest::usePortraitWindow()
{
    // Releases the first window before the second is built. Plain assignment would build the new
    // one while the old one and its routes still stood.
    m_window.reset();
    m_window = std::make_unique<WidgetTestWindow>(WidgetTestWindow::kPortraitWindow, WidgetTestWindow::kPortraitDesign);
    settleAll();
    logIn(); // the learner's controller went with the first window's route
}

// ---- long words

void WordStepsPageTest::spellFitsEveryLength_data()
{
    QTest::addColumn<qint64>("word");
    QTest::addColumn<bool>("landscape");
    // The number of pieces serves only the row's name; the test counts them itself from the word's
    // data. Word 21 is cat, 43 to 41 are the long words, and each comes in both layouts, which
    // makes eight rows.
    for (const auto &[pieces, id] : std::vector<std::pair<int, qint64>>{{3, 21}, {7, 43}, {12, 42}, {16, 41}}) {
        QTest::newRow(qPrintable(QString("%1 pieces landscape").arg(pieces))) << id << true;
        QTest::newRow(qPrintable(QString("%1 pieces portrait").arg(pieces))) << id << false;
    }
}

void WordStepsPageTest::spellFitsEveryLength()
{
    QFETCH(qint64, word);
    QFETCH(bool, landscape);
    if (!landscape)
        usePortraitWindow();
    m_env.server.setHandler(longListReply);
    // A reference into the static lists, so it outlives the page. Each id of the rows is in one of
    // them.
    const Json &json = *wordById(word);
    const QStringList pieces = piecesOf(json);
    WordDetailPage *page =
        openPage(WordDetailParam::bookPageOneWord("单词详情", word, QString::fromStdString(json["wordName"].get<std::string>())));
    QVERIFY(page);
    goToStep(page, StepType::spell);
    SpellAllView *view = stepOf<SpellView>(page, StepType::spell)->allView();
    QWidget *window = &m_window->window;
    // One tile for each piece and none besides, so at the end of the loop below no tile is left
    // over.
    QCOMPARE(view->tileViews().size(), pieces.size());
    testsupport::checkLayout(window);

    // Every tile is tapped where the learner sees it, in word order: each lands in its slot.
    for (int slot = 0; slot < pieces.size(); ++slot) {
        SpellExercise *spell = view->exercise();
        int tile = -1;
        // Stops at the first free tile with the right letters. For the fifth piece of
        // "internationalization", the second "n", the tile used for the second piece is passed
        // over because it is placed.
        for (int i = 0; i < spell->tiles().size() && tile < 0; ++i)
            if (spell->tiles()[i].spellLetter == pieces[slot] && !spell->isPlaced(i))
                tile = i;
        QVERIFY(tile >= 0);
        QWidget *tileView = view->tileViews().at(tile);
        const QPoint centre = tileView->mapTo(window, tileView->rect().center());
        // childAt() gives the innermost visible child at that point. Anything else lying there,
        // such as a badge or a neighbouring tile, would take the learner's tap instead.
        QVERIFY2(window->childAt(centre) == tileView, qPrintable(QString("tile %1 is covered").arg(tile)));
        // The centre could be free while an edge is cut off, so the whole tile has to be inside
        // the window.
        QVERIFY(window->rect().contains(rectIn(tileView, window)));
        // A real click instead of tapTile(), so the way from the mouse to the exercise is tested
        // too.
        QTest::mouseClick(tileView, Qt::LeftButton, {}, tileView->rect().center());
        settleAll();
        QVERIFY(spell->isPlaced(tile));
        // Tiles fill the slots from the first on, so the tile tapped in turn `slot` must stand in
        // the slot of that number and be right there.
        QVERIFY(spell->spellSlots().at(slot).isRight);
    }
    QVERIFY(view->isBadgeShown());
    QWidget *badge = nullptr;
    // The badge has no accessor here; it is known as the visible direct child that carries the
    // `layoutOverlay` property.
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property("layoutOverlay").toBool() && child->isVisible())
            badge = child;
    QVERIFY(badge);
    for (QWidget *slotView : view->slotViews())
        QVERIFY2(!rectIn(badge, window).intersects(rectIn(slotView, window)), "the badge covers a slot");
    // The piece count and the layout are part of the picture's name, so the rows don't write over
    // each other. An empty result means that the snapshot or its check failed.
    QVERIFY(!testsupport::snapshotAndCheck(window, QString("wordsteps_spell_%1_%2")
                                                       .arg(pieces.size())
                                                       .arg(landscape ? "landscape" : "portrait"))
                 .isEmpty());
}

void WordStepsPageTest::longWordLinesScrollWithTheWheel_data()
{
    addLayoutRows();
}

void WordStepsPageTest::longWordLinesScrollWithTheWheel()
{
    WordDetailPage *page = openLongWordPage();
    QVERIFY(page);

    // The learn card: the word is wider than the card; the wheel brings its button into view.
    LearnTopWordView *card = stepOf<LearnView>(page, StepType::learn)->wordCard();
    QScrollArea *cardArea = card->scrollArea();
    // Checked before the wheel is turned: without any range to scroll, wheelToEnd() would be true
    // at once and prove nothing.
    QVERIFY(cardArea->horizontalScrollBar()->maximum() > 0);
    QVERIFY(wheelToEnd(cardArea));
    // The card shows one of two buttons, depending on whether the word is split. Whichever is
    // shown stands at the end of the line, and that one has to come into view.
    QWidget *button = card->splitButton() && card->splitButton()->isVisible() ? static_cast<QWidget *>(card->splitButton())
                                                                              : card->backButton();
    QVERIFY(button && button->isVisible());
    QVERIFY(shownWholeIn(button, cardArea));
    card->tapSplit();
    settleAll();
    // The tap changes what the line shows and with it the line's length, so the way to its end is
    // gone again.
    QVERIFY(wheelToEnd(cardArea));
    QVERIFY(card->backButton()->isVisible());
    QVERIFY(shownWholeIn(card->backButton(), cardArea));

    // The read and practice word lines reach the word's last letter.
    const auto checkLine = [](WordLine *line) {
        QVERIFY(line);
        QCOMPARE(line->word(), QString("internationalization"));
        QScrollArea *area = line->scrollArea();
        // A line that has room for its content needs no scrolling. Only a wider one must have a
        // range and let the wheel take it to the end, so the same check serves both layouts.
        const bool fits = area->widget()->minimumSizeHint().width() <= area->viewport()->width();
        QVERIFY(fits || area->horizontalScrollBar()->maximum() > 0);
        QVERIFY(fits || wheelToEnd(area));
        // The line scrolls without showing a bar, which would take height from the word.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    };
    goToStep(page, StepType::read);
    checkLine(stepOf<ReadView>(page, StepType::read)->wordLine());
    goToStep(page, StepType::practice);
    checkLine(stepOf<PracticeView>(page, StepType::practice)->wordLine());
}

void WordStepsPageTest::practiceLongOptionAndBadge_data()
{
    addLayoutRows();
}

void WordStepsPageTest::practiceLongOptionAndBadge()
{
    QFETCH(bool, landscape);
    WordDetailPage *page = openLongWordPage();
    QVERIFY(page);
    goToStep(page, StepType::practice);
    auto *practice = stepOf<PracticeView>(page, StepType::practice);
    // Three options from studyWord() and the long one from phonicsWord().
    QCOMPARE(practice->optionRows().size(), 4);
    // The long meaning is cut to two lines ending in "…"; the short ones stay whole.
    const QStringList long_ = practice->optionLines(3);
    QCOMPARE(long_.size(), 2);
    QVERIFY2(long_.last().endsWith(QChar(0x2026)), qPrintable(long_.join('|')));
    // The data say "[n.] 苹果"; the row shows it without the brackets.
    QCOMPARE(practice->optionLines(0), QStringList{QString("n. 苹果")});

    // First a wrong answer, then the right one. The badge has to come even after a wrong try, and
    // the snapshot shows both marks.
    practice->tapOption(3);
    practice->tapOption(1);
    settleAll();
    QVERIFY(practice->isBadgeShown());
    QWidget *window = &m_window->window;
    // All rectangles below are in the window's coordinates, because the badge, the word line and
    // the options have different parents.
    const QRect badge = rectIn(practice->badge(), window);
    QWidget *phonetic = practice->findChild<PhoneticView *>();
    QVERIFY(phonetic);
    QVERIFY2(!badge.intersects(rectIn(phonetic, window)), "the badge covers the phonetic row");
    QVERIFY2(!badge.intersects(rectIn(practice->wordLine(), window)), "the badge covers the word");
    for (QWidget *row : practice->optionRows())
        QVERIFY2(!badge.intersects(rectIn(row, window)), "the badge covers an option");
    QVERIFY(!testsupport::snapshotAndCheck(window, QString("wordsteps_practice_long_%1").arg(landscape ? "landscape" : "portrait"))
                 .isEmpty());
}

void WordStepsPageTest::longWordWriteAndSentenceSheet_data()
{
    addLayoutRows();
}

// The write step's long meanings wrap in their column; the sentence sheet's long scored
// sentence stays above its buttons.
void WordStepsPageTest::longWordWriteAndSentenceSheet()
{
    QFETCH(bool, landscape);
    const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    WordDetailPage *page = openLongWordPage();
    QVERIFY(page);
    auto *learn = stepOf<LearnView>(page, StepType::learn);
    // Opens the sheet as a route above the page, so it is sought in the widget of the top route
    // and not in the page.
    learn->sentences()->tapEvaluate();
    m_env.advance(400);
    auto *sheet = m_window->navigator->topRoute()->widget()->findChild<SenEvaluatingView *>();
    QVERIFY(sheet);
    record(sheet->buttons(), sheet->recording());
    std::vector<std::pair<QString, int>> scored;
    // The same sentence that phonicsWord() puts first. Split at blanks, a word keeps its comma or
    // full stop. The second value runs 1, 2, 3 and round again with the number of words so far:
    // "Our" gets 1, "teacher" 2, "explained" 3, "internationalization" 1, so all three levels
    // appear in every line.
    for (const QString &word : QStringLiteral("Our teacher explained internationalization slowly and twice, so that every "
                                              "pupil in the class could read the lessons, dates and numbers of the new "
                                              "book in their own language without waiting for help.")
                                   .split(QLatin1Char(' ')))
        scored.emplace_back(word, int(scored.size() % 3) + 1);
    m_scorer.sentencePromise->resolve(sentenceScore("86", scored));
    settleAll();
    // Waits in real time with the event loop running, so that the scored text is painted before
    // the picture is taken.
    QTest::qWait(150);
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window, QString("wordsteps_sheet_long_%1").arg(layout)).isEmpty());
    // The sheet has to go first, or it would lie over the write step in the next picture.
    m_window->navigator->pop();
    m_env.advance(400);
    settleAll();

    goToStep(page, StepType::write);
    settleAll();
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window, QString("wordsteps_write_long_%1").arg(layout)).isEmpty());
}

void WordStepsPageTest::turnedWhileShown_data()
{
    addLayoutRows();
}

// The long word's learn step, its sentence sheet and its read step, each turned to the other
// layout and back while shown, in the window sizes of a phone and of a desktop: every part
// takes the sizes of the window it is in (the phonetic row, the sentence card, the read
// buttons), and the sentence the learner paged to stays shown.
void WordStepsPageTest::turnedWhileShown()
{
    QFETCH(bool, landscape);
    const QSize phone(390, 844);
    const QSize desktop(1280, 800);
    // The row tells which layout comes first; the other is the one turned to, so both directions
    // are tested.
    const QSize first = landscape ? desktop : phone;
    const QSize other = landscape ? phone : desktop;
    // The window is resized and not replaced as in usePortraitWindow(), since the same window has
    // to live through the turns. It gets its first size before the page is built in it.
    resizeWindow(first);
    m_env.server.setHandler(longListReply);
    WordDetailPage *page = openPage(WordDetailParam::bookPageOneWord("单词详情", 41, "internationalization"));
    QVERIFY(page);

    LearnSenView *sentences = stepOf<LearnView>(page, StepType::learn)->sentences();
    QVERIFY(sentences->pageCount() >= 2);
    auto *pager = sentences->findChild<core::HorizontalPager *>();
    QVERIFY(pager);
    // Two thirds of the pager's width to the left, far enough to go from page 0 to page 1: with a
    // width of 360 the drag is -240.
    testsupport::dragHorizontally(testsupport::pressPointIn(pager), -pager->width() * 2 / 3);
    m_env.advance(800);
    QTRY_COMPARE(sentences->currentPage(), 1);
    // The word card is made again in the turned window's type size.
    LearnTopWordView *card = stepOf<LearnView>(page, StepType::learn)->wordCard();
    // The expected sizes are worked out at each call from the scale then in force, so one function
    // serves the turned window and the returned one. The box is asked for anew each time, as it
    // may have been built again.
    const auto cardFollows = [card]() {
        QCOMPARE(card->height(), qRound(core::SizeExtension::dh(74, 56)));
        QWidget *box = card->phonicsBoxWidget();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->height(), qRound(core::SizeExtension::dh(70, 50)));
    };
    turnAround(first, other, QStringLiteral("learn step"), cardFollows);
    cardFollows();
    // The turn must not send the learner back to the first sentence.
    QCOMPARE(sentences->currentPage(), 1);

    auto *evaluate = sentences->findChild<QWidget *>(QStringLiteral("sentenceEvaluate"));
    QVERIFY(evaluate && evaluate->isVisible());
    // A real click at the button's place after two turns, which also shows that it still takes the
    // mouse there.
    QTest::mouseClick(evaluate, Qt::LeftButton, {}, evaluate->rect().center());
    m_env.advance(400);
    auto *sheet = m_window->navigator->topRoute()->widget()->findChild<SenEvaluatingView *>();
    QVERIFY(sheet);
    turnAround(first, other, QStringLiteral("sentence sheet"));
    m_window->navigator->pop();
    m_env.advance(400);
    settleAll();

    // The practice step takes the sizes of each window it is turned to: the options' side
    // room in portrait, the card's padding in landscape.
    goToStep(page, StepType::practice);
    auto *practice = stepOf<PracticeView>(page, StepType::practice);
    QVERIFY(!practice->optionRows().isEmpty());
    // Finds the widget whose padding is meant: in portrait the options' own parent, in landscape
    // the nearest card above it. If no card is found the climb ends at null and the check fails.
    // The class is matched by its full name, with the namespace.
    const auto practiceFollows = [practice]() {
        QWidget *options = practice->optionRows().first()->parentWidget();
        QWidget *padded = options;
        if (core::SizeExtension::isLandscapeWindow())
            while (padded && !padded->inherits("wordstudy::CardBgDecoration"))
                padded = padded->parentWidget();
        QVERIFY(padded && padded->layout());
        QCOMPARE(padded->layout()->contentsMargins().left(), qRound(core::SizeExtension::w(16)));
    };
    practiceFollows();
    turnAround(first, other, QStringLiteral("practice step"), practiceFollows);
    practiceFollows();

    // So do the spell step (its card's padding, the gaps between slots and tiles) and the write
    // step (its card's padding in landscape, its page margins in portrait).
    goToStep(page, StepType::spell);
    auto *spell = stepOf<SpellView>(page, StepType::spell);
    // The gap between the parts is compared in both layouts, the card's padding only in landscape,
    // where the card is the direct parent of the view.
    const auto spellFollows = [spell]() {
        QWidget *all = spell->allView();
        QVERIFY(all && all->layout());
        QCOMPARE(all->layout()->spacing(), qRound(core::SizeExtension::dh(14, 20)));
        if (core::SizeExtension::isLandscapeWindow()) {
            QWidget *card = all->parentWidget();
            QVERIFY(card && card->inherits("wordstudy::CardBgDecoration"));
            QCOMPARE(card->layout()->contentsMargins().left(), qRound(core::SizeExtension::w(16)));
        }
    };
    spellFollows();
    turnAround(first, other, QStringLiteral("spell step"), spellFollows);
    spellFollows();
    goToStep(page, StepType::write);
    auto *write = stepOf<WriteView>(page, StepType::write);
    // The padded widget is the visible card in landscape and a visible direct child of the step in
    // portrait. If several match, the last one counts. The margin is 40 design units in landscape
    // and 16 in portrait, each scaled to the window.
    const auto writeFollows = [write]() {
        const bool landscape = core::SizeExtension::isLandscapeWindow();
        QWidget *padded = nullptr;
        for (QWidget *child : write->findChildren<QWidget *>())
            if (child->isVisible() && (landscape ? child->inherits("wordstudy::CardBgDecoration") : child->parentWidget() == write))
                padded = child;
        QVERIFY(padded && padded->layout());
        QCOMPARE(padded->layout()->contentsMargins().left(), qRound(core::SizeExtension::w(landscape ? 40 : 16)));
    };
    writeFollows();
    turnAround(first, other, QStringLiteral("write step"), writeFollows);
    writeFollows();

    // A take running while the window turns goes on and is scored when the learner ends it.
    goToStep(page, StepType::read);
    auto *read = stepOf<ReadView>(page, StepType::read);
    ReadRecording *recording = read->allView()->recording();
    RecordButton *recordButton = read->allView()->buttons()->recordButton();
    // The take is started by hand and not through record(), because the window has to turn between
    // the two taps.
    QTest::mouseClick(recordButton, Qt::LeftButton, {}, recordButton->rect().center());
    settleAll();
    QVERIFY(recording->isRecording());
    turnAround(first, other, QStringLiteral("read step"));
    // The same object must survive the turn; a new one would know nothing of the take that is
    // running.
    QCOMPARE(read->allView()->recording(), recording);
    QVERIFY(recording->isRecording());
    // Takes the place of the recorder's file, as in record(), and has to be there before the tap
    // that ends the take.
    QFile take(recording->filePath());
    QVERIFY(take.open(QIODevice::WriteOnly));
    take.write("RIFF");
    take.close();
    // Asked for again, since the turn may have built the buttons anew and the earlier pointer
    // would then lead nowhere.
    recordButton = read->allView()->buttons()->recordButton();
    QVERIFY(recordButton->isVisible());
    QTest::mouseClick(recordButton, Qt::LeftButton, {}, recordButton->rect().center());
    settleAll();
    QVERIFY(!recording->isRecording());
    // The take reached the scorer even though the window turned while it ran. The promise is
    // checked first because the next line uses it.
    QVERIFY(m_scorer.wordPromise);
    m_scorer.wordPromise->resolve(wordScore(75, {{"in", {"ɪ", "n"}, 80}, {"ter", {"t", "ə"}, 55}}));
    settleAll();
    QVERIFY(read->allView()->isScoreShown());
    // A second round with the result shown: the score has to be laid out in both layouts and must
    // still be there afterwards.
    turnAround(first, other, QStringLiteral("scored read step"));
    QVERIFY(read->allView()->isScoreShown());
}

void WordStepsPageTest::screenshots_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<qint64>("word");
    QTest::addColumn<bool>("landscape");
    // All views but three of the learn step use word 21, cat, because the letters placed and typed
    // in the test are those of that word. Eleven views in two layouts make 22 rows.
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
        // The first window goes before the second is built, and the login is repeated, for the
        // reasons that hold in usePortraitWindow().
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
        // One high, one middling and one low part score, so that the picture shows how the page
        // tells them apart.
        m_scorer.wordPromise->resolve(wordScore(86, {{"c", {"k"}, 92}, {"a", {QString::fromUtf8("æ")}, 64},
                                                     {"t", {"t"}, 45}}));
        settleAll();
    } else if (view == "practice") {
        goToStep(page, StepType::practice);
        auto *practice = stepOf<PracticeView>(page, StepType::practice);
        // The wrong option first, then the right one, so that one picture holds both marks.
        practice->tapOption(0);
        practice->tapOption(1);
        settleAll();
    } else if (view.startsWith("spell")) {
        goToStep(page, StepType::spell);
        SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
        // In the wrong order only "c" is in its place: "t" stands in the slot of "a", and "a" in
        // the slot of "t".
        const QStringList order = view == "spell_right" ? QStringList{"c", "a", "t"} : QStringList{"c", "t", "a"};
        placePieces(spell, order);
        settleAll();
    } else if (view.startsWith("write")) {
        goToStep(page, StepType::write);
        auto *write = stepOf<WriteView>(page, StepType::write);
        write->textController()->setText(view == "write_right" ? "cat" : "cut");
        write->submit();
        // Far less time than in the tests that wait for the next step, so the picture shows the
        // answer soon after it was submitted.
        m_env.advance(510);
    } else if (view == "sheet") {
        auto *learn = stepOf<LearnView>(page, StepType::learn);
        learn->sentences()->tapEvaluate();
        m_env.advance(400);
        auto *sheet = m_window->navigator->topRoute()->widget()->findChild<SenEvaluatingView *>();
        QVERIFY(sheet);
        record(sheet->buttons(), sheet->recording());
        // Word levels 1, 2 and 3 all occur, and the full stop is scored as a word of its own.
        m_scorer.sentencePromise->resolve(
            sentenceScore("86", {{"I", 1}, {"have", 1}, {"a", 2}, {"cat", 3}, {".", 1}}));
        settleAll();
        QTest::qWait(150);
    }
    settleAll();
    QTest::qWait(50);
    // The word's picture comes from the test server by a separate request. A snapshot before it
    // arrived would differ from run to run.
    QVERIFY(testsupport::waitForPictures(page));
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window,
                                           QString("wordsteps_%1_%2").arg(view, landscape ? "landscape" : "portrait"))
                 .isEmpty());
}

void WordStepsPageTest::everyStepOfEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<StepType>("step");
    QTest::addColumn<bool>("landscape");
    const QList<StepType> steps{StepType::learn, StepType::read, StepType::practice, StepType::spell, StepType::write};
    // Three ways to open the page, five steps and two layouts make 30 rows. The row's name holds
    // the step's enum number, the picture's name further down the step in words.
    for (const char *kind : {"plan", "course", "single"}) {
        for (StepType step : steps) {
            for (bool landscape : {true, false}) {
                QTest::newRow(qPrintable(QString("%1_%2_%3").arg(kind).arg(int(step)).arg(landscape ? "landscape" : "portrait")))
                    << QString(kind) << step << landscape;
            }
        }
    }
}

void WordStepsPageTest::everyStepOfEveryKind()
{
    QFETCH(QString, kind);
    QFETCH(StepType, step);
    QFETCH(bool, landscape);
    if (!landscape)
        usePortraitWindow();
    m_env.server.setHandler(longListReply);
    // The plan's title is made long so that the page's heading is tested for space as well. All
    // three ways lead to the same long word, which the check after opening confirms.
    const WordDetailParam param = kind == "plan"     ? WordDetailParam::plan("今日计划：八年级上册核心词汇与重点短语复习第三单元及拓展阅读中的高频生词与练习", {8, 41})
                                  : kind == "course" ? WordDetailParam::bookCourseWord("Unit 1", {5, 6, 41, 0})
                                                     : WordDetailParam::bookPageOneWord("单词详情", 41, "internationalization");
    WordDetailPage *page = openPage(param);
    QVERIFY(page);
    QCOMPARE(WordDetailController::to()->detailState.value().bean->wordName, std::optional<QString>("internationalization"));
    goToStep(page, step);
    if (step == StepType::read) {
        auto *read = stepOf<ReadView>(page, StepType::read);
        record(read->allView()->buttons(), read->allView()->recording());
        // The scorer's parts are its own and need not match the 16 pieces of the word: here there
        // are eight, and "tion" occurs twice with different scores, so a part can't be told by its
        // letters.
        m_scorer.wordPromise->resolve(wordScore(72, {{"in", {QString::fromUtf8("ɪ"), "n"}, 90},
                                                     {"ter", {"t", QString::fromUtf8("ə")}, 64},
                                                     {"na", {"n", QString::fromUtf8("æ")}, 81},
                                                     {"tion", {QString::fromUtf8("ʃ"), QString::fromUtf8("ə"), "n"}, 58},
                                                     {"al", {QString::fromUtf8("ə"), "l"}, 77},
                                                     {"i", {QString::fromUtf8("aɪ")}, 92},
                                                     {"za", {"z", QString::fromUtf8("eɪ")}, 45},
                                                     {"tion", {QString::fromUtf8("ʃ"), "n"}, 70}}));
        settleAll();
    } else if (step == StepType::practice) {
        auto *practice = stepOf<PracticeView>(page, StepType::practice);
        // The long option is the wrong one and the one at index 1 is right, so the cut text is
        // seen with its mark.
        practice->tapOption(3);
        practice->tapOption(1);
        settleAll();
    } else if (step == StepType::spell) {
        SpellExercise *spell = stepOf<SpellView>(page, StepType::spell)->allView()->exercise();
        // Two right pieces and one wrong one.
        const QStringList pieces = piecesOf(longWords().front());
        // "i" and "n" go into the first two slots, where they belong. "z" goes into the third,
        // where "t" should be, so right and wrong slots stand side by side in the picture.
        placePieces(spell, QStringList{pieces.at(0), pieces.at(1), QString("z")});
        settleAll();
    } else if (step == StepType::write) {
        auto *write = stepOf<WriteView>(page, StepType::write);
        // One letter off, "s" for "z", which makes a wrong answer as long as the word itself.
        write->textController()->setText("internationalisation");
        write->submit();
        m_env.advance(510);
    }
    settleAll();
    QTest::qWait(50);
    QVERIFY(testsupport::waitForPictures(page));
    // Nothing inside the cards scrolls sideways with a bar.
    for (QAbstractScrollArea *area : page->findChildren<QAbstractScrollArea *>()) {
        // Areas of the steps that are out of sight are left out. The message gives the class of
        // the area whose bar shows.
        if (area->isVisible())
            QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(area->metaObject()->className()));
    }
    // The names have to stay in the order indexOf() gives the steps, or pictures would be filed
    // under the wrong step.
    static const char *const stepNames[] = {"learn", "read", "practice", "spell", "write"};
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window,
                                           QString("wordsteps_%1_%2_%3")
                                               .arg(kind, stepNames[indexOf(step)], landscape ? "landscape" : "portrait"))
                 .isEmpty());
}

// Creates the application object and runs the test class. The class is declared in a .cpp file, so
// its moc output is included after it; without that the slots could not be found and the link
// would fail.
QTEST_MAIN(WordStepsPageTest)
#include "tst_word_steps_page.moc"
