// The scene-book practice page: loading and switching books, the tabs and their login gate,
// the AI dialogue tab, the reading tab's playback and spoken-word marks, the follow-read tab's
// takes, scores and rows (a real encrypted database in a temporary folder) and the word tab.
#include "TutorTestSupport.h"
#include "ColourCheck.h"

#include "LayoutCheck.h"
#include "WidgetSnapshot.h"

#include "common/config/AppSettings.h"
#include "common/local/LocalStorage.h"
#include "common/navigation/RouteUtils.h"
#include "common/service/OtherHttp.h"
#include "common/service/SpeechServerApi.h"
#include "common/utils/RecordingFiles.h"
#include "common/utils/SqlUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "core/utils/LoadingManager.h"
#include "page/read/book/widget/BookSheet.h"
#include "page/spoken_ai/SpokenOpeners.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"
#include "page/spoken_ai/sentence_practice/AiModelController.h"
#include "page/spoken_ai/sentence_practice/AiModelView.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadController.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadPage.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeController.h"
#include "page/spoken_ai/sentence_practice/SentencePracticePage.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeRead.h"
#include "page/spoken_ai/sentence_practice/SentencePracticeReadLogic.h"
#include "page/spoken_ai/sentence_practice/SentenceWordLogic.h"
#include "page/spoken_ai/sentence_practice/SentenceWordPage.h"
#include "services/EncryptedSqliteService.h"
#include "widget/PositionedList.h"
#include "widget/dialog/PlatformDialog.h"
#include "widget/popup/PopupMenu.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace tutortest;
using spoken::SentenceFollowReadController;
using spoken::SentencePracticeController;
using spoken::SentencePracticeReadLogic;
using testsupport::waitForSettled;
using Sentence = model::book_sentence_list::SceneBookSentenceList;

namespace {

// Stands in for the speech server. Every answer is an already resolved future, so code that asks
// for a token or the time carries on without a request and gets the same values on each run.
// initTestCase() installs one instance that serves all the tests.
class FixedServerApi : public media::SpeechServerApi {
public:
    core::Future<qint64> nowTimestamp() override { return core::Future<qint64>::resolved(1700000000123); }
    core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>> huoShanTtsToken() override
    {
        // No speech synthesis credential is handed out. Callers have to cope with an empty
        // optional here, which keeps synthesis out of these tests unless one installs its own
        // synthesiser.
        return core::Future<std::optional<media::hs_tts_token_json::HsTtsTokenJson>>::resolved(std::nullopt);
    }
    core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean> huoShanOcrToken() override
    {
        return core::Future<media::huo_shan_ocr_bean::HuoShanOcrBean>::resolved({});
    }
    // The same id that init() gives m_learner. Tests that need other learners change m_learner,
    // which the follow-read controller reads through setLearnerSource(), and leave this value
    // alone.
    QString learnerId() const override { return QStringLiteral("learner-7"); }
};

// Builds the four books the tests pick by index. The ids run from 41 to 44, so index 2 is book 43.
// Many expected values (request ids, voice addresses, row keys) are derived from this numbering,
// so changing the order or the start id breaks them.
SentencePracticeController::SceneBooks books()
{
    SentencePracticeController::SceneBooks list;
    const QStringList names = {"Ordering Coffee", "At the Airport", "Checking In", "No Scene"};
    for (int i = 0; i < names.size(); ++i) {
        model::scene_index_list_v2::SceneBookInfo book;
        book.autoId = 41 + i;
        book.bookName = names[i];
        // Gives scene 101 to index 0, 102 to index 1 and 101 again to index 2. Index 3 fails the
        // test and keeps its scene id unset, which is the case of a book without an AI dialogue.
        if (i < 3)
            book.sceneId = 101 + (i == 2 ? 0 : i); // books 0 and 2 share a scene
        list.push_back(book);
    }
    return list;
}

// Builds one sentence as the server would send it. Without timings the array is empty rather than
// absent, and such a sentence can have no word marked as spoken.
Json sentence(int id, int bookId, const std::string &en, const std::string &cn, const std::string &voice, Json timings = Json::array())
{
    return Json{{"autoId", id}, {"bookId", bookId}, {"sentenceEn", en}, {"sentenceCn", cn}, {"voiceUs", voice},
                {"imgUrl", ""}, {"sentenceWordsTimeData", timings}};
}

// The book's top picture (the screenshots serve one from the fake server).
std::string &topImage()
{
    // A function-local static handed out by reference, so a test can write to it and sentencesOf()
    // picks up the new value at the next request. It outlives the single test: whoever sets it
    // must clear it again, or later tests would be given the address of a server that is gone.
    static std::string url;
    return url;
}

// Builds the sentence list answer for one book. Sentence ids are bookId * 10 plus 1 to 3, so book
// 41 has 411, 412 and 413, and no two books share an id. The first sentence alone carries word
// timings, and the third has a local file as its voice so that tests can check it is refused.
Json sentencesOf(int bookId, const std::string &first)
{
    const std::string voice = "http://voices.invalid/" + std::to_string(bookId);
    return Json{{"bookTopImage", topImage()},
                {"sceneBookSentenceList",
                 Json::array({sentence(bookId * 10 + 1, bookId, first, "我想要一杯拿铁。", voice + "/1.mp3",
                                       Json::array({Json{{"word", "I'd"}, {"beginTime", 0}, {"endTime", 300}},
                                                    Json{{"word", "like"}, {"beginTime", 301}, {"endTime", 600}}})),
                              sentence(bookId * 10 + 2, bookId, "Here you are.", "给你。", voice + "/2.mp3"),
                              sentence(bookId * 10 + 3, bookId, "Thank you very much.", "非常感谢。", "file:///etc/passwd")})}};
}

// A sentence with nothing but its text and timings, for calling the spoken-word check directly
// without a controller or a server.
Sentence timedSentence(const QString &text, const Json &timings)
{
    return Sentence::fromJson(Json{{"sentenceEn", text.toStdString()}, {"sentenceWordsTimeData", timings}});
}

// A score of the scoring service; the word scores cycle through good, fair and poor.
Json scoreAnswer(int overall, const QStringList &words = {"Here", "you", "are."})
{
    // The marks repeat every three words: word 0 gets 85, word 1 gets 62, word 2 gets 30, and word
    // 3 gets 85 again. The overall score is independent of them, so a test can choose it freely
    // and still see all three word classes.
    Json scored = Json::array();
    const int marks[] = {85, 62, 30};
    for (int i = 0; i < words.size(); ++i)
        scored.push_back(Json{{"word", words[i].toStdString()}, {"scores", {{"overall", marks[i % 3]}}}});
    return Json{{"result", {{"overall", overall}, {"fluency", 90}, {"words", scored}}}};
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around every test and every data
// row. The database is opened once and shared by all tests, while the fake server, the audio host
// and the recorded calls are made anew for each, so cleanup() has to empty the table itself.
class TutorPracticeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Page.
    void initialIndexLoadsThatBook();
    void lateAnswerForEarlierBookIsDropped();
    void failedSwitch_data();
    void failedSwitch();
    void tabsNeedLoginAndPauseAudio();

    // AI tab.
    void aiTabLoadsOncePerScene();
    void aiOverlappingLoadsKeepTheLatest();
    void aiFailedLoadIsRetried();
    void aiSessionIdsAndNothingStored();
    void aiNoCredentialRemovesBothMessages();
    void aiSceneChangeSettlesAnswerInFlight();
    void aiSceneChangeSettlesTranslationInFlight();
    void aiReadAloudWithoutAudioClearsMarks();

    // Reading tab.
    void spokenWord_data();
    void spokenWord();
    void normalizeWord_data();
    void normalizeWord();
    void playbackFollowsCompletions();
    void onlyWebVoicesPlay();
    void coverModes();
    void drawerNumbering();
    void pdfOpensOnlyWebAddresses();
    void wordMarkClearedHoweverLookUpEnds();
    void drawerPickSwitchesBookAndRestarts();

    // Follow-read tab.
    void badgeAndWordColours_data();
    void badgeAndWordColours();
    void recordScoreStoreAndReload();
    void learnersKeptApart();
    void rerecordingClearsStoredScore();
    void capturedSentenceIsScored();
    void twoRecordTapsInOneTurn();
    void bookSwitchDuringScoringTakesTheOverlayDown();
    void failedScoringIsNotStored();
    void deleteRemovesRowAndFile();
    void tabChangeStopsRecordingAndScores();

    // Word tab.
    void wordTab();
    void wordRowKeepsItsIconUntilThePlayerPlays();

    void screenshots_data();
    void screenshots();

private:
    // Returns a controller whose first book has loaded, or null when that takes more than five
    // seconds. The index is a position in books(), not a book id.
    std::unique_ptr<SentencePracticeController> makeController(int index = 0);
    // Returns a pointer borrowed from the controller. It must not be used after a book switch,
    // because the switch puts another follow-read controller in its place.
    SentenceFollowReadController *readyFollowRead(SentencePracticeController &controller);
    // The recording path for a learner, book and sentence. The tests rely on getting the same path
    // each time for the same three values, and on it being the one the controller looks at.
    QString takePath(const QString &learner, qint64 bookId, qint64 sentenceId) const;
    void writeTake(const QString &learner, qint64 bookId, qint64 sentenceId);
    int rowCount(qint64 bookId, const QString &learner, qint64 sentenceId);
    QString storedResult(qint64 bookId, const QString &learner, qint64 sentenceId);

    // Holds the database for the whole run. It is a member of the test object rather than of the
    // per-test environment because the connection opened in initTestCase() stays in use from test
    // to test.
    QTemporaryDir m_dbDir;
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    // Read by the login probe at the moment of each check, so a test can log the learner out and
    // in again halfway through just by assigning to it.
    bool m_loggedIn = true;
    QString m_learner = QStringLiteral("learner-7");
    // What the fake openers were asked to show: PDF addresses here, chats and word studies in the
    // next two lists. An empty or unchanged list is how a test proves that nothing was opened.
    QStringList m_pdfs;
    QList<spoken::AiChatPageArguments> m_chats;
    QList<QPair<qint64, QString>> m_studies;
    // One unresolved promise for each word study page that was opened. Resolving it plays the part
    // of the learner closing that page, so the test decides when the study ends.
    QList<core::Promise<void>> m_studyPromises;
    // Replies of the fake server: computed per request, or fixed.
    QHash<QString, std::function<FakeReply(const testsupport::RecordedRequest &)>> m_dynamic;
    // Fixed replies by path, looked up after m_dynamic. An entry for a path that also has a
    // function in m_dynamic is never reached, so a test that wants a different answer there must
    // replace or remove the function.
    QHash<QString, FakeReply> m_fixed;
    void route(const QString &path, const FakeReply &reply) { m_fixed.insert(path, reply); }
};

// Prepares what all tests share. The encrypted database service is registered and the settings are
// overridden before SqlUtils::init() is called, so that opening the database finds both in place.
// A failure here makes Qt Test skip the test functions.
void TutorPracticeTest::initTestCase()
{
    auto &registry = core::channel::ServiceRegistry::instance();
    host::EncryptedSqliteService::registerWith(registry.registrarFor(core::channel::names::kEncryptedSqlite),
                                               m_dbDir.filePath(QStringLiteral("db")));
    auto &settings = core::AppSettings::instance();
    settings.setOverride(media::SqlInfo::kPasswordKey, QStringLiteral("pw"));
    settings.setOverride(media::SqlInfo::kStIdKey, QStringLiteral("app-id-1"));
    settings.setOverride(media::SqlInfo::kStKeyKey, QStringLiteral("app-key-1"));
    QVERIFY(waitForSettled(media::SqlUtils::instance().init(), 20000));
    // Checked apart from the future settling, so that a database that did not open is reported
    // here and not as a puzzling row count in a later test.
    QVERIFY(media::SqlUtils::instance().isOpen());
    media::SpeechServerApi::install(std::make_shared<FixedServerApi>());
}

// Gives every test a new server and audio host, a logged-in learner, empty records and the default
// answers. The tests then override single routes or queue single replies instead of building the
// whole set-up again.
void TutorPracticeTest::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->listening);
    m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    m_loggedIn = true;
    m_learner = QStringLiteral("learner-7");
    m_pdfs.clear();
    m_chats.clear();
    m_studies.clear();
    m_studyPromises.clear();
    // The probe and the learner source capture this object and read its members on each call. They
    // return the current values, not those at installation time.
    core::PlatformDialog::setLoginProbe([this]() { return m_loggedIn; });
    SentenceFollowReadController::setLearnerSource([this]() { return m_learner; });
    // The server is created anew with the environment, so the scoring client has to be pointed at
    // the new address before each test.
    media::OtherHttp::instance().setBaseUrl(m_env->server->url(QStringLiteral("/")));
    auto &openers = spoken::SpokenOpeners::instance();
    openers.pdf = [this](QWidget *, const QString &url) { m_pdfs << url; };
    openers.chat = [this](const spoken::AiChatPageArguments &arguments) { m_chats << arguments; };
    // Records the request and returns a future that stays open. The promise kept in
    // m_studyPromises shares its state with the returned future, so resolving the stored copy is
    // what lets study() go on.
    openers.wordStudy = [this](QWidget *, qint64 id, const QString &name) {
        m_studies << qMakePair(id, name);
        core::Promise<void> closed;
        m_studyPromises << closed;
        return closed.future();
    };
    auto &server = *m_env->server;
    m_dynamic.clear();
    m_fixed.clear();
    // Answers according to the book id asked for: book 42 begins with "Where is gate five?" and
    // every other book with the latte sentence. The first sentence therefore tells whether the
    // answer for book 42 or that for another book is on show.
    m_dynamic.insert(QStringLiteral("/scene/sceneBookSentenceList"), [](const testsupport::RecordedRequest &request) {
        const int book = request.queryValue(QStringLiteral("bookId")).toInt();
        return FakeReply::envelope(sentencesOf(book, book == 42 ? "Where is gate five?" : "I'd like a latte."));
    });
    // Puts the scene id into the greeting and the app id, so scene 101 greets with "Welcome to
    // scene 101." and names "app-101". Tests recognise from the first chat message which scene's
    // answer was used.
    m_dynamic.insert(QStringLiteral("/scene/sceneDetail"), [](const testsupport::RecordedRequest &request) {
        const std::string id = request.queryValue(QStringLiteral("sceneId")).toStdString();
        return FakeReply::envelope(Json{{"autoId", id}, {"name", "Scene " + id}, {"prologue", "Welcome to scene " + id + "."},
                                        {"aliAppId", "app-" + id}});
    });
    // The tables are searched at the time of each request, so a route changed in the middle of a
    // test applies from the next request on. A path found in neither table gets a 404, which turns
    // a call nobody planned for into a failed request rather than a hang.
    server.setHandler([this](const testsupport::RecordedRequest &request) -> FakeReply {
        if (auto dynamic = m_dynamic.constFind(request.path); dynamic != m_dynamic.cend())
            return (*dynamic)(request);
        return m_fixed.value(request.path, FakeReply::withStatus(404));
    });
    // Two words for the word tab. "latte" has the id 7 and can be studied; "gate" has no
    // wordsBasicId on purpose, for the check that a word without an id opens nothing.
    route(QStringLiteral("/sceneBook/loadSceneBookWordList"),
                 FakeReply::envelope(Json{{"sceneBookWordBeans",
                                           Json::array({Json{{"wordName", "latte"}, {"wordSymbolEn", "ˈlɑːteɪ"}, {"wordsBasicId", 7},
                                                             {"wordVoiceEn", "http://voices.invalid/latte.mp3"},
                                                             {"wordTranslateList", Json::array({"n. 拿铁咖啡", "n. 牛奶咖啡"})}},
                                                        Json{{"wordName", "gate"}, {"wordSymbolEn", "ɡeɪt"},
                                                             {"wordVoiceEn", "http://voices.invalid/gate.mp3"},
                                                             {"wordTranslateList", Json::array({"n. 登机口"})}}})}}));
}

// Undoes init(). Pending events are handled first, while the server and the audio host are still
// alive, and the hooks that capture this object or belong to a test are then replaced by empty
// ones.
void TutorPracticeTest::cleanup()
{
    QCoreApplication::processEvents();
    spoken::SpokenOpeners::instance().pdf = {};
    spoken::SpokenOpeners::instance().chat = {};
    spoken::SpokenOpeners::instance().wordStudy = {};
    spoken::AiModelController::setSynthesiserForTesting({});
    SentenceFollowReadController::setLearnerSource({});
    // The database stays open for the next test, and the tests reuse the same book, sentence and
    // learner ids. Rows left behind would give wrong counts and make old scores appear as reloaded
    // ones.
    waitForSettled(media::SqlUtils::instance().deleteRows(QStringLiteral("DELETE FROM sentence_read_sentences")));
    m_audio.reset();
    m_env.reset();
}

std::unique_ptr<SentencePracticeController> TutorPracticeTest::makeController(int index)
{
    // Loading starts with construction, so the wait watches firstLoadDone() instead of calling a
    // load function. Afterwards one round of event handling lets work run that was queued when the
    // load finished.
    auto controller = std::make_unique<SentencePracticeController>(books(), index);
    if (!QTest::qWaitFor([&controller]() { return controller->firstLoadDone(); }, 5000))
        return nullptr;
    // firstLoadDone() can turn true in the middle of an event. Handling the pending events once
    // more gives follow-up work a chance to run before the test looks at the tabs.
    QCoreApplication::processEvents();
    return controller;
}

SentenceFollowReadController *TutorPracticeTest::readyFollowRead(SentencePracticeController &controller)
{
    SentenceFollowReadController *follow = controller.followRead();
    if (!follow)
        return nullptr;
    // The test calls onReady() itself because no page is there to do so. The short wait that
    // follows leaves time for work it starts, such as reading back stored scores, before a test
    // begins to record.
    follow->onReady();
    QTest::qWait(30);
    return follow;
}

QString TutorPracticeTest::takePath(const QString &learner, qint64 bookId, qint64 sentenceId) const
{
    // Built from the same folder, kind, learner and id list as the real recordings, with the book
    // id before the sentence id. If no path can be made the result is an empty string, and opening
    // a file by that name in writeTake() fails.
    return media::RecordingFiles::newTakePath(media::MediaDirectories::recordings(), spoken::kSceneRecordingKind, learner,
                                              QList<qint64>{bookId, sentenceId})
        .value_or(QString());
}

// Puts a small recording where the controller expects one, since the tests use a fake recorder. It
// has to run before the stop that leads to scoring. The QVERIFY inside marks the test as failed
// but returns from this helper alone; the calling test runs on.
void TutorPracticeTest::writeTake(const QString &learner, qint64 bookId, qint64 sentenceId)
{
    QFile file(takePath(learner, bookId, sentenceId));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length 16 is given explicitly because the header contains zero bytes; without it the
    // text would end after "RIFF". With the 200 filler bytes the file has 216 bytes. Opening with
    // WriteOnly truncates, so a second take replaces the first.
    file.write(QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) + QByteArray(200, '\x01'));
}

// Counts the stored rows for one book, learner and sentence. A query without a result gives -1, so
// a broken query cannot be taken for "no rows" when a test expects 0.
int TutorPracticeTest::rowCount(qint64 bookId, const QString &learner, qint64 sentenceId)
{
    auto rows = media::SqlUtils::instance().query(
        QStringLiteral("SELECT * FROM sentence_read_sentences WHERE book_id = ? AND user_id = ? AND sentence_id = ?"),
        {bookId, learner, sentenceId});
    waitForSettled(rows);
    return rows.result() ? int(rows.result()->size()) : -1;
}

// Returns the stored score text, or one of two markers: "<no row>" when nothing is stored or the
// query gave no result, and "<null>" when the row exists without a score. Tests need the
// difference, because a take that was recorded but not scored keeps its row.
QString TutorPracticeTest::storedResult(qint64 bookId, const QString &learner, qint64 sentenceId)
{
    auto rows = media::SqlUtils::instance().query(
        QStringLiteral("SELECT result FROM sentence_read_sentences WHERE book_id = ? AND user_id = ? AND sentence_id = ?"),
        {bookId, learner, sentenceId});
    waitForSettled(rows);
    if (!rows.result() || rows.result()->isEmpty())
        return QStringLiteral("<no row>");
    const QVariant value = rows.result()->first().value(QStringLiteral("result"));
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// ---- page ----

void TutorPracticeTest::initialIndexLoadsThatBook()
{
    // Index 2 stands for book 43 (41 + 2). Title, request and follow-read controller are checked
    // separately, so a mix-up between list position and book id shows at the place where it
    // happens.
    auto controller = makeController(2);
    QVERIFY(controller);
    QCOMPARE(controller->title(), QStringLiteral("Checking In"));
    const auto request = m_env->server->last(QStringLiteral("/scene/sceneBookSentenceList"));
    QCOMPARE(request.queryValue(QStringLiteral("bookId")), QStringLiteral("43"));
    QVERIFY(request.hasHeader("sign"));
    QVERIFY(controller->bookSentenceList());
    QCOMPARE(controller->readLogic()->sentenceCount(), 3);
    QCOMPARE(controller->followRead()->bookId, 43);
}

void TutorPracticeTest::lateAnswerForEarlierBookIsDropped()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    // The answer for book 42 is held; book 43 is chosen meanwhile and answers first.
    m_env->server->enqueue(QStringLiteral("/scene/sceneBookSentenceList"),
                           FakeReply::envelope(sentencesOf(42, "Where is gate five?")).held());
    // This switch takes the queued, held reply, so its answer stays out while the title already
    // changes. The next switch is answered by the normal handler and overtakes it.
    controller->switchBook(1);
    QCOMPARE(controller->title(), QStringLiteral("At the Airport"));
    QVERIFY(m_env->server->waitForRequests(int(m_env->server->requests().size())));
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    controller->switchBook(2);
    QTRY_COMPARE(controller->followRead() ? controller->followRead()->bookId : 0, 43);
    // Kept so that the list can be compared after the late answer has been released: the same data
    // must still be on show.
    const auto shown = controller->bookSentenceList();
    QVERIFY(m_env->server->release());
    // Nothing visible is expected to happen, so there is no condition to wait for. The fixed pause
    // gives the late answer time to arrive and do harm if it were not dropped.
    QTest::qWait(100);
    QCOMPARE(controller->bookSentenceList(), shown);
    QCOMPARE(controller->title(), QStringLiteral("Checking In"));
    // Book 43 begins with the latte sentence and book 42 with the gate one, so this line would
    // fail if the late answer had reached the reading tab.
    QCOMPARE(controller->readLogic()->sentenceAt(0)->sentenceEn.value_or(QString()), QStringLiteral("I'd like a latte."));
}

void TutorPracticeTest::failedSwitch_data()
{
    // Two ways for a load to fail. In the first the HTTP request itself fails and the page reports
    // it. In the second a reply arrives whose envelope carries an error code, and the page must
    // add no toast of its own, hence the empty list.
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("network failure: the page's toast") << FakeReply::withStatus(500) << QStringList{spoken::kPracticeLoadFailedText};
    QTest::newRow("server code: the client's toast only") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("服务异常"))
                                                          << QStringList{};
}

void TutorPracticeTest::failedSwitch()
{
    QFETCH(FakeReply, reply);
    QFETCH(QStringList, toasts);
    auto controller = makeController(0);
    QVERIFY(controller);
    const auto shown = controller->bookSentenceList();
    // Toasts from the first load are dropped, because the list is compared as a whole at the end.
    m_env->toasts.clear();
    m_env->server->enqueue(QStringLiteral("/scene/sceneBookSentenceList"), reply);
    controller->switchBook(1);
    // The new title shows at once, before the answer. Only when the load fails does it go back to
    // the old one, so both states are checked, the first without waiting and the second with QTRY.
    QCOMPARE(controller->title(), QStringLiteral("At the Airport"));
    QTRY_COMPARE(controller->title(), QStringLiteral("Ordering Coffee"));
    QCOMPARE(controller->currentIndex(), 0);
    QCOMPARE(controller->bookSentenceList(), shown);
    QCOMPARE(controller->readLogic()->title(), QStringLiteral("Ordering Coffee"));
    // Leaves time for a surplus toast to turn up before the exact comparison. Without the pause
    // the test could pass simply by looking too early.
    QTest::qWait(20);
    QCOMPARE(m_env->toasts, toasts);
}

void TutorPracticeTest::tabsNeedLoginAndPauseAudio()
{
    // The scale is set before the page is built, so that its widgets are laid out with it, and
    // reset at the end because the adaptation object is shared by all tests.
    core::ScreenAdaptation::instance().configure(QSize(1251, 834), QSizeF(834, 556));
    spoken::SentencePracticePage page(books(), 0);
    page.resize(1251, 834);
    page.show();
    QTRY_VERIFY(page.controller()->firstLoadDone());
    QVERIFY(page.tabBar()->isVisible());
    QVERIFY(!page.disclaimerButton()->isVisible());
    const QString readPlayer = m_audio->lastPlayerId();
    QVERIFY(!readPlayer.isEmpty());

    m_loggedIn = false;
    // With the login gone, each of the other three tabs must refuse the tap. The tab bar and the
    // controller keep their own idea of the current tab, so both are checked to have stayed at 0.
    for (int tab : {1, 2, 3}) {
        page.tapTab(tab);
        QCOMPARE(page.selectedTab(), 0);
        QCOMPARE(page.controller()->currentTab(), 0);
    }
    m_loggedIn = true;
    // The number of pauses so far is noted first, so that the later check proves a new pause
    // caused by leaving the reading tab and not one from the page's start.
    const int pausesBefore = m_audio->count(QStringLiteral("pause"));
    page.tapTab(2);
    QCOMPARE(page.selectedTab(), 2);
    QTRY_VERIFY(m_audio->count(QStringLiteral("pause")) > pausesBefore);
    QVERIFY(!page.disclaimerButton()->isVisible());
    // The disclaimer belongs to the AI tab: it appears on entering tab 3 and goes when tab 0 is
    // chosen again. Tab 2 was checked just before to show that any other tab is not enough.
    page.tapTab(3);
    QVERIFY(page.disclaimerButton()->isVisible());
    QVERIFY(page.aiTab());
    page.tapTab(0);
    QVERIFY(!page.disclaimerButton()->isVisible());
    core::ScreenAdaptation::instance().reset();
}

// ---- AI tab ----

void TutorPracticeTest::aiTabLoadsOncePerScene()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    controller->tapTab(3);
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/scene/sceneDetail")), 1);
    QCOMPARE(m_env->server->last(QStringLiteral("/scene/sceneDetail")).queryValue(QStringLiteral("sceneId")), QStringLiteral("101"));
    // This pointer is used for the rest of the test, also after the scene has changed. The chat
    // controller stays the same object, and a new scene replaces its messages.
    spoken::ChatController *chat = controller->aiModel()->chatController();
    QTRY_COMPARE(chat->messageCount(), 1);
    QCOMPARE(chat->messages().first()->text, QStringLiteral("Welcome to scene 101."));
    QCOMPARE(chat->messages().first()->type, spoken::MessageType::system);
    QCOMPARE(chat->messages().first()->role, spoken::ChatRoleEnum::assistant);
    // Back to the tab for the same book, and a book of the same scene: no new load.
    controller->tapTab(0);
    controller->tapTab(3);
    // Index 2 is another book with scene 101. What decides about a reload is the scene, not the
    // book, so the request count must stay at 1.
    controller->switchBook(2);
    QTRY_COMPARE(controller->title(), QStringLiteral("Checking In"));
    controller->tapTab(0);
    controller->tapTab(3);
    // A pause before checking that a count has not grown. A comparison made straight away would
    // miss a request still on its way.
    QTest::qWait(50);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/sceneDetail")), 1);
    // Another scene replaces the chat.
    controller->switchBook(1);
    controller->tapTab(0);
    controller->tapTab(3);
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/scene/sceneDetail")), 2);
    QTRY_COMPARE(firstMessage(chat)->text, QStringLiteral("Welcome to scene 102."));
    QCOMPARE(chat->messageCount(), 1);
    // A book without a scene sends nothing and keeps the chat.
    controller->switchBook(3);
    controller->tapTab(0);
    controller->tapTab(3);
    QTest::qWait(50);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/sceneDetail")), 2);
    QCOMPARE(chat->messages().first()->text, QStringLiteral("Welcome to scene 102."));
}

void TutorPracticeTest::aiOverlappingLoadsKeepTheLatest()
{
    spoken::AiModelController ai;
    // The queued reply serves the first request, for scene 1, and is held. The request for scene 2
    // finds the queue empty and is answered by the handler, so the later load finishes first.
    m_env->server->enqueue(QStringLiteral("/scene/sceneDetail"),
                           FakeReply::envelope(Json{{"autoId", "1"}, {"prologue", "First scene."}}).held());
    ai.reRefreshAiChat(1);
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    ai.reRefreshAiChat(2);
    QTRY_COMPARE(ai.chatController()->messageCount(), 1);
    QTRY_COMPARE(firstMessage(ai.chatController())->text, QStringLiteral("Welcome to scene 2."));
    QVERIFY(m_env->server->release());
    QTest::qWait(150);
    QCOMPARE(ai.chatController()->messageCount(), 1);
    QCOMPARE(ai.chatController()->messages().first()->text, QStringLiteral("Welcome to scene 2."));
    // The scene data are checked as well as the message: an old answer that left the chat alone
    // but overwrote the scene id would send later messages to the wrong scene.
    QCOMPARE(ai.sceneList->sceneId.value_or(QString()), QStringLiteral("2"));
}

void TutorPracticeTest::aiFailedLoadIsRetried()
{
    spoken::AiModelController ai;
    m_env->server->enqueue(QStringLiteral("/scene/sceneDetail"), FakeReply::withStatus(500));
    ai.reRefreshAiChat(5);
    // A failed load has to forget the scene id. If it stayed, the second call with 5 would look
    // like a scene already loaded and send nothing, and the chat would remain empty.
    QTRY_VERIFY(!ai.currentSceneId);
    QCOMPARE(ai.chatController()->messageCount(), 0);
    ai.reRefreshAiChat(5);
    QTRY_COMPARE(ai.chatController()->messageCount(), 1);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/sceneDetail")), 2);
}

void TutorPracticeTest::aiSessionIdsAndNothingStored()
{
    auto &server = *m_env->server;
    // The credential names the fake server's own address as the chat service, so the completion
    // requests come back here and can be counted and read.
    route(QStringLiteral("/chat/getTempAIBotTokenByAppId"),
          FakeReply::envelope(Json{{"requestUrl", server.url(QStringLiteral("/app/completion")).toString().toStdString()},
                                   {"token", "qw-secret"}}));
    int answers = 0;
    m_dynamic.insert(QStringLiteral("/app/completion"), [&answers](const testsupport::RecordedRequest &) {
        // The first answer opens the session as "s-init"; later ones are called "s-1" and "s-2". A
        // new id in each answer shows whether the client sends the latest one or keeps the first.
        const std::string session = answers == 0 ? "s-init" : "s-" + std::to_string(answers);
        ++answers;
        return FakeReply::json(Json{{"output", {{"text", "Sure."}, {"session_id", session}}}});
    });
    {
        // The inner scope ends the controller's life before storage is checked, so anything it
        // might save on closing is caught as well.
        spoken::AiModelController ai;
        // The conversation's session is known once its opening answer has been taken in, which
        // comes after the server has counted the request.
        bool opened = false;
        ai.onUpdate = [&opened]() { opened = true; };
        ai.reRefreshAiChat(7);
        QTRY_VERIFY(opened);
        QCOMPARE(answers, 1);
        QCOMPARE(server.last(QStringLiteral("/chat/getTempAIBotTokenByAppId")).queryValue(QStringLiteral("appId")), QStringLiteral("app-7"));
        spoken::ChatController *chat = ai.chatController();
        chat->inputSendMessage(QStringLiteral("Hello there"));
        QTRY_COMPARE(answers, 2);
        QVERIFY(revealUntil(*m_env, chat, [&]() {
            // Three messages are the greeting, the learner's text and the answer. The next message
            // is sent only after the answer has been fully revealed and sending has ended.
            return chat->messageCount() == 3 && !lastMessage(chat)->isStreaming && !chat->isSending();
        }));
        chat->inputSendMessage(QStringLiteral("A coffee please"));
        QTRY_COMPARE(answers, 3);
        QList<std::string> sessions;
        for (const auto &request : server.requests())
            if (request.path == QStringLiteral("/app/completion")) {
                const Json input = request.json()["input"];
                sessions << (input.contains("session_id") ? input["session_id"].get<std::string>() : std::string("-"));
            }
        // Each request carries the session id of the answer before it: the opening one has none
        // and is noted as "-", the first message sends "s-init" and the second "s-1". The id "s-2"
        // arrives with the last answer and is not used any more.
        QCOMPARE(sessions, (QList<std::string>{"-", "s-init", "s-1"}));
        QVERIFY(revealUntil(*m_env, chat, [&]() { return !lastMessage(chat)->isStreaming; }));
        ai.dispose();
    }
    // The function refers to the local counter by reference, so it has to leave the table before
    // this test returns.
    m_dynamic.remove(QStringLiteral("/app/completion"));
    QTest::qWait(50);
    // Looks under the key with the scene id and under the bare key. An empty string means that
    // nothing was saved, so this kind of chat starts afresh each time.
    for (const QString &key : {QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE7"), QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE")}) {
        auto stored = core::LocalStorage::get(key);
        waitForSettled(stored);
        QCOMPARE(*stored.result(), QString());
    }
}

void TutorPracticeTest::aiNoCredentialRemovesBothMessages()
{
    route(QStringLiteral("/chat/getTempAIBotTokenByAppId"), FakeReply::withStatus(500));
    spoken::AiModelController ai;
    ai.reRefreshAiChat(8);
    // The greeting comes from the scene detail and needs no credential, so it shows although the
    // token request fails.
    QTRY_COMPARE(ai.chatController()->messageCount(), 1);
    QTest::qWait(50);
    ai.chatController()->inputSendMessage(QStringLiteral("Hello"));
    // The first token request was made when the scene loaded, the second when the message was
    // sent. A missing credential is thus asked for again on sending and not remembered as a
    // permanent failure.
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/chat/getTempAIBotTokenByAppId")), 2);
    // Back to the greeting alone: the learner's message and the answer placeholder are both taken
    // away, and the sending state ends so that typing is possible again.
    QTRY_COMPARE(ai.chatController()->messageCount(), 1);
    QVERIFY(!ai.chatController()->isSending());
}

void TutorPracticeTest::aiSceneChangeSettlesAnswerInFlight()
{
    auto &server = *m_env->server;
    route(QStringLiteral("/chat/getTempAIBotTokenByAppId"),
          FakeReply::envelope(Json{{"requestUrl", server.url(QStringLiteral("/app/completion")).toString().toStdString()},
                                   {"token", "qw-secret"}}));
    // Opening a conversation answers at once; the learner's first message waits for the test.
    m_dynamic.insert(QStringLiteral("/app/completion"), [](const testsupport::RecordedRequest &request) {
        // Decides by the prompt which reply to hold. Opening scene 7, opening scene 8 and the
        // later message are answered at once, and the one question stays unanswered until the end
        // of the test.
        FakeReply reply = FakeReply::json(Json{{"output", {{"text", "Sure."}, {"session_id", "s-1"}}}});
        if (request.json()["input"]["prompt"] == "Is the first answer coming?")
            reply.held();
        return reply;
    });
    spoken::AiModelController ai;
    spoken::ChatController *chat = ai.chatController();
    ai.reRefreshAiChat(7);
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 1);
    QTRY_VERIFY(chat->bot());
    chat->inputSendMessage(QStringLiteral("Is the first answer coming?"));
    QTRY_COMPARE(server.heldCount(), 1);
    QVERIFY(chat->isSending());
    // A book of another scene is picked before the answer comes.
    ai.reRefreshAiChat(8);
    // The three requests are the opening of scene 7, the held question and the opening of scene 8.
    // The old question is never answered in this test, so the sending state must end through the
    // scene change itself.
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 3);
    QTRY_COMPARE(firstMessage(chat)->text, QStringLiteral("Welcome to scene 8."));
    QTRY_VERIFY(!chat->isSending());
    QCOMPARE(chat->messageCount(), 1);
    // Typed input goes out to the new scene's bot.
    chat->inputSendMessage(QStringLiteral("Hello again"));
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 4);
    // The prompt is read from the request, because the count alone would not tell a new message
    // from the old question being sent again.
    QCOMPARE(jstr(server.last(QStringLiteral("/app/completion")).json()["input"]["prompt"]), QStringLiteral("Hello again"));
    QVERIFY(revealUntil(*m_env, chat, [&]() {
        return chat->messageCount() == 3 && !lastMessage(chat)->isStreaming && !chat->isSending();
    }));
    m_dynamic.remove(QStringLiteral("/app/completion"));
    // One reply is still held at this point; the open request is ended here rather than left for
    // the next test.
    nettest::endRequests();
}

// A Chinese message is still being translated when a book of another scene is picked: the new
// chat takes typing at once, and the old translation, when it comes, reaches neither the new
// chat nor the new scene's bot.
void TutorPracticeTest::aiSceneChangeSettlesTranslationInFlight()
{
    auto &server = *m_env->server;
    route(QStringLiteral("/chat/getTempAIBotTokenByAppId"),
          FakeReply::envelope(Json{{"requestUrl", server.url(QStringLiteral("/app/completion")).toString().toStdString()},
                                   {"token", "qw-secret"}}));
    m_dynamic.insert(QStringLiteral("/app/completion"), [](const testsupport::RecordedRequest &) {
        return FakeReply::json(Json{{"output", {{"text", "Sure."}, {"session_id", "s-1"}}}});
    });
    // A fixed, held route: the translation of the Chinese message stays out until release() is
    // called further down.
    route(QStringLiteral("/scene/textTranslate"), FakeReply::envelope(Json{{"message", "Where is the station?"}}).held());
    spoken::AiModelController ai;
    spoken::ChatController *chat = ai.chatController();
    ai.reRefreshAiChat(7);
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 1);
    QTRY_VERIFY(chat->bot());
    chat->inputSendMessage(QStringLiteral("车站在哪里"));
    QTRY_COMPARE(server.heldCount(), 1);
    QVERIFY(chat->isSending());

    ai.reRefreshAiChat(8);
    // Just the openings of scenes 7 and 8. The Chinese message has not reached the chat service,
    // because it is sent on after translation and the translation is still out.
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 2);
    QTRY_COMPARE(firstMessage(chat)->text, QStringLiteral("Welcome to scene 8."));
    // The old translation is still out, and typing works already.
    QCOMPARE(server.heldCount(), 1);
    QVERIFY(!chat->isSending());
    QCOMPARE(chat->messageCount(), 1);
    chat->inputSendMessage(QStringLiteral("Hello again"));
    QTRY_COMPARE(server.count(QStringLiteral("/app/completion")), 3);
    QCOMPARE(jstr(server.last(QStringLiteral("/app/completion")).json()["input"]["prompt"]), QStringLiteral("Hello again"));
    QVERIFY(revealUntil(*m_env, chat, [&]() {
        return chat->messageCount() == 3 && !lastMessage(chat)->isStreaming && !chat->isSending();
    }));

    // The old translation comes back: nothing of it goes out or shows.
    QVERIFY(server.release());
    QVERIFY(nettest::waitForRequestsToEnd());
    QTest::qWait(20); // the exchange's own 1 ms step, had it been started
    testsupport::runQueuedSteps();
    QCOMPARE(server.count(QStringLiteral("/app/completion")), 3);
    QCOMPARE(chat->messageCount(), 3);
    // Neither the translated text nor the Chinese original may be in the new chat. The count of 3
    // alone would miss a case where one message had replaced another.
    for (const auto &message : chat->messages())
        QVERIFY2(message->text != QStringLiteral("Where is the station?") && message->text != QStringLiteral("车站在哪里"),
                 qPrintable(message->text));
    m_dynamic.remove(QStringLiteral("/app/completion"));
    nettest::endRequests();
}

void TutorPracticeTest::aiReadAloudWithoutAudioClearsMarks()
{
    // A synthesiser that finishes without a file, as if no audio could be made. handleVoicePlay()
    // must then take back its own playing state, the message's mark and the reference to the
    // message.
    spoken::AiModelController::setSynthesiserForTesting(
        [](const QString &) { return core::Future<std::optional<QString>>::resolved(std::nullopt); });
    spoken::AiModelController ai;
    auto message = std::make_shared<spoken::ChatMessageModel>(1, spoken::ChatRoleEnum::assistant, QStringLiteral("Hello"),
                                                              spoken::MessageType::text);
    waitForSettled(ai.handleVoicePlay(message));
    QVERIFY(!ai.isPlaying());
    QVERIFY(!message->isPlaying());
    QVERIFY(!ai.playingMessage);
    // Texts of 300 code points or more, and empty ones, are never read aloud.
    auto longMessage = std::make_shared<spoken::ChatMessageModel>(2, spoken::ChatRoleEnum::assistant, QString(300, QLatin1Char('a')),
                                                                  spoken::MessageType::text);
    // From here on any call to the synthesiser fails the test. The text has exactly 300
    // characters, the shortest length that is refused.
    spoken::AiModelController::setSynthesiserForTesting([](const QString &) {
        QTest::qFail("synthesised", __FILE__, __LINE__);
        return core::Future<std::optional<QString>>::resolved(std::nullopt);
    });
    waitForSettled(ai.handleVoicePlay(longMessage));
    QVERIFY(!longMessage->isPlaying());
}

// ---- reading tab ----

void TutorPracticeTest::spokenWord_data()
{
    // The rows use the three timings set up in spokenWord(): 100 to 400, 500 to 450 and 600 to
    // 900. Both ends count as inside, so 100 and 400 are spoken while 99 and 401 are not.
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("spoken");
    QTest::newRow("begin is inside") << "Hello," << 0 << qint64(100) << true;
    QTest::newRow("end is inside") << "Hello," << 0 << qint64(400) << true;
    QTest::newRow("one before") << "Hello," << 0 << qint64(99) << false;
    QTest::newRow("one after") << "Hello," << 0 << qint64(401) << false;
    // The timing begins at 500 and ends at 450. Position 480 lies between the two, so this row
    // would fail if the ends were swapped into order; such a word is never spoken.
    QTest::newRow("end before begin") << "world" << 1 << qint64(480) << false;
    // Index 2 has a timing of its own, 600 to 900, and that decides although the word differs from
    // "it's". Text is compared only for words beyond the last timing.
    QTest::newRow("by index, text ignored") << "other" << 2 << qint64(700) << true;
    // Index 5 has no timing, since there are three. The word is normalised to "hello" and matches
    // the first timing with the same normal form, 100 to 400, which contains 200.
    QTest::newRow("surplus word takes the first same timing") << "HELLO" << 5 << qint64(200) << true;
    QTest::newRow("surplus word normalised with apostrophe") << "It's!" << 7 << qint64(800) << true;
    QTest::newRow("surplus word without timing") << "again" << 6 << qint64(200) << false;
}

void TutorPracticeTest::spokenWord()
{
    QFETCH(QString, word);
    QFETCH(int, index);
    QFETCH(qint64, position);
    QFETCH(bool, spoken);
    const Sentence s = timedSentence(QStringLiteral("Hello, world it's fine hello again it's"),
                                     Json::array({Json{{"word", "Hello,"}, {"beginTime", 100}, {"endTime", 400}},
                                                  Json{{"word", "world"}, {"beginTime", 500}, {"endTime", 450}},
                                                  Json{{"word", "it's"}, {"beginTime", 600}, {"endTime", 900}}}));
    QCOMPARE(SentencePracticeReadLogic::isPlayingWord(position, s, word, index), spoken);
    // No timings at all: never spoken.
    QVERIFY(!SentencePracticeReadLogic::isPlayingWord(position, timedSentence(word, Json::array()), word, 0));
}

void TutorPracticeTest::normalizeWord_data()
{
    // The normal form is lower case and keeps letters, digits, underscores and apostrophes.
    // Keeping the apostrophe matters for matching, as "it's" would otherwise equal "its". A word
    // of mere punctuation becomes empty.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("normal");
    QTest::newRow("punctuation") << "\"Hello,\"" << "hello";
    QTest::newRow("apostrophe kept") << "Don't!" << "don't";
    QTest::newRow("digits and underscore") << "A_1." << "a_1";
    QTest::newRow("nothing left") << "—?!" << "";
}

void TutorPracticeTest::normalizeWord()
{
    QFETCH(QString, word);
    QFETCH(QString, normal);
    QCOMPARE(SentencePracticeReadLogic::normalizeWord(word), normal);
}

void TutorPracticeTest::playbackFollowsCompletions()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    SentencePracticeReadLogic *read = controller->readLogic();
    read->tapPlay();
    QCOMPARE(read->currentIndex(), 0);
    QTRY_VERIFY(!m_audio->sources().isEmpty());
    // Finds the reading tab's player by the address it was given, because a controller may have
    // several players and a completion sent to another one would not move the reading position.
    QString player;
    for (const auto &call : m_audio->calls())
        if (call.arg(QStringLiteral("source")).toString() == QStringLiteral("http://voices.invalid/41/1.mp3"))
            player = call.arg(QStringLiteral("playerId")).toString();
    QVERIFY(!player.isEmpty());
    QList<int> scrolls;
    connect(read, &SentencePracticeReadLogic::scrollRequested, this, [&scrolls](int i) { scrolls << i; });
    // Each completion is sent only once the next sound has started, as a real player would:
    // a completion that overtakes the start of the sound it ends tells nothing about the order.
    m_audio->sendCompleted(player);
    QTRY_COMPARE(read->currentIndex(), 1);
    // The source is awaited as well as the index: the index changes first, and the next completion
    // must not be sent before the new sound has been handed to the player.
    QTRY_COMPARE(m_audio->sources(player).last(), QStringLiteral("http://voices.invalid/41/2.mp3"));
    m_audio->sendCompleted(player);
    QTRY_COMPARE(read->currentIndex(), 2);
    // The last sentence ends: the first is current again and plays.
    const int sourcesBefore = int(m_audio->sources(player).size());
    m_audio->sendCompleted(player);
    QTRY_COMPARE(read->currentIndex(), 0);
    QTRY_VERIFY(m_audio->sources(player).size() > sourcesBefore);
    QTRY_COMPARE(m_audio->sources(player).last(), QStringLiteral("http://voices.invalid/41/1.mp3"));
    // With the loop on, completions neither move nor scroll.
    read->toggleSingleCycle();
    QCOMPARE(m_env->toasts.last(), spoken::kSingleCycleOnText);
    // Scrolls from the moves before are forgotten, so that the empty list at the end speaks for
    // the looped sentence alone.
    scrolls.clear();
    m_audio->sendCompleted(player);
    QTest::qWait(30);
    QCOMPARE(read->currentIndex(), 0);
    QVERIFY(scrolls.isEmpty());
}

void TutorPracticeTest::onlyWebVoicesPlay()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    SentencePracticeReadLogic *read = controller->readLogic();
    // Tapping still selects the sentence, as the index check below shows; its voice is simply not
    // passed to the player. The first sentence's voice must not be played in its place either.
    read->tapSentence(2); // its voice is "file:///etc/passwd"
    QTest::qWait(80);
    QVERIFY(!m_audio->sources().contains(QStringLiteral("http://voices.invalid/41/1.mp3")));
    for (const QString &source : m_audio->sources())
        QVERIFY2(!source.contains(QStringLiteral("passwd")), qPrintable(source));
    QCOMPARE(read->currentIndex(), 2);
    // The follow-read tab's model voice is held to the same rule.
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    // The third cell has the same local address. This check covers the follow-read tab's own path
    // to the player, which the reading tab's check does not touch.
    follow->tapCell(2);
    QTest::qWait(80);
    for (const QString &source : m_audio->sources())
        QVERIFY2(!source.contains(QStringLiteral("passwd")), qPrintable(source));
    QVERIFY(m_audio->sources().contains(QStringLiteral("http://voices.invalid/41/1.mp3"))); // the first cell's voice did play
}

void TutorPracticeTest::coverModes()
{
    core::ScreenAdaptation::instance().configure(QSize(1251, 834), QSizeF(834, 556));
    auto controller = makeController(0);
    QVERIFY(controller);
    spoken::SentencePracticeRead view(controller->readLogic());
    view.resize(1251, 700);
    view.show();
    QTRY_VERIFY(view.card(0));
    spoken::SentenceCard *card = view.card(0);
    // Remembered before any covering and compared at the end, since covering a word must not
    // change its size. Otherwise the lines would wrap differently whenever the mode changes.
    const QSize chipSize = card->chips().first()->size();
    struct Expect {
        int mode;
        bool words;
        bool chinese;
    };
    // Mode 1 covers the Chinese line, 2 the words, 3 both and 0 neither. The loop ends on mode 0
    // deliberately: the refused choice of 3 afterwards then has a visible difference to check
    // against.
    for (Expect e : {Expect{1, false, true}, Expect{2, true, false}, Expect{3, true, true}, Expect{0, false, false}}) {
        controller->readLogic()->chooseCoverMode(e.mode);
        QCOMPARE(card->chips().first()->isCovered(), e.words);
        QCOMPARE(card->chineseLine()->property("covered").toBool(), e.chinese);
    }
    QCOMPARE(card->chips().first()->size(), chipSize);
    // Logged out, a cover choice changes nothing.
    m_loggedIn = false;
    controller->readLogic()->chooseCoverMode(3);
    QCOMPARE(controller->readLogic()->coverMode(), 0);
    core::ScreenAdaptation::instance().reset();
}

void TutorPracticeTest::drawerNumbering()
{
    // The label counts from one and pads to two digits, so index 8 gives "09" and index 9 gives
    // "10". From index 99 the number simply grows to three digits, and an empty name leaves the
    // dot and the space.
    QCOMPARE(SentencePracticeReadLogic::drawerLabel(0, QStringLiteral("A")), QStringLiteral("01. A"));
    QCOMPARE(SentencePracticeReadLogic::drawerLabel(8, QStringLiteral("B")), QStringLiteral("09. B"));
    QCOMPARE(SentencePracticeReadLogic::drawerLabel(9, QStringLiteral("C")), QStringLiteral("10. C"));
    QCOMPARE(SentencePracticeReadLogic::drawerLabel(99, QString()), QStringLiteral("100. "));
}

void TutorPracticeTest::pdfOpensOnlyWebAddresses()
{
    auto controller = makeController(1);
    QVERIFY(controller);
    m_env->server->enqueue(QStringLiteral("/scene/createSceneBookPdfUrlNew"),
                           FakeReply::envelope(Json{{"pdfUrl", "https://files.invalid/book.pdf"}}));
    waitForSettled(controller->readLogic()->exportPdf());
    QVERIFY(m_env->server->last(QStringLiteral("/scene/createSceneBookPdfUrlNew")).json() == Json({{"bookId", 42}}));
    QCOMPARE(m_pdfs, QStringList{QStringLiteral("https://files.invalid/book.pdf")});
    // A local file address, a bare path and an empty text. None may reach the PDF opener, so the
    // list keeps the single web address from the first export.
    for (const char *url : {"file:///etc/passwd", "/tmp/book.pdf", ""}) {
        m_env->server->enqueue(QStringLiteral("/scene/createSceneBookPdfUrlNew"), FakeReply::envelope(Json{{"pdfUrl", url}}));
        waitForSettled(controller->readLogic()->exportPdf());
    }
    QCOMPARE(m_pdfs.size(), 1);
}

void TutorPracticeTest::wordMarkClearedHoweverLookUpEnds()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    SentencePracticeReadLogic *read = controller->readLogic();
    QStringList marks;
    // Records each change of the mark and not just its last value. A mark that was never set would
    // also be empty at the end, and the list tells the two apart.
    read->lookedUpWord.watch(this, [&]() { marks << read->lookedUpWord(); });
    // Refused by the look-up's own login check.
    m_loggedIn = false;
    waitForSettled(read->tapWord(QStringLiteral("latte")));
    QCOMPARE(read->lookedUpWord(), QString());
    // A look-up that fails on the network.
    m_loggedIn = true;
    waitForSettled(read->tapWord(QStringLiteral("coffee")), 15000);
    QCOMPARE(read->lookedUpWord(), QString());
    // Each look-up sets the mark once and clears it once, whether it is refused at login or fails
    // later. A path that ended early without clearing would leave a word highlighted.
    QCOMPARE(marks, (QStringList{"latte", "", "coffee", ""}));
}

void TutorPracticeTest::drawerPickSwitchesBookAndRestarts()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    SentencePracticeReadLogic *read = controller->readLogic();
    read->tapSentence(2);
    // A position other than zero is set by hand so that the reset in pickBook() can be seen. Index
    // 2 serves the same purpose for the current sentence.
    read->positionMs = 1234;
    read->pickBook(1);
    // Title, index and position are compared without waiting: they change at the moment of the
    // pick, while the sentences themselves arrive with the answer, which is why they are awaited
    // below.
    QCOMPARE(controller->title(), QStringLiteral("At the Airport"));
    QCOMPARE(read->currentIndex(), 0);
    QCOMPARE(read->positionMs(), 0);
    QTRY_COMPARE(read->sentenceAt(0)->sentenceEn.value_or(QString()), QStringLiteral("Where is gate five?"));
    // The follow-read and word tabs follow the book shown.
    QCOMPARE(controller->followRead()->bookId, 42);
    QTRY_VERIFY(m_env->server->last(QStringLiteral("/sceneBook/loadSceneBookWordList")).json() == Json({{"bookId", 42}}));
}

// ---- follow-read tab ----

void TutorPracticeTest::badgeAndWordColours_data()
{
    // The rows stand at the borders of the bands: 33 and 34, 66 and 67. A score of 100 has a
    // colour of its own. Values below 0 and above 100 take the nearest end, and text that is no
    // number counts as the lowest band.
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("colour");
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("33") << "33" << 0;
    QTest::newRow("34") << "34" << 1;
    QTest::newRow("66") << "66" << 1;
    QTest::newRow("67") << "67" << 2;
    QTest::newRow("100") << "100" << 3;
    QTest::newRow("-5") << "-5" << 0;
    QTest::newRow("150") << "150" << 3;
    QTest::newRow("not a number") << "abc" << 0;
}

void TutorPracticeTest::badgeAndWordColours()
{
    QFETCH(QString, score);
    QFETCH(int, colour);
    const QList<QColor> colours = SentenceFollowReadController::cellColours();
    const int index = SentenceFollowReadController::badgeColourIndex(score);
    QCOMPARE(index, colour);
    // The index is used directly to read the colour list, so it has to lie inside it for any score
    // text.
    QVERIFY(index >= 0 && index < colours.size());
    // Word classes outside 1-3 are clamped into the table.
    QCOMPARE(colours[SentenceFollowReadController::wordColourIndex(1)], QColor(0x22, 0xCC, 0x77));
    QCOMPARE(colours[SentenceFollowReadController::wordColourIndex(3)], QColor(0xEF, 0x41, 0x48));
    // The table runs from poor to good while the classes run from good to poor. Class 0 is treated
    // like class 1 and gives index 2; class 9 is treated like class 3 and gives index 0.
    QCOMPARE(SentenceFollowReadController::wordColourIndex(0), 2);
    QCOMPARE(SentenceFollowReadController::wordColourIndex(9), 0);
}

void TutorPracticeTest::recordScoreStoreAndReload()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(85)));
    // Declared outside the block, because the sentence id is needed after the first controller has
    // gone.
    qint64 sentenceId = 0;
    {
        auto controller = makeController(0);
        QVERIFY(controller);
        SentenceFollowReadController *follow = readyFollowRead(*controller);
        QVERIFY(follow);
        QCOMPARE(follow->currentIndex(), 0);
        follow->tapCell(1);
        sentenceId = follow->currentSentence()->autoId.value();
        // The same call starts and stops: the first ends with the recorder running, the second
        // stops it and sends the take for scoring. The file is written between the two, so that it
        // exists when the stop looks for it.
        waitForSettled(follow->handlePermissionToRecord());
        QVERIFY(follow->isRecording());
        writeTake(m_learner, 41, sentenceId);
        waitForSettled(follow->handlePermissionToRecord());
        QTRY_VERIFY(follow->recordFor(sentenceId) && follow->recordFor(sentenceId)->result);
        QCOMPARE(follow->recordFor(sentenceId)->result->score, QStringLiteral("85"));
        // The record keeps the bare file name and not the whole path. The folder is added when the
        // file is needed, so a stored row does not depend on where the recordings folder lies.
        QCOMPARE(follow->recordFor(sentenceId)->localPath, QFileInfo(takePath(m_learner, 41, sentenceId)).fileName());
        // A second take of the same sentence keeps one row.
        waitForSettled(follow->handlePermissionToRecord());
        writeTake(m_learner, 41, sentenceId);
        waitForSettled(follow->handlePermissionToRecord());
        // Starting the second take cleared the earlier result, so waiting for one here means
        // waiting for the new score.
        QTRY_VERIFY(follow->recordFor(sentenceId)->result);
        QTRY_VERIFY(storedResult(41, m_learner, sentenceId).contains(QStringLiteral("\"score\":\"85\"")));
        // Book, learner and sentence together name one row. Recording again must update it; a
        // second row would make it unclear which score to show on reload.
        QCOMPARE(rowCount(41, m_learner, sentenceId), 1);
        QCOMPARE(m_env->server->last(media::OtherHttp::kSentencePath).multipart().size() > 0, true);
    }
    // Opened again, the score comes back from the database.
    auto again = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*again);
    // The first controller was destroyed with its block, so the records held in memory are gone
    // and this score can have come from nowhere but the database.
    QTRY_VERIFY(follow->recordFor(sentenceId) && follow->recordFor(sentenceId)->result);
    QCOMPARE(follow->recordFor(sentenceId)->result->score, QStringLiteral("85"));
}

void TutorPracticeTest::learnersKeptApart()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(70)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    const qint64 id = follow->currentSentence()->autoId.value();
    for (const QString &learner : {QStringLiteral("learner-a"), QStringLiteral("learner-b")}) {
        m_learner = learner;
        // The records in memory are looked up by sentence id alone. Without clearing them the
        // second learner would see the first one's result, and the wait below would end before
        // anything was scored.
        follow->records.clear();
        waitForSettled(follow->handlePermissionToRecord());
        writeTake(learner, 41, id);
        waitForSettled(follow->handlePermissionToRecord());
        QTRY_VERIFY(follow->recordFor(id) && follow->recordFor(id)->result);
    }
    QCOMPARE(rowCount(41, QStringLiteral("learner-a"), id), 1);
    QCOMPARE(rowCount(41, QStringLiteral("learner-b"), id), 1);
    const QString a = takePath(QStringLiteral("learner-a"), 41, id);
    const QString b = takePath(QStringLiteral("learner-b"), 41, id);
    // Two learners on the same book and sentence get separate files, so that the second recording
    // does not overwrite the first. Both files must exist at the end.
    QVERIFY(a != b);
    QVERIFY(QFile::exists(a) && QFile::exists(b));
    // The learner id itself is in no file name.
    QVERIFY(!a.contains(QStringLiteral("learner-a")));
}

void TutorPracticeTest::rerecordingClearsStoredScore()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(90)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    const qint64 id = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, id);
    waitForSettled(follow->handlePermissionToRecord());
    // Waits for the score to be in the database, not just in memory. Otherwise the "<null>"
    // expected below could be the state before the first score was written.
    QTRY_VERIFY(storedResult(41, m_learner, id).contains(QStringLiteral("\"90\"")));
    // A new take starts; its scoring never finishes (the service hangs up).
    route(media::OtherHttp::kSentencePath, FakeReply::dropConnection());
    waitForSettled(follow->handlePermissionToRecord());
    // Starting a take is enough to drop the old score: in memory at once, in the database shortly
    // after, hence the plain check here and the wait in the next line. An old score never stands
    // beside a new recording.
    QVERIFY(!follow->recordFor(id)->result);
    QTRY_COMPARE(storedResult(41, m_learner, id), QStringLiteral("<null>"));
}

void TutorPracticeTest::capturedSentenceIsScored()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(77)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    const qint64 first = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, first);
    // Another cell is tapped while recording: the take still belongs to the first sentence.
    follow->tapCell(2);
    // Nobody asked for a stop: tapping another cell ends the recording itself and leads on to
    // scoring.
    QTRY_VERIFY(!follow->isRecording());
    QTRY_VERIFY(follow->recordFor(first) && follow->recordFor(first)->result);
    QCOMPARE(m_env->server->last(media::OtherHttp::kSentencePath).multipart().size() > 0, true);
    const QByteArray text = m_env->server->last(media::OtherHttp::kSentencePath).body;
    // The text sent along with the take must be that of the sentence which was recorded. Had it
    // been read after the tap, it would be "Thank you very much." and the score would be
    // meaningless.
    QVERIFY(text.contains("I'd like a latte."));
    // The cell tapped meanwhile must not receive a record, as it was never read aloud.
    QVERIFY(!follow->recordFor(follow->currentSentence()->autoId.value()));
    QCOMPARE(follow->currentIndex(), 2);
}

void TutorPracticeTest::twoRecordTapsInOneTurn()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(66)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    QVERIFY(follow);
    const qint64 id = follow->currentSentence()->autoId.value();
    // Written before the first call, because start and stop are requested in the same turn and
    // leave no moment in between for the file to appear.
    writeTake(m_learner, 41, id);
    // Start and stop asked for before the recorder has even started.
    auto start = follow->handlePermissionToRecord();
    // Asked for while the start is still under way. It has to count as a stop of that take and not
    // as a second start, so the test expects one scored take and a recorder at rest.
    auto stop = follow->handlePermissionToRecord();
    QVERIFY(waitForSettled(start));
    QVERIFY(waitForSettled(stop));
    QTRY_VERIFY(follow->recordFor(id) && follow->recordFor(id)->result);
    QCOMPARE(follow->recordFor(id)->result->score, QStringLiteral("66"));
    QVERIFY(!follow->isRecording());
    const QStringList recorders = m_env->recorder->recorderIds();
    // Makes sure that a recorder was really used. With an empty list the loop below would check
    // nothing and pass.
    QVERIFY(!recorders.isEmpty());
    for (const QString &recorder : recorders)
        QVERIFY2(!m_env->recorder->isRecording(recorder), qPrintable(recorder));
}

void TutorPracticeTest::bookSwitchDuringScoringTakesTheOverlayDown()
{
    // The score is held back, so the book switch falls into the time when the loading overlay is
    // up.
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(80)).held());
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    QVERIFY(follow);
    const qint64 id = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, id);
    waitForSettled(follow->handlePermissionToRecord());
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    QVERIFY(core::LoadingManager::isShowing());
    // Another book replaces the tab's controller while its take is being scored.
    controller->switchBook(1);
    // The old pointer is only compared here, never followed, since the object may already be gone.
    QTRY_VERIFY(controller->followRead() && controller->followRead() != follow);
    // The old controller can no longer take its overlay down when the score arrives, so the
    // overlay must go with the switch. If it stayed, it would cover the new book for good.
    QTRY_VERIFY(!core::LoadingManager::isShowing());
    // The score now arrives for a controller that has been replaced, which must do no harm. The
    // remaining requests are then ended before the test returns.
    QVERIFY(m_env->server->release());
    nettest::endRequests();
}

void TutorPracticeTest::failedScoringIsNotStored()
{
    route(media::OtherHttp::kSentencePath, FakeReply::withStatus(503));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    const qint64 id = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, id);
    waitForSettled(follow->handlePermissionToRecord());
    QTRY_COMPARE(m_env->server->count(media::OtherHttp::kSentencePath), 1);
    QTest::qWait(100);
    QVERIFY(follow->recordFor(id));
    QVERIFY(!follow->recordFor(id)->result);
    // The take keeps its row, with an empty result, so the recording can still be found later. A
    // failed request must not be stored as a score of any kind.
    QCOMPARE(storedResult(41, m_learner, id), QStringLiteral("<null>"));
}

void TutorPracticeTest::deleteRemovesRowAndFile()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(50)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    const qint64 id = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, id);
    waitForSettled(follow->handlePermissionToRecord());
    QTRY_VERIFY(follow->recordFor(id)->result);
    // Deleting has three parts that must agree: the record in memory, the file and the row. The
    // first two are checked right after the future settles, the row with a short wait.
    waitForSettled(follow->deleteScoreResult(*follow->recordFor(id)));
    QVERIFY(!follow->recordFor(id));
    QVERIFY(!QFile::exists(takePath(m_learner, 41, id)));
    QTRY_COMPARE(rowCount(41, m_learner, id), 0);
    // Tried after the deletion to show that playback notices the missing take and tells the
    // learner so.
    waitForSettled(follow->playSound());
    QCOMPARE(m_env->toasts.last(), spoken::kNoRecordingText);
}

void TutorPracticeTest::tabChangeStopsRecordingAndScores()
{
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(64)));
    auto controller = makeController(0);
    SentenceFollowReadController *follow = readyFollowRead(*controller);
    // The follow-read tab has to be the current one, otherwise the later tap on tab 0 would not
    // count as leaving it.
    QVERIFY(controller->tapTab(1));
    const qint64 id = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    QVERIFY(follow->isRecording());
    writeTake(m_learner, 41, id);
    // Leaving the tab stops the recorder but does not throw the take away: it is scored as if the
    // learner had pressed stop, which the last lines check.
    QVERIFY(controller->tapTab(0));
    QTRY_VERIFY(!follow->isRecording());
    // Guards the loop below, which would pass without checking anything if no recorder had been
    // created.
    QCOMPARE(m_env->recorder->recorderIds().isEmpty(), false);
    for (const QString &recorder : m_env->recorder->recorderIds())
        QVERIFY(!m_env->recorder->isRecording(recorder));
    QTRY_VERIFY(follow->recordFor(id) && follow->recordFor(id)->result);
    QCOMPARE(follow->recordFor(id)->result->score, QStringLiteral("64"));
}

// ---- word tab ----

void TutorPracticeTest::wordTab()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    spoken::SentenceWordLogic *words = controller->wordLogic();
    QTRY_COMPARE(words->wordCount(), 2);
    QVERIFY(m_env->server->last(QStringLiteral("/sceneBook/loadSceneBookWordList")).json() == Json({{"bookId", 41}}));
    words->tapRow(0);
    QCOMPARE(words->selectedIndex(), 0);
    QCOMPARE(words->playingIndex(), 0);
    // The row and the pill behave differently: tapping a row selects it and plays its word, while
    // the pill plays word 1 and leaves the selection on row 0.
    words->tapPill(1);
    QCOMPARE(words->selectedIndex(), 0);
    QCOMPARE(words->playingIndex(), 1);
    // Leaving the tab stops the voice and the animation.
    controller->tapTab(2);
    controller->tapTab(0);
    QCOMPARE(words->playingIndex(), -1);
    QVERIFY(!words->isAnimating());
    // Logged out, "去学习" opens nothing.
    m_loggedIn = false;
    words->study(0);
    QVERIFY(m_studies.isEmpty());
    m_loggedIn = true;
    // A word without an id opens nothing either.
    words->study(1);
    QVERIFY(m_studies.isEmpty());
    words->tapRow(0);
    // The study page counts as open until its promise is resolved. During that time the row stays
    // selected; selection and playing mark are cleared when it closes.
    auto studying = words->study(0);
    QCOMPARE(m_studies, (QList<QPair<qint64, QString>>{{7, QStringLiteral("latte")}}));
    QCOMPARE(words->selectedIndex(), 0);
    m_studyPromises.first().resolve();
    waitForSettled(studying);
    QCOMPARE(words->selectedIndex(), -1);
    QCOMPARE(words->playingIndex(), -1);
}

void TutorPracticeTest::wordRowKeepsItsIconUntilThePlayerPlays()
{
    auto controller = makeController(0);
    QVERIFY(controller);
    spoken::SentenceWordLogic *words = controller->wordLogic();
    QTRY_COMPARE(words->wordCount(), 2);
    spoken::SentenceWordPage page(words);
    QCOMPARE(page.rows().size(), 2);
    words->tapRow(0);
    // The voice is asked for but not yet playing: the row still shows its sound icon.
    QVERIFY(page.rows()[0]->showsSoundIcon());
    QVERIFY(!page.rows()[0]->showsAnimation());
    // Set by hand in place of a playing report, as no sound really plays here. It separates the
    // two states: tapRow() marks the word as chosen for playing, and the animation waits for this
    // flag.
    words->isAnimating = true; // the player reports playing
    QVERIFY(page.rows()[0]->showsAnimation());
    QVERIFY(page.rows()[1]->showsSoundIcon());
    words->pauseAudioIfPlaying();
    QVERIFY(page.rows()[0]->showsSoundIcon());
}

// ---- screenshots ----

void TutorPracticeTest::screenshots_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
}

void TutorPracticeTest::screenshots()
{
    QFETCH(bool, landscape);
    const QString layout = landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    // The window size and the design size passed below belong together as a pair for each layout.
    // Changing one alone would alter the scale of every picture.
    const QSize size = landscape ? QSize(1251, 834) : QSize(460, 996);
    core::ScreenAdaptation::instance().configure(size, landscape ? QSizeF(834, 556) : QSizeF(375, 812));
    // Long content: a first sentence with a 20-letter word, scored on its own words.
    const std::string longFirst = "I'd like a latte, and could you explain the internationalization of your menu?";
    // The scored words are split from the sentence at its spaces, so they match the words on the
    // page one by one, punctuation included, and the three colours repeat along the whole
    // sentence.
    const QStringList firstWords = QString::fromStdString(longFirst).split(QLatin1Char(' '));
    route(media::OtherHttp::kSentencePath, FakeReply::json(scoreAnswer(72, firstWords)));
    // Replaces the default answer from init(): inserting under an existing key overwrites it. Each
    // book gets the long first sentence here.
    m_dynamic.insert(QStringLiteral("/scene/sceneBookSentenceList"), [longFirst](const testsupport::RecordedRequest &request) {
        return FakeReply::envelope(sentencesOf(request.queryValue(QStringLiteral("bookId")).toInt(), longFirst));
    });
    // A picture for the reading tab, served by the fake server.
    route(QStringLiteral("/top.png"), FakeReply::text(picturePng({480, 300}, QColor(0x78, 0xB4, 0xEB), QColor(0xC8, 0xE6, 0xFF)), "image/png"));
    // The address depends on the running server and can be filled in only now. It has to be set
    // before the page is created, because the first load already reads it.
    topImage() = m_env->server->url(QStringLiteral("/top.png")).toString().toStdString();
    QWidget window;
    window.resize(size);
    auto *box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    // The page is pushed onto a root navigator instead of being put straight into the window,
    // because the menus and the drawer used below open above it and are closed through navigation.
    core::Navigator *navigator = core::RouteUtils::createRootNavigator(&window);
    box->addWidget(navigator);
    auto longBooks = books();
    longBooks[0].bookName = QStringLiteral("在咖啡馆里用英语点一杯热拿铁并询问今天有哪些新鲜出炉的甜点和优惠活动");
    auto *page = new spoken::SentencePracticePage(longBooks, 0);
    navigator->pushPage(page);
    window.show();
    QTRY_VERIFY(page->controller()->firstLoadDone());
    QTest::qWait(50);

    // Reading: a current sentence with its spoken word, then cover mode 3.
    SentencePracticeReadLogic *read = page->controller()->readLogic();
    read->tapSentence(0);
    // The second word is timed from 301 to 600 and the first ends at 300, so at 350 chip 1 has to
    // be the marked one.
    read->positionMs = 350;
    QTest::qWait(50);
    QVERIFY(page->readTab()->card(0)->chips()[1]->isPlaying());
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_read_") + layout).isEmpty());
    // The sentence cards stand 12 units apart.
    QTRY_VERIFY(page->readTab()->card(1));
    const QWidget *firstCard = page->readTab()->card(0);
    const QWidget *secondCard = page->readTab()->card(1);
    // The distance from the lower edge of the first card to the upper edge of the second. Scaling
    // can give a fraction of a pixel while widget positions are whole numbers, so a difference of
    // up to one pixel is allowed.
    const int gap = secondCard->y() - (firstCard->y() + firstCard->height());
    QVERIFY2(std::abs(gap - core::SizeExtension::h(12)) <= 1.0, qPrintable(QStringLiteral("cards %1 px apart").arg(gap)));
    read->chooseCoverMode(3);
    QTest::qWait(20);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_read_cover3_") + layout).isEmpty());
    read->chooseCoverMode(0);
    // Follow-read with scores.
    page->tapTab(1);
    QTRY_VERIFY(page->controller()->followRead()->isReady());
    SentenceFollowReadController *follow = page->controller()->followRead();
    const qint64 first = follow->currentSentence()->autoId.value();
    waitForSettled(follow->handlePermissionToRecord());
    writeTake(m_learner, 41, first);
    waitForSettled(follow->handlePermissionToRecord());
    QTRY_VERIFY(follow->recordFor(first) && follow->recordFor(first)->result);
    // The scored sentence is photographed twice: first while another cell is current, then after
    // tapping back to it, when badge and delete corner are checked too.
    follow->tapCell(1);
    QTest::qWait(50);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_follow_") + layout).isEmpty());
    follow->tapCell(0);
    QTest::qWait(50);
    QVERIFY(page->followReadTab()->cell(0)->scoreBadge()->isVisible());
    QCOMPARE(page->followReadTab()->cell(0)->badgeText(), QStringLiteral("72"));
    QVERIFY(page->followReadTab()->cell(0)->deleteCorner()->isVisible());
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_follow_current_") + layout).isEmpty());

    // Words.
    page->tapTab(2);
    QTRY_COMPARE(page->wordTab()->rows().size(), 2);
    page->controller()->wordLogic()->tapRow(0);
    QTest::qWait(50);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_words_") + layout).isEmpty());

    // AI dialogue.
    page->tapTab(3);
    QTRY_COMPARE(page->controller()->aiModel()->chatController()->messageCount(), 1);
    QTest::qWait(100);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_ai_") + layout).isEmpty());
    // Back on the reading tab: the speed and cover menus and the drawer.
    page->tapTab(0);
    QTest::qWait(50);
    // The speed and cover menus.
    static_cast<interaction::PopupMenu *>(page->readTab()->speedButton())->showPopup();
    // Gives the menu time to finish opening, so that the picture does not catch it half grown.
    QTest::qWait(250);
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_speed_menu_") + layout).isEmpty());
    interaction::PopupMenu::pop(page->readTab());
    QTest::qWait(250);
    static_cast<interaction::PopupMenu *>(page->readTab()->coverButton())->showPopup();
    QTest::qWait(250);
    // Four rows, one under the other, in either window shape.
    const QList<QWidget *> coverRows = page->readTab()->coverItems();
    QCOMPARE(coverRows.size(), 4);
    // Each row must share its left edge with the first and begin no higher than the lower edge of
    // the row before, which rules out rows side by side and rows that overlap.
    for (int i = 1; i < coverRows.size(); ++i) {
        QCOMPARE(coverRows[i]->x(), coverRows[0]->x());
        QVERIFY(coverRows[i]->y() >= coverRows[i - 1]->y() + coverRows[i - 1]->height());
    }
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_cover_menu_") + layout).isEmpty());
    interaction::PopupMenu::pop(page->readTab());
    // The menu shrinks into its arrow before it goes; the drawer opens once it has gone.
    QTRY_VERIFY(!core::RouteUtils::containPopup());
    // The drawer.
    QVERIFY(page->readTab()->openDrawer());
    // The drawer slides in from the side; it is whole once the slide has ended.
    QTRY_VERIFY(window.findChild<reader::SheetBarrier *>() && !window.findChild<reader::SheetBarrier *>()->isSliding());
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_drawer_") + layout).isEmpty());
    // The open book's row is painted blue, the others grey.
    const int openBook = page->controller()->readLogic()->bookIndex();
    // Counts the visible rows, so that the colour check cannot pass merely because no row was
    // found.
    int rowsSeen = 0;
    for (QLabel *row : window.findChildren<QLabel *>(QStringLiteral("drawerRow"))) {
        if (!row->isVisible())
            continue;
        ++rowsSeen;
        // Recognises the open book's row by its number: index 0 becomes "01.", padded in the same
        // way as drawerLabel() does it. The dot belongs to the comparison, so that "10." cannot
        // match a longer number.
        const bool open = row->text().startsWith(QStringLiteral("%1.").arg(openBook + 1, 2, 10, QLatin1Char('0')));
        QCOMPARE(testsupport::paintedTextColour(row), open ? QColor(0x4B, 0xA0, 0xF0) : QColor(0x66, 0x66, 0x66));
    }
    // Two rows are the least that can show both colours, the open book's and another's.
    QVERIFY(rowsSeen >= 2);
    const QStringList colourFaults = testsupport::colourProblems(&window);
    QVERIFY2(colourFaults.isEmpty(), qPrintable(colourFaults.join(QLatin1Char('\n'))));
    navigator->pop();
    QTest::qWait(300);
    // A book without any picture shows the scene's default look in the picture's place.
    topImage().clear();
    // With the address cleared just before, the answer for this book carries no picture. The wait
    // covers the address and the sentence count together, so the picture is not taken between two
    // states.
    read->pickBook(2);
    QTRY_COMPARE(read->title(), QStringLiteral("Checking In"));
    QTRY_VERIFY2(read->pictureUrl().isEmpty() && read->sentenceCount() == 3, qPrintable(read->pictureUrl() + QLatin1Char(' ') + QString::number(read->sentenceCount())));
    QTest::qWait(50);
    // Visibility is asked relative to the tab, so the answer depends on the picture and what lies
    // between it and the tab, not on the state of the window.
    QVERIFY(page->readTab()->defaultPicture()->isVisibleTo(page->readTab()));
    QVERIFY(!testsupport::snapshotAndCheck(&window, QStringLiteral("tutor_practice_read_default_picture_") + layout).isEmpty());

    navigator->pop();
    QTest::qWait(50);
    // The address lives in a static variable and the screen scale in a shared object, so both are
    // put back for the tests and data rows that follow.
    topImage().clear();
    core::ScreenAdaptation::instance().reset();
}

QTEST_MAIN(TutorPracticeTest)
#include "tst_tutor_practice.moc"
