/*
 * Opens the chat page for each kind of conversation and checks what it requests, shows, reads
 * aloud and sends. A local server gives the answers, a fake audio host takes the playback, and a
 * replaced synthesiser supplies the voice file. A typical test routes the answers it needs, opens
 * the page, waits for the controller to load, and then acts through the controllers or with mouse
 * and wheel events. Results are read from the recorded requests, the message list and the widgets.
 * Routes have to be set before the step that requests them, and a held answer keeps a request
 * pending until it is released. A test that wants a portrait window puts one in m_window before
 * opening the page.
 */
#include "TutorTestSupport.h"

#include "ColourCheck.h"
#include "FixtureContent.h"
#include "LayoutCheck.h"
#include "WholeProgramSupport.h"
#include "WidgetSnapshot.h"

#include "common/navigation/RouteUtils.h"
#include "core/base/BaseViewRoute.h"
#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/chat_details/ChatDetailsView.h"
#include "page/spoken_ai/widget/AiDisclaimer.h"
#include "page/spoken_ai/widget/ChatUI.h"
#include "page/spoken_ai/widget/ChatWidgets.h"
#include "widget/ScrollBarStyle.h"
#include "widget/SidewaysStrip.h"
#include "widget/dialog/PlatformDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace tutortest;
using spoken::AiChatPageArguments;
using spoken::AiContentType;
using spoken::ChatDetailsController;
using spoken::ChatDetailsView;
using spoken::ChatMessageModel;
using spoken::ChatMessagePtr;
using spoken::ChatRoleEnum;
using spoken::MessageType;
using testsupport::waitForSettled;


namespace {

// Each window goes with a design size of the same proportions: landscape is scaled by 1.5 and
// portrait by about 1.227, in both directions.
const QSize kLandscapeWindow{1251, 834};
const QSizeF kLandscapeDesign{834, 556};
const QSize kPortraitWindow{460, 996};
const QSizeF kPortraitDesign{375, 812};

// Sets the screen scale before any page is built and puts a blank page at the bottom of the
// navigator. With the chat open there are thus two routes, which is the depth
// lookUpGuardAlwaysReleased pops back to. Tests that build a widget without a chat page use the
// blank page as its parent.
struct PageWindow {
    explicit PageWindow(bool landscape = true)
    {
        const QSize size = landscape ? kLandscapeWindow : kPortraitWindow;
        core::ScreenAdaptation::instance().configure(size, landscape ? kLandscapeDesign : kPortraitDesign);
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = core::RouteUtils::createRootNavigator(&window);
        navigator->addPage(core::getPage<spoken::ChatDetailsRoute>());
        layout->addWidget(navigator);
        navigator->pushPage(new QWidget);
        window.show();
        QCoreApplication::processEvents();
    }
    // The scale belongs to a singleton and would otherwise carry over into the next test.
    ~PageWindow() { core::ScreenAdaptation::instance().reset(); }

    QWidget window;
    core::Navigator *navigator = nullptr;
};

// Builds a message that belongs to no chat yet. A test either adds it to a chat's list or hands it
// straight to a widget or controller.
ChatMessagePtr message(qint64 id, ChatRoleEnum role, const QString &text, MessageType type = MessageType::text)
{
    return std::make_shared<ChatMessageModel>(id, role, text, type);
}

// The sample packs several odd cases together: two spaces inside "reads  books", a segment with
// tag X that has no colour entry, a colour "zz12" that cannot be read, and an entry for tag O that
// no segment uses. Each call builds a new value, so a test may change its copy freely.
model::sw_book_sen_ai_detail::SwBookSenAIDetailModel analysisDetail()
{
    return model::sw_book_sen_ai_detail::SwBookSenAIDetailModel::fromJson(Json::parse(R"({
        "chatBotId": "bot-1",
        "grammarData": {"segment_split": [
            {"text": "The boy", "tag_type": "S"},
            {"text": "reads  books", "tag_type": "V"},
            {"text": "every day", "tag_type": "X"}]},
        "tagList": [{"type": "1", "name": "语法讲解"}, {"type": "2", "name": "重点搭配"}],
        "colorList": [
            {"tagName": "主语", "tagType": "S", "color": "#FFE0B2"},
            {"tagName": "谓语", "tagType": "V", "color": "zz12"},
            {"tagName": "宾语", "tagType": "O", "color": "#8040C0FF"}]})"));
}

} // namespace

// Every test starts with new answers and a new audio host. The window stays null until a test
// makes one or calls open().
class TutorPageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pagePerKind_data();
    void pagePerKind();
    void readAloud();
    void brokenAnswerIsNotTakenAsWhole_data();
    void brokenAnswerIsNotTakenAsWhole();
    void aiHelp();
    void aiHelpPillOnlyUnderTeachersLastAnswer();
    void disclaimerFetchedOnce();
    void disclaimerActionTappedTwiceAsksOnce();
    void disclaimerButtonOneDialog();
    void lookUpGuardAlwaysReleased();
    void markupIsShownAsText();
    void bubbleActions();
    void inputBar();
    void stopPressedTwiceAsksOnce();
    void quickQuestionsScrollByWheelAndDrag();
    void quickQuestionsGreyWhilePending();
    void quickQuestionTappedAgainWhileUnansweredSendsOnce_data();
    void quickQuestionTappedAgainWhileUnansweredSendsOnce();
    void analysisRuns();
    void analysisSizes();
    void disclaimerText();
    void screenshots_data();
    void screenshots();

private:
    ChatDetailsView *open(const AiChatPageArguments &arguments);
    // A free dialogue once it has loaded; nullptr when it does not.
    ChatDetailsView *openFreeDialogue();
    // Sets the default answers; a test replaces one by routing the same path again.
    void routeContent();

    std::unique_ptr<Environment> m_env;
    // Keeps the sources it was asked to play, which is how readAloud knows that the voice file
    // reached the player.
    std::unique_ptr<testsupport::FakeAudioPlayerHost> m_audio;
    std::unique_ptr<PageWindow> m_window;
};

// Runs before each test and each data row, so a login probe, synthesiser or route changed by one
// test is set again for the next.
void TutorPageTest::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->listening);
    m_audio = std::make_unique<testsupport::FakeAudioPlayerHost>();
    core::PlatformDialog::setLoginProbe([]() { return true; });
    // Answers at once with a file path, so reading aloud needs no speech service. The function
    // reads m_env through this object, so it must be taken out before m_env goes, as cleanup does.
    ChatDetailsController::setSynthesiserForTesting([this](const QString &) {
        return core::Future<std::optional<QString>>::resolved(m_env->folder.path() + QStringLiteral("/voice.mp3"));
    });
    routeContent();
}

// Goes from user to used: the window with its page first, then the synthesiser that refers to the
// environment, then the audio host, and the environment with its server last.
void TutorPageTest::cleanup()
{
    m_window.reset();
    QCoreApplication::processEvents();
    ChatDetailsController::setSynthesiserForTesting({});
    m_audio.reset();
    m_env.reset();
}

// Gives each kind of chat its opening content. The number of tags differs on purpose: none for a
// free dialogue, two for a word, three for a sentence. pagePerKind expects the same numbers of
// chips.
void TutorPageTest::routeContent()
{
    auto &server = *m_env->server;
    server.route(QStringLiteral("/scene/aiFreeSystemDetail"),
                 FakeReply::envelope(Json{{"autoId", "0"}, {"systemInfo", "You are a teacher"}, {"intelSystemInfo", "Suggest a reply"}}));
    server.route(QStringLiteral("/chat/aiWordsStartContent"),
                 FakeReply::envelope(Json{{"startContent", "我们来学 apple 吧"}, {"systemInfo", "word rules"},
                                          {"tagList", Json::array({Json{{"type", "1"}, {"name", "详细用法"}}, Json{{"type", "2"}, {"name", "例句"}}})}}));
    server.route(QStringLiteral("/chat/aiSentenceStartContent"),
                 FakeReply::envelope(Json{{"startContent", "这个句子很有意思"}, {"systemInfo", "sentence rules"},
                                          {"tagList", Json::array({Json{{"type", "1"}, {"name", "语法分析"}},
                                                                   Json{{"type", "2"}, {"name", "句式拓展"}},
                                                                   Json{{"type", "3"}, {"name", "出一道选择题"}}})}}));
    // One sample serves both analysis addresses, so what tells a past-exam sentence from a book
    // sentence is the path that was requested, not the content shown.
    const Json analysis = Json::parse(QString::fromStdString(analysisDetail().toJson().dump()).toStdString());
    server.route(QStringLiteral("/swBook/swBookSenAIDetail"), FakeReply::envelope(analysis));
    server.route(QStringLiteral("/real-exam-info/realExamSenAIDetail"), FakeReply::envelope(analysis));
    // The data of this answer is a bare string and not an object, and its line breaks are written
    // as markup.
    server.route(QStringLiteral("/scene/getAiInfo"), FakeReply::envelope(Json("本内容由AI生成<br/>仅供参考<br/><br/>请注意甄别")));
}

// Makes a landscape window unless the test already has one. It waits up to two seconds for the
// chat page to be on top, but not for its content, so callers wait for the load state themselves.
// nullptr means that the page did not appear or is of another type.
ChatDetailsView *TutorPageTest::open(const AiChatPageArguments &arguments)
{
    if (!m_window)
        m_window = std::make_unique<PageWindow>();
    spoken::ChatDetailsRoute::toPage(arguments);
    if (!QTest::qWaitFor([this]() { return m_window->navigator->topRoute()->name() == spoken::ChatDetailsRoute::kName; }, 2000))
        return nullptr;
    return dynamic_cast<ChatDetailsView *>(m_window->navigator->topRoute()->widget());
}

// Waits for success and not merely for the end of loading, so a load that fails uses up the five
// seconds and then gives nullptr.
ChatDetailsView *TutorPageTest::openFreeDialogue()
{
    AiChatPageArguments free;
    free.contentType = AiContentType::translate;
    ChatDetailsView *view = open(free);
    if (!view || !QTest::qWaitFor([view]() { return view->controller()->loadState() == core::LoadState::success; }, 5000))
        return nullptr;
    return view;
}

// The request column reads as method, path and detail, where the detail is either a JSON body or
// one key=value pair of the query. The first column lists the opening messages in order, each as
// its type, a colon and its text.
void TutorPageTest::pagePerKind_data()
{
    QTest::addColumn<AiChatPageArguments>("arguments");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("tags");

    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    word.text = QStringLiteral("apple");
    QTest::newRow("word") << word << R"(POST /chat/aiWordsStartContent {"text":"apple"})" << "AI学单词"
                          << QStringList{"system:我们来学 apple 吧"} << 2;
    // No text is set for this chat, and the request must still carry the field, as an empty
    // string.
    AiChatPageArguments sentence;
    sentence.contentType = AiContentType::sentence;
    QTest::newRow("sentence without text") << sentence << R"(POST /chat/aiSentenceStartContent {"text":""})" << "AI学句子"
                                           << QStringList{"system:这个句子很有意思"} << 3;
    AiChatPageArguments free;
    free.contentType = AiContentType::translate;
    // The home page's opening sentence is expected twice: once in the introduction and once as the
    // first system message.
    model::ai_scene_spoken::AiSceneSpoken home;
    home.openSentence = QStringLiteral("Hi! What shall we talk about?");
    free.aiSceneSpoken = home;
    QTest::newRow("free dialogue asks scene 0") << free << "GET /scene/aiFreeSystemDetail sceneId=0" << "AI对话"
                                                << QStringList{"intro:Hi! What shall we talk about?", "system:Hi! What shall we talk about?"}
                                                << 0;
    // Here the introduction shows the scene's name while the system message speaks its prologue.
    // The home answer is present but empty, so neither can come from it.
    AiChatPageArguments scene;
    scene.contentType = AiContentType::otherScene;
    scene.aiSceneSpoken = model::ai_scene_spoken::AiSceneSpoken{};
    model::ai_scene_spoken::SceneList cafe;
    cafe.sceneId = QStringLiteral("12");
    cafe.sceneName = QStringLiteral("咖啡馆点单");
    cafe.prologue = QStringLiteral("Welcome! What would you like?");
    scene.sceneList = cafe;
    QTest::newRow("scene") << scene << "GET /scene/aiFreeSystemDetail sceneId=12" << "咖啡馆点单"
                           << QStringList{"intro:咖啡馆点单", "system:Welcome! What would you like?"} << 0;
    // The scene is present but has no fields: its id becomes 0, the title becomes "聊天详情", and both
    // opening messages are there with empty text.
    AiChatPageArguments unnamed = scene;
    unnamed.sceneList = model::ai_scene_spoken::SceneList{};
    QTest::newRow("scene without id or name") << unnamed << "GET /scene/aiFreeSystemDetail sceneId=0" << "聊天详情"
                                              << QStringList{"intro:", "system:"} << 0;
    AiChatPageArguments analysis;
    analysis.contentType = AiContentType::analysis;
    analysis.text = QStringLiteral("The boy reads books every day.");
    analysis.translation = QStringLiteral("男孩每天读书。");
    analysis.extraParam = QStringLiteral("past_exam");
    // The id has to arrive in the body as the number 77, not as a string.
    analysis.sentenceId = 77;
    QTest::newRow("past-exam analysis") << analysis << R"(POST /real-exam-info/realExamSenAIDetail {"senId":77})" << "AI解析"
                                        << QStringList{"system:The boy reads books every day."} << 2;
    // Starts as a copy of the past-exam case and differs in two ways. The trailing space in the
    // mark makes it no match, so the book address is asked, and the missing sentence id is sent as
    // 0.
    AiChatPageArguments book = analysis;
    book.extraParam = QStringLiteral("past_exam ");
    book.sentenceId.reset();
    QTest::newRow("analysis without id, not exactly past_exam") << book << R"(POST /swBook/swBookSenAIDetail {"senId":0})"
                                                                << "AI解析" << QStringList{"system:The boy reads books every day."} << 2;
}

void TutorPageTest::pagePerKind()
{
    QFETCH(AiChatPageArguments, arguments);
    QFETCH(QString, request);
    QFETCH(QString, title);
    QFETCH(QStringList, first);
    QFETCH(int, tags);
    ChatDetailsView *view = open(arguments);
    QVERIFY(view);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    // The request is split at spaces. The third part takes everything from the second space on, so
    // a body that itself has spaces would stay in one piece.
    const QString method = request.section(QLatin1Char(' '), 0, 0);
    const QString path = request.section(QLatin1Char(' '), 1, 1);
    const QString detail = request.section(QLatin1Char(' '), 2);
    QCOMPARE(m_env->server->count(path), 1);
    const auto recorded = m_env->server->last(path);
    QCOMPARE(QString::fromLatin1(recorded.method), method);
    // A detail that begins with a brace is compared with the whole body, so an extra field fails
    // the test. Otherwise the part before "=" names the query parameter and the part after it is
    // its value: "sceneId=12" asks for sceneId with the value 12.
    if (detail.startsWith(QLatin1Char('{')))
        QCOMPARE(QString::fromStdString(recorded.json().dump()), detail);
    else if (!detail.isEmpty())
        QCOMPARE(recorded.queryValue(detail.section(QLatin1Char('='), 0, 0)), detail.section(QLatin1Char('='), 1));
    QCOMPARE(view->pageTitle(), title);
    QStringList shown;
    // The opening messages may arrive after loading has ended. The wait accepts more messages than
    // expected, and the exact compare of the lists below then fails on any that are too many.
    QTRY_VERIFY(c->chatController()->messageCount() >= first.size());
    for (const auto &m : c->chatController()->messages())
        shown << spoken::messageTypeName(m->type) + QLatin1Char(':') + m->text;
    QCOMPARE(shown, first);
    QVERIFY(view->chatUI());
    QCOMPARE(view->chatUI()->chips().size(), tags);
    // Analysis chats keep no history.
    QCOMPARE(c->chatController()->isSaveHistory, arguments.contentType != AiContentType::analysis);
}

// The cases run one after another on a single page, and each one leaves the player idle for the
// next. The messages are handed straight to the controller and are not part of the chat's list.
void TutorPageTest::readAloud()
{
    AiChatPageArguments free;
    free.contentType = AiContentType::translate;
    ChatDetailsView *view = open(free);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    const ChatMessagePtr a = message(100, ChatRoleEnum::assistant, QStringLiteral("Hello there"));
    const ChatMessagePtr b = message(101, ChatRoleEnum::assistant, QStringLiteral("Second"));
    // Once this call has settled, both the controller and the message itself must be marked as
    // playing; the marks on both are checked again when the reading stops.
    auto started = c->handleVoicePlay(a);
    QVERIFY(waitForSettled(started));
    QVERIFY(c->isPlaying());
    QVERIFY(a->isPlaying());
    QTRY_VERIFY(m_audio->sources().join(QLatin1Char(',')).contains(QStringLiteral("voice.mp3")));
    // A tap on another message only stops the reading.
    c->handleVoicePlay(b);
    QVERIFY(!c->isPlaying());
    QVERIFY(!a->isPlaying());
    QVERIFY(!b->isPlaying());
    // Too long to read aloud.
    c->handleVoicePlay(message(102, ChatRoleEnum::assistant, QString(300, QLatin1Char('a'))));
    QVERIFY(!c->isPlaying());
    // While recording nothing is read and no word is looked up.
    c->chatController()->isVoiceRecording = true;
    c->handleVoicePlay(a);
    QVERIFY(!c->isPlaying());
    // The recording mark has to go before the last case, or that case could end at the recording
    // check and tell nothing about the missing audio.
    c->chatController()->isVoiceRecording = false;
    // No audio to be had: the marks clear at once.
    ChatDetailsController::setSynthesiserForTesting([](const QString &) {
        return core::Future<std::optional<QString>>::resolved(std::nullopt);
    });
    auto silent = c->handleVoicePlay(a);
    QVERIFY(waitForSettled(silent));
    QVERIFY(!c->isPlaying());
    QVERIFY(!a->isPlaying());
}

// Both streams carry the same piece of text and differ in their closing event alone, so every
// difference in the outcome comes from that event.
void TutorPageTest::brokenAnswerIsNotTakenAsWhole_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("whole");
    const QByteArray piece = deltaLine(QStringLiteral("Let us talk about coffee."));
    QTest::newRow("completed") << QByteArray(piece + "data: {\"type\":\"response.completed\"}\n") << true;
    QTest::newRow("service failure after a piece") << QByteArray(piece + "data: {\"type\":\"response.failed\"}\n") << false;
}

// The text received is kept in both cases. What a broken-off answer adds is a toast and a note in
// the bubble, and what it loses is the reading aloud.
void TutorPageTest::brokenAnswerIsNotTakenAsWhole()
{
    QFETCH(QByteArray, stream);
    QFETCH(bool, whole);
    m_env->server->route(kStreamPath, FakeReply::text(stream, "text/event-stream"));
    ChatDetailsView *view = openFreeDialogue();
    QVERIFY(view);
    ChatDetailsController *c = view->controller();
    auto *chat = c->chatController();
    // Runs after the page's own listener of completed answers.
    bool heard = false;
    chat->listeners.append(std::function<void(const ChatMessagePtr &)>([&heard](const ChatMessagePtr &) { heard = true; }));
    chat->inputSendMessage(QStringLiteral("Hello"));
    ChatMessagePtr answer;
    // The condition stores the last message in answer on each call, so afterwards answer is the
    // finished reply. It also waits for the clear-history mark, not just for the end of streaming.
    QVERIFY(revealUntil(*m_env, chat, [&]() {
        answer = tutortest::lastMessage(chat);
        return answer->role == ChatRoleEnum::assistant && answer->type == MessageType::text && !answer->isStreaming
               && chat->isShowClearHistory();
    }));
    QCOMPARE(answer->text, QStringLiteral("Let us talk about coffee."));
    QCOMPARE(m_env->toasts.contains(spoken::kStreamCutText), !whole);
    // A whole answer of the free dialogue is read aloud; a broken-off one is not.
    QTRY_VERIFY(heard);
    // Comes after the wait for the listener: before that, "not playing" could simply mean that the
    // page had not yet got round to the answer.
    QCOMPARE(c->isPlaying(), whole);
    // The widget for the finished text may be made a little later than the message, so it is
    // looked up again until it is of the right type.
    QTRY_VERIFY(qobject_cast<spoken::TextMessageWidget *>(view->chatUI()->widgetFor(answer)));
    auto *bubble = qobject_cast<spoken::TextMessageWidget *>(view->chatUI()->widgetFor(answer));
    // isVisibleTo asks whether the note would show if the bubble did, so the result does not
    // depend on whether the bubble itself is on screen.
    QCOMPARE(bubble->incompleteNote()->isVisibleTo(bubble), !whole);
    QCOMPARE(bubble->incompleteNote()->text(), spoken::kStreamCutText);
}

// Checks both ends of the help request: a reply becomes a hint at the end of the chat, and a
// failure leaves the chat as it was and shows a toast. In both cases the loading mark must be
// gone, or the button would stay blocked.
void TutorPageTest::aiHelp()
{
    // One hour ahead, in seconds, so the token has not run out during the test.
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600;
    // The address inside the token answer points back to the local server, so the request for help
    // lands where it can be recorded.
    m_env->server->route(kTokenPath, FakeReply::envelope(Json{{"dashscopeUrl", m_env->server->url(QStringLiteral("/llm/whole")).toString().toStdString()},
                                                              {"token", "t"}, {"expires_at", expiry}}));
    // The delay keeps the first call running while the second is made two lines after it.
    m_env->server->route(QStringLiteral("/llm/whole"), reasoningAnswer(QStringLiteral("I would like a coffee.")).withDelay(150));
    AiChatPageArguments free;
    free.contentType = AiContentType::translate;
    ChatDetailsView *view = open(free);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    c->chatController()->messages.edit() << message(200, ChatRoleEnum::user, QStringLiteral("Hi"))
                                         << message(201, ChatRoleEnum::assistant, QStringLiteral("What would you like?"));
    c->chatController()->messages.refresh();
    auto help = c->onCallAiHelp();
    c->onCallAiHelp(); // ignored while the first runs
    QVERIFY(c->isAiHelpLoading());
    QVERIFY(waitForSettled(help));
    QVERIFY(!c->isAiHelpLoading());
    // One request for two calls shows that the second was dropped and not queued.
    QCOMPARE(m_env->server->count(QStringLiteral("/llm/whole")), 1);
    const Json body = m_env->server->last(QStringLiteral("/llm/whole")).json();
    // This is the intelSystemInfo text from routeContent, not the systemInfo text that comes in
    // the same answer.
    QCOMPARE(jstr(body["input"][0]["content"]), QStringLiteral("Suggest a reply"));
    QCOMPARE(jstr(body["input"][1]["role"]), QStringLiteral("assistant"));
    QCOMPARE(jstr(body["input"][2]["role"]), QStringLiteral("user"));
    QVERIFY(!body["input"][2].contains("partial"));
    const auto last = c->chatController()->messages().last();
    // The suggestion has a type of its own, which sets it apart from a text message of the
    // conversation.
    QCOMPARE(last->type, MessageType::hint);
    QCOMPARE(last->text, QStringLiteral("I would like a coffee."));

    // No reply: no empty card, the button works again.
    m_env->server->route(QStringLiteral("/llm/whole"), FakeReply::withStatus(500));
    // Counted after the first hint was added, so the compare below is about the failed call alone.
    const int before = c->chatController()->messageCount();
    auto failed = c->onCallAiHelp();
    QVERIFY(waitForSettled(failed));
    QVERIFY(!c->isAiHelpLoading());
    QCOMPARE(c->chatController()->messageCount(), before);
    QVERIFY(m_env->toasts.contains(spoken::kAiHelpFailedText));
}

// The pill is tried on a teacher's answer at the end of the chat, and again after a learner's
// message has been added behind it. The same answer then has to lose it.
void TutorPageTest::aiHelpPillOnlyUnderTeachersLastAnswer()
{
    ChatDetailsView *view = openFreeDialogue();
    QVERIFY(view);
    ChatDetailsController *c = view->controller();
    auto *chat = c->chatController();
    // Three results are possible: no bubble for the message yet, a bubble without the pill, and a
    // bubble with it. Keeping the first apart makes the retrying compares wait for the row;
    // otherwise a row not yet built would pass as one without a pill.
    auto pillOn = [view](const ChatMessagePtr &m) -> std::optional<bool> {
        auto *bubble = qobject_cast<spoken::TextMessageWidget *>(view->chatUI()->widgetFor(m));
        if (!bubble)
            return std::nullopt;
        return bubble->aiHelpButton() != nullptr;
    };
    const ChatMessagePtr answer = message(300, ChatRoleEnum::assistant, QStringLiteral("What would you like?"));
    chat->messages.edit() << answer;
    chat->messages.refresh();
    QTRY_COMPARE(pillOn(answer), std::optional<bool>(true));
    // The learner's message is last (its answer never came): no pill anywhere.
    const ChatMessagePtr learner = message(301, ChatRoleEnum::user, QStringLiteral("A coffee, please"));
    chat->messages.edit() << learner;
    chat->messages.refresh();
    QTRY_COMPARE(pillOn(learner), std::optional<bool>(false));
    QTRY_COMPARE(pillOn(answer), std::optional<bool>(false));
}

// Puts a presenter in place of the dialog and decides itself when it closes, through the promise.
// The three calls are one that shows, one made while the first is open, and one after it has
// closed.
void TutorPageTest::disclaimerFetchedOnce()
{
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    QStringList shown;
    // Resolving the promise closes the first dialog. The third call gets a future from the same
    // promise, already resolved, so it ends without a further step.
    core::Promise<void> closing;
    spoken::setDisclaimerPresenter([&shown, &closing](const QString &text) {
        shown << text;
        return closing.future();
    });
    auto first = c->showWarningDialog();
    QTRY_COMPARE(shown.size(), 1);
    auto second = c->showWarningDialog(); // the dialog is still open
    // The second call has to end by itself while the first is still open, and it may show nothing.
    QVERIFY(waitForSettled(second));
    QCOMPARE(shown.size(), 1);
    closing.resolve();
    QVERIFY(waitForSettled(first));
    auto third = c->showWarningDialog();
    QVERIFY(waitForSettled(third));
    QCOMPARE(shown.size(), 2);
    // Two dialogs were shown for one request, so the text is kept after the first fetch.
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/getAiInfo")), 1);
    QCOMPARE(shown.last(), QStringLiteral("本内容由AI生成<br/>仅供参考<br/><br/>请注意甄别"));
    // The replaced presenter refers to variables of this function, and the screenshots look for
    // the real dialog, so the real one is put back.
    spoken::installDisclaimerDialog();
}

// Two quick taps on the bar's "免责声明" while its text is on its way: one request, one dialog.
void TutorPageTest::disclaimerActionTappedTwiceAsksOnce()
{
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    // The answer takes 300 ms, so both clicks fall while the text is still on its way and no
    // dialog is open yet.
    m_env->server->route(QStringLiteral("/scene/getAiInfo"),
                         FakeReply::envelope(Json("本内容由AI生成<br/>仅供参考<br/><br/>请注意甄别")).withDelay(300));
    QStringList shown;
    core::Promise<void> closing;
    spoken::setDisclaimerPresenter([&shown, &closing](const QString &text) {
        shown << text;
        return closing.future();
    });
    auto *action = view->window()->findChild<QPushButton *>(QStringLiteral("disclaimerAction"));
    QVERIFY(action);
    QTest::mouseClick(action, Qt::LeftButton);
    QTest::mouseClick(action, Qt::LeftButton);
    QTRY_COMPARE(shown.size(), 1);
    // Longer than the answer's delay, so a dialog from a second request would have shown by now.
    QTest::qWait(400);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/getAiInfo")), 1);
    // Ends the pending call before the promise and the list it refers to go out of scope.
    closing.resolve();
    spoken::installDisclaimerDialog();
}

// This button behaves differently from the page's own action: every tap sends a request and no
// text is kept, so the limit to one dialog applies after the answer and not before the request.
void TutorPageTest::disclaimerButtonOneDialog()
{
    m_window = std::make_unique<PageWindow>();
    // Counts the routes whose widget contains the dialog. The dialog is a route of its own, which
    // is why pop() closes it below.
    auto dialogs = [this]() {
        int count = 0;
        for (core::Route *route : m_window->navigator->routes())
            if (route->widget() && route->widget()->findChild<spoken::WaringDialog *>())
                ++count;
        return count;
    };
    auto *button = new spoken::AiDisclaimer(m_window->navigator->topRoute()->widget());
    // Two quick taps fetch twice; the second finds the dialog showing.
    auto a = button->onTap();
    auto b = button->onTap();
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/scene/getAiInfo")), 2);
    // The second tap settles while the dialog of the first is still open; the first settles once
    // that dialog has been popped.
    QVERIFY(waitForSettled(b));
    QCOMPARE(dialogs(), 1);
    QVERIFY(button->isShowing());
    m_window->navigator->pop();
    QVERIFY(waitForSettled(a));
    QVERIFY(!button->isShowing());
    // There is no cache: the next tap asks again.
    auto c = button->onTap();
    QTRY_COMPARE(m_env->server->count(QStringLiteral("/scene/getAiInfo")), 3);
    QTRY_COMPARE(dialogs(), 1);
    m_window->navigator->pop();
    QVERIFY(waitForSettled(c));
}

// With the learner logged out, the look-up ends in a login offer instead of a word dialog. The
// mark that a word dialog is showing must be off again after this way out too, and the second
// look-up checks that it holds a second time.
void TutorPageTest::lookUpGuardAlwaysReleased()
{
    core::PlatformDialog::setLoginProbe([]() { return false; });
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    auto first = c->showWordDialog(QStringLiteral("apple"));
    QVERIFY(waitForSettled(first));
    QVERIFY(!c->isWordDialogShowing);
    // Close the login offer that the look-up showed.
    while (m_window->navigator->depth() > 2)
        m_window->navigator->pop();
    auto second = c->showWordDialog(QStringLiteral("banana"));
    QVERIFY(waitForSettled(second));
    QVERIFY(!c->isWordDialogShowing);
}

// The answer holds a bold tag and an image tag whose address is on the local server. Taken as
// markup, the tags would vanish from the text or the picture might be asked for; both are checked.
void TutorPageTest::markupIsShownAsText()
{
    const QString picture = m_env->server->url(QStringLiteral("/pic.png")).toString();
    const QString answer = QStringLiteral("<b>x</b> <img src=\"%1\">").arg(picture);
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({answer}), "text/event-stream"));
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    c->chatController()->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY(tutortest::lastMessage(c->chatController())->text == answer);
    // There are as many ticks as the answer has characters, plus two to spare, so the bubble has
    // shown the whole text when it is read.
    m_env->tick(answer.size() + 2);
    const auto last = c->chatController()->messages().last();
    QTRY_VERIFY(view->chatUI()->widgetFor(last));
    auto *bubble = qobject_cast<spoken::TextMessageWidget *>(view->chatUI()->widgetFor(last));
    QVERIFY(bubble);
    QCOMPARE(bubble->textView()->text(), answer);
    // Gives a request for the picture time to reach the server before its absence is checked.
    QTest::qWait(100);
    QCOMPARE(m_env->server->count(QStringLiteral("/pic.png")), 0);
}

// The bubbles are built by hand, without a chat page around them, so what they do comes from the
// message and the given actions alone.
void TutorPageTest::bubbleActions()
{
    m_window = std::make_unique<PageWindow>();
    int translations = 0;
    const ChatMessagePtr m = message(1, ChatRoleEnum::assistant, QStringLiteral("Nice day"));
    spoken::TextMessageActions actions;
    // Stands in for the page's translation and fills the text at once. The counter tells a toggle
    // that fetches from one that merely hides.
    actions.onTranslate = [&translations, m]() {
        ++translations;
        m->translatedText = QStringLiteral("好天气");
    };
    auto *bubble = new spoken::TextMessageWidget(m, actions, m_window->navigator->topRoute()->widget());
    bubble->toggleTranslation();
    QCOMPARE(translations, 1);
    QVERIFY(m->isShowTranslation());
    bubble->toggleTranslation(); // hides, fetches nothing
    QCOMPARE(translations, 1);
    QVERIFY(!m->isShowTranslation());
    // No action for help was given, so there is no help button, while the read-aloud button is
    // there for a short answer of the teacher.
    QVERIFY(!bubble->aiHelpButton());
    QVERIFY(bubble->playButton());

    bubble->copyText();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Nice day"));
    QVERIFY(m_env->toasts.contains(spoken::kCopiedText));
    // The first copy has left the same toast text; without clearing it the check for the empty
    // message would pass on the old one.
    m_env->toasts.clear();
    auto *empty = new spoken::TextMessageWidget(message(2, ChatRoleEnum::assistant, QString()), {},
                                                m_window->navigator->topRoute()->widget());
    // Copying an empty message still counts as a copy: the clipboard is emptied and the toast
    // appears.
    empty->copyText();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QVERIFY(m_env->toasts.contains(spoken::kCopiedText));
    // A long message has no read-aloud icon; a system message neither.
    QVERIFY(!spoken::TextMessageWidget(message(3, ChatRoleEnum::assistant, QString(300, QLatin1Char('a'))), {}).playButton());
    QVERIFY(!spoken::TextMessageWidget(message(4, ChatRoleEnum::system, QStringLiteral("x")), {}).playButton());
}

// The stream is held for the whole test, so the one message that is sent stays pending and the
// later steps meet a busy chat.
void TutorPageTest::inputBar()
{
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("ok")})).held());
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    spoken::ChatUI *ui = view->chatUI();
    auto *chat = c->chatController();
    // The opening message has to be in before the counting starts, or its arrival could be
    // mistaken for a sent message.
    QTRY_COMPARE(chat->messageCount(), 1);
    // A fresh chat has no clear row.
    QVERIFY(!ui->clearHistoryRow()->isVisible());
    chat->isKeyboardInput = true;
    // A blank field sends nothing and is emptied.
    ui->input()->setPlainText(QStringLiteral("   "));
    ui->sendFromField();
    // Blank text is cleared although nothing was sent, while the text typed during sending below
    // is kept. The two cases must not be merged.
    QCOMPARE(ui->input()->toPlainText(), QString());
    QCOMPARE(chat->messageCount(), 1);
    ui->input()->setPlainText(QStringLiteral("What does it mean?"));
    QVERIFY(ui->hasText());
    ui->sendFromField();
    QCOMPARE(ui->input()->toPlainText(), QString());
    QVERIFY(chat->isSending());
    // Typed while the message is on its way: kept in the field, not sent.
    ui->input()->setPlainText(QStringLiteral("And another"));
    ui->sendFromField();
    QCOMPARE(ui->input()->toPlainText(), QStringLiteral("And another"));
    // The mode switch is locked while recording.
    chat->isVoiceRecording = true;
    // The click has to leave the keyboard mode as it is; the same click after recording has ended
    // switches it.
    ui->modeButton()->click();
    QVERIFY(chat->isKeyboardInput());
    chat->isVoiceRecording = false;
    ui->modeButton()->click();
    QVERIFY(!chat->isKeyboardInput());
    // While recording the blue button reads "点击结束" in white bold: no dark pixel in the text.
    chat->isVoiceRecording = true;
    QCOMPARE(ui->voiceText()->text(), QStringLiteral("点击结束"));
    // A style sheet takes effect on a widget's font when the widget is polished, so this has to
    // come before the font is read.
    ui->voiceText()->ensurePolished();
    QVERIFY(ui->voiceText()->font().weight() >= QFont::Bold);
    // The button is painted into an image, because the label's settings alone would not show what
    // colour the text really comes out in.
    const QImage button = ui->voiceButton()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Clipped to the image, so the loop below reads no pixel outside it; an empty result would
    // make the loop count nothing, hence the check.
    const QRect text = ui->voiceText()->geometry().intersected(QRect(QPoint(0, 0), button.size()));
    QVERIFY(!text.isEmpty());
    int dark = 0;
    int white = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor pixel = button.pixelColor(x, y);
            // Each comparison adds 0 or 1. Dark means a lightness below 100 of 255, and white
            // means all three channels above 230: (240, 240, 240) counts as white and (60, 60, 60)
            // as dark.
            dark += pixel.lightness() < 100;
            white += pixel.red() > 230 && pixel.green() > 230 && pixel.blue() > 230;
        }
    QCOMPARE(dark, 0);
    // A label that was not painted at all would have no dark pixels either, so some white ones are
    // required.
    QVERIFY(white > 10);
    chat->isVoiceRecording = false;
}

// A second "点击结束" while the recorder is still stopping is the same press: the spoken
// question goes out once.
void TutorPageTest::stopPressedTwiceAsksOnce()
{
    m_env->server->route(QStringLiteral("/chat/getAliNlsAsrToken"),
                         FakeReply::envelope(Json{{"appkey", "app-k"}, {"token", "nls-t"},
                                                  {"dashscopeUrl", m_env->server->url(QStringLiteral("/asr")).toString().toStdString()}}));
    // Holding the recognition answer keeps the first stop unfinished while the second press
    // arrives.
    m_env->server->route(QStringLiteral("/asr"), FakeReply::json(Json{{"result", "hello teacher"}}).held());
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("hi")})));
    AiChatPageArguments word;
    word.contentType = AiContentType::word;
    ChatDetailsView *view = open(word);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    spoken::ChatUI *ui = view->chatUI();
    auto *chat = view->controller()->chatController();
    QTRY_COMPARE(chat->messageCount(), 1);
    QVERIFY(!chat->isKeyboardInput());
    testsupport::tapCentre(ui->voiceButton());
    // Recording starts some time after the tap, and the path of the take is not there until then.
    QTRY_VERIFY(chat->isVoiceRecording() && chat->speechToText()->recordPath());
    // The test writes the take itself, so there is a file with content to send for recognition
    // when the recording stops.
    QFile take(*chat->speechToText()->recordPath());
    QVERIFY(take.open(QIODevice::WriteOnly));
    take.write("RIFF-take");
    take.close();
    QTRY_COMPARE(ui->voiceText()->text(), QStringLiteral("点击结束"));
    // Two presses straight after each other, with no wait for the first to take effect.
    testsupport::tapCentre(ui->voiceButton());
    testsupport::tapCentre(ui->voiceButton());
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    // The first request is already held at the server; the pause leaves room for a second one to
    // show up before the count.
    QTest::qWait(200);
    QCOMPARE(m_env->server->count(QStringLiteral("/asr")), 1);
    QVERIFY(m_env->server->release());
    QTRY_COMPARE(m_env->server->count(kStreamPath), 1);
    QTest::qWait(100);
    QCOMPARE(m_env->server->count(kStreamPath), 1);
    int asked = 0;
    // Adds one for each message with the recognised text, so a question that was put into the chat
    // twice would give 2.
    for (const auto &message : chat->messages())
        asked += message->text == QStringLiteral("hello teacher");
    QCOMPARE(asked, 1);
}

// The quick questions under a sentence chat lie on a row with no scroll bar: the wheel and a
// drag move it, and it fades where it cuts a question.
void TutorPageTest::quickQuestionsScrollByWheelAndDrag()
{
    core::ScrollBarStyle::install();
    // Six questions are needed here, as the usual three might fit into the width of the window.
    Json tags = Json::array();
    for (const char *name : {"语法分析", "句式拓展", "出一道选择题", "换一种说法", "中文意思", "出一道填空题"})
        tags.push_back(Json{{"type", "1"}, {"name", name}});
    m_env->server->route(QStringLiteral("/chat/aiSentenceStartContent"),
                         FakeReply::envelope(Json{{"startContent", "这个句子很有意思"}, {"systemInfo", "sentence rules"}, {"tagList", tags}}));
    // Made before open(), which keeps an existing window and would otherwise make a landscape one.
    m_window = std::make_unique<PageWindow>(false);
    AiChatPageArguments sentence;
    sentence.contentType = AiContentType::sentence;
    ChatDetailsView *view = open(sentence);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    QScrollArea *row = nullptr;
    // The lambda is called inside the macro, so the whole search is repeated until the row exists
    // and is visible. The row is known by having both scroll bars switched off.
    QTRY_VERIFY([&]() {
        for (auto *area : view->chatUI()->findChildren<QScrollArea *>())
            if (area->isVisible() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                row = area;
        return row != nullptr;
    }());
    QScrollBar *bar = row->horizontalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0); // the last question is cut at the window's edge
    // At the start of the row nothing is hidden on the left, so just the right edge fades.
    QCOMPARE(core::SidewaysStrip::fadedEdges(row), Qt::Edges(Qt::RightEdge));

    // An up-and-down wheel turn over the row (which reaches its viewport) moves it on.
    QWidget *chip = nullptr;
    for (auto *box : row->widget()->findChildren<QWidget *>(QStringLiteral("quickChip")))
        if (!chip && box->isVisible())
            chip = box;
    QVERIFY(chip);
    const QPointF at = chip->mapTo(row->viewport(), QPointF(chip->rect().center()));
    // One notch downwards with no sideways part, sent straight to the viewport; it is handled
    // before sendEvent returns, so the bar can be read on the next line.
    QWheelEvent down(at, row->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(row->viewport(), &down);
    QVERIFY(bar->value() > 0);
    // Once moved, the row hides something on its left. The right edge still fades unless that one
    // notch already reached the end.
    QCOMPARE(core::SidewaysStrip::fadedEdges(row), bar->value() < bar->maximum() ? Qt::LeftEdge | Qt::RightEdge : Qt::Edges(Qt::LeftEdge));

    // A drag to the right brings it back to its start, and sends no question. The learner's own
    // messages are counted: the teacher's opening may still be arriving.
    const auto asked = [view]() {
        // The list is taken once, so both iterators belong to the same list.
        const auto list = view->controller()->chatController()->messages();
        return std::count_if(list.begin(), list.end(), [](const ChatMessagePtr &m) { return m->role == ChatRoleEnum::user; });
    };
    const auto messages = asked();
    QWidget *viewport = row->viewport();
    const QPoint start = chip->mapTo(viewport, chip->rect().center());
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    // Ten steps of 40 pixels, 400 in all, to undo what a single notch has moved. The points are
    // fixed in the viewport and mapped to the chip at each step, because the chip slides along
    // with the row.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(chip, chip->mapFrom(viewport, start + QPoint(step * 40, 0)));
    QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->mapFrom(viewport, start + QPoint(400, 0)));
    QCOMPARE(bar->value(), 0);
    QTest::qWait(50);
    QCOMPARE(asked(), messages);
    // A plain tap still asks.
    testsupport::tapCentre(chip);
    // The same chip that has just been dragged must still take a tap, so the drag may leave
    // nothing behind that swallows clicks.
    QTRY_VERIFY(asked() > messages);
}

// A quick question tapped sends it; until the answer is in, every chip reads grey and takes
// no tap, then black again.
void TutorPageTest::quickQuestionsGreyWhilePending()
{
    // The answer stays held until the grey state has been checked.
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("ok")})).held());
    AiChatPageArguments analysis;
    analysis.contentType = AiContentType::analysis;
    analysis.text = QStringLiteral("The boy reads books every day.");
    analysis.sentenceId = 77;
    ChatDetailsView *view = open(analysis);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *chat = view->controller()->chatController();
    // These pointers are used before, during and after sending, so the test relies on the chips
    // staying the same widgets and just changing their colour.
    const QList<QWidget *> chips = view->chatUI()->chips();
    QCOMPARE(chips.size(), 2);
    // The colour is taken from the painted label, so a style that is set but has no effect would
    // be noticed.
    const auto chipText = [](QWidget *chip) { return chip->findChild<QLabel *>(QStringLiteral("chipText")); };
    for (QWidget *chip : chips)
        QCOMPARE(testsupport::paintedTextColour(chipText(chip)), QColor(Qt::black));
    const int before = chat->messageCount();
    QTest::mouseClick(chips.first(), Qt::LeftButton, {}, chips.first()->rect().center());
    QTRY_VERIFY(chat->isSending());
    for (QWidget *chip : chips)
        QCOMPARE(testsupport::paintedTextColour(chipText(chip)), QColor(0x99, 0x99, 0x99));
    // A tap while pending sends nothing.
    const int pending = chat->messageCount();
    // A sent question may add more than one message, so the test asks for an increase and not for
    // an exact number.
    QVERIFY(pending > before);
    // Another chip than the first is tapped: the whole row is blocked while an answer is pending,
    // not just the question that was asked.
    QTest::mouseClick(chips.last(), Qt::LeftButton, {}, chips.last()->rect().center());
    QCOMPARE(chat->messageCount(), pending);
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    QVERIFY(m_env->server->release());
    QTRY_VERIFY(!chat->isSending());
    for (QWidget *chip : chips)
        QCOMPARE(testsupport::paintedTextColour(chipText(chip)), QColor(Qt::black));
    for (QWidget *chip : chips) {
        const QStringList faults = testsupport::colourProblems(chip);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// The kind travels as an int and is turned back into the enum in the test. The sentence question
// is the first tag from routeContent, while the free dialogue's question comes from the page
// itself and is in no routed answer.
void TutorPageTest::quickQuestionTappedAgainWhileUnansweredSendsOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("question");
    QTest::newRow("free dialogue's example question") << int(AiContentType::translate) << QStringLiteral("像朋友一样和我说英语");
    QTest::newRow("sentence chat's quick question") << int(AiContentType::sentence) << QStringLiteral("语法分析");
}

// A streamed answer's request is settled as soon as its stream opens, well before the answer's
// first piece: a quick question tapped again in between (a double click, an impatient pupil)
// is still the same question, asked once. Once the answer has begun, a tap asks again.
void TutorPageTest::quickQuestionTappedAgainWhileUnansweredSendsOnce()
{
    QFETCH(int, type);
    QFETCH(QString, question);
    m_env->server->route(QStringLiteral("/scene/textTranslate"),
                         FakeReply::envelope(Json{{"message", "Talk with me like a friend"}}));
    // Held, so the time between the first tap and the first piece of the answer lasts as long as
    // the test needs.
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("Sure!")}), "text/event-stream").held());
    AiChatPageArguments arguments;
    arguments.contentType = AiContentType(type);
    arguments.text = QStringLiteral("The boy reads books every day.");
    ChatDetailsView *view = open(arguments);
    QVERIFY(view);
    QTRY_COMPARE(view->controller()->loadState(), core::LoadState::success);
    auto *chat = view->controller()->chatController();
    // The control as it is now: the list makes its rows again as messages come.
    const auto control = [view, question]() -> QWidget * {
        // The same search serves both data rows by accepting either object name, and it then
        // matches the label's text. It has to run before every tap, as a widget found earlier may
        // be gone once the rows are made again.
        for (QWidget *box : view->findChildren<QWidget *>()) {
            if (box->objectName() != QLatin1String("introTip") && box->objectName() != QLatin1String("quickChip"))
                continue;
            for (QLabel *label : box->findChildren<QLabel *>())
                if (label->text() == question && box->isVisible())
                    return box;
        }
        return nullptr;
    };
    // Counts the learner's messages alone, so the opening and the answers do not disturb the
    // number.
    const auto asked = [chat]() {
        int count = 0;
        for (const auto &message : chat->messages())
            count += message->role == ChatRoleEnum::user;
        return count;
    };
    // Reports whether there was a control to tap. A missing one therefore fails the test instead
    // of passing as a tap that sent nothing.
    const auto tap = [&control]() {
        QWidget *box = control();
        if (box)
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        return box != nullptr;
    };
    QTRY_VERIFY(control());
    QVERIFY(tap());
    // The stream is open and held: nothing of the answer has come.
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    QCOMPARE(asked(), 1);
    QTRY_VERIFY(control());
    // Two more taps while the stream is open but empty: the learner's messages and the requests
    // must both stay at one, and the chat must still count as sending.
    QVERIFY(tap());
    QVERIFY(tap());
    QCOMPARE(asked(), 1);
    QVERIFY(chat->isSending());
    QCOMPARE(m_env->server->count(kStreamPath), 1);

    QVERIFY(m_env->server->release());
    QTRY_VERIFY(!chat->isSending());
    QTRY_VERIFY(control());
    QVERIFY(tap());
    // After the first answer has ended the same question is allowed again, so both counts go from
    // 1 to 2.
    QTRY_COMPARE(m_env->server->count(kStreamPath), 2);
    QCOMPARE(asked(), 2);
}

// Checks how a sentence is cut into coloured pieces, first as plain data and then in the bubble
// built from it.
void TutorPageTest::analysisRuns()
{
    QStringList runs;
    QStringList colours;
    for (const auto &run : spoken::analysisRuns(analysisDetail())) {
        runs << run.text;
        // A fully transparent background is written as "-", which stands for no colour in the
        // expected list.
        colours << (run.background.alpha() == 0 ? QStringLiteral("-") : run.background.name(QColor::HexArgb));
    }
    // Each space closes a run and stays at its end: "The boy" gives "The " and "boy". With two
    // spaces, "reads  books" gives "reads ", " " and "books". A separator stands between segments,
    // so three segments make 2 + 3 + 2 runs and two separators, nine in all.
    QCOMPARE(runs, (QStringList{"The ", "boy", " / ", "reads ", " ", "books", " / ", "every ", "day"}));
    // The first segment alone is coloured: the entry for V holds a colour that cannot be read, tag
    // X has no entry, and separators have none.
    QCOMPARE(colours, (QStringList{"#ffffe0b2", "#ffffe0b2", "-", "-", "-", "-", "-", "-", "-"}));
    // In the form with eight digits the first two are the opacity, here 0x80. Text that is no
    // colour, or no text at all, gives a transparent colour and not an error.
    QCOMPARE(spoken::analysisColor(QStringLiteral("#8040C0FF")).alpha(), 0x80);
    QCOMPARE(spoken::analysisColor(QStringLiteral("12345")).alpha(), 0);
    QCOMPARE(spoken::analysisColor(std::nullopt).alpha(), 0);

    auto single = analysisDetail();
    single.grammarData->segmentSplit->resize(1);
    // The one segment left is "The boy", which gives its two words and nothing between or after
    // them.
    QCOMPARE(spoken::analysisRuns(single).size(), 2); // no separator
    auto none = analysisDetail();
    none.grammarData->segmentSplit.reset();
    QVERIFY(spoken::analysisRuns(none).isEmpty());

    // Without segments the bubble shows the words of the message and no legend.
    m_window = std::make_unique<PageWindow>();
    // The detail without segments still has its colour list, yet the legend is left out, as there
    // is nothing for it to explain.
    spoken::ChatAnalysisWidget plain(message(1, ChatRoleEnum::assistant, QStringLiteral("The boy reads.")), none,
                                     QStringLiteral("男孩在读。"), {}, {});
    QVERIFY(!plain.legend());
    spoken::ChatAnalysisWidget full(message(1, ChatRoleEnum::assistant, QStringLiteral("The boy reads.")), analysisDetail(),
                                    std::nullopt, {}, {});
    QVERIFY(full.legend());
    // One title and three colour entries. The entry with the unreadable colour and the one for the
    // unused tag O are listed too.
    QCOMPARE(full.legend()->findChildren<QLabel *>().size(), 4); // the title and every colour item
}

// The size is 16 in the wide layout and 14 in the narrow one, in design units, and is then scaled.
// Each pass makes its own window, which sets the scale before the bubble is built; the bubble is
// declared later and so goes first.
void TutorPageTest::analysisSizes()
{
    QCOMPARE(spoken::analysisFontSize(true), 16.0);
    QCOMPARE(spoken::analysisFontSize(false), 14.0);
    for (bool wide : {true, false}) {
        PageWindow window(wide);
        spoken::ChatAnalysisWidget bubble(message(1, ChatRoleEnum::assistant, QStringLiteral("x")), analysisDetail(), std::nullopt, {}, {});
        QCOMPARE(bubble.runLabels().first()->font().pixelSize(), int(core::SizeExtension::fs(wide ? 16 : 14)));
    }
}

// A line break tag turns into a line feed and two in a row give an empty line, while other tags
// stay in the text. The label is set to plain text, so "<b>" is shown as it is written.
void TutorPageTest::disclaimerText()
{
    QCOMPARE(spoken::WaringDialog::displayText(QStringLiteral("a<br/>b")), QStringLiteral("a\nb"));
    QCOMPARE(spoken::WaringDialog::displayText(QStringLiteral("a<br/><br/>b")), QStringLiteral("a\n\nb"));
    QCOMPARE(spoken::WaringDialog::displayText(QStringLiteral("<b>bold</b>")), QStringLiteral("<b>bold</b>"));
    m_window = std::make_unique<PageWindow>();
    spoken::WaringDialog empty{QString()};
    // With no text the box keeps a height of 50 scaled units and does not shrink to nothing.
    QCOMPARE(empty.textBox()->height(), int(core::SizeExtension::w(50)));
    // Six characters repeated 400 times make 2400, far more than fits, so the box has to stop at
    // its greatest height.
    spoken::WaringDialog longText(QStringLiteral("很长的声明。").repeated(400));
    QCOMPARE(empty.textLabel()->textFormat(), Qt::PlainText);
    QVERIFY(longText.textBox()->height() <= int(core::SizeExtension::dw(350, 300)));
}

// Two layouts times six states give twelve rows. The name of the picture includes both, as in
// "tutor_chat_free_landscape", and the test finds out the state by looking for its word in that
// name.
void TutorPageTest::screenshots_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("landscape");
    for (const QString &layout : {QStringLiteral("landscape"), QStringLiteral("portrait")}) {
        const bool wide = layout == QLatin1String("landscape");
        for (const char *name : {"free", "scene_speaking", "sentence_keyboard", "recording", "analysis", "disclaimer"})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(name), layout)))
                << QStringLiteral("tutor_chat_%1_%2").arg(QLatin1String(name), layout) << wide;
    }
}

// Sets the page to the state named by the data row, mostly by writing to the controllers directly,
// and then takes and checks a picture. The keyboard and recording states share the sentence chat
// of the last branch.
void TutorPageTest::screenshots()
{
    QFETCH(QString, name);
    QFETCH(bool, landscape);
    m_window = std::make_unique<PageWindow>(landscape);
    AiChatPageArguments arguments;
    if (name.contains(QLatin1String("free")) || name.contains(QLatin1String("disclaimer"))) {
        arguments.contentType = AiContentType::translate;
        model::ai_scene_spoken::AiSceneSpoken home;
        home.openSentence = QStringLiteral("Hi, I'm your English teacher. What would you like to talk about today?");
        arguments.aiSceneSpoken = home;
    } else if (name.contains(QLatin1String("scene"))) {
        arguments.contentType = AiContentType::otherScene;
        model::ai_scene_spoken::SceneList scene;
        scene.sceneId = QStringLiteral("12");
        // A very long scene name, to see how the title and the introduction cope with it.
        scene.sceneName = QStringLiteral("在咖啡馆里用英语点一杯热拿铁并询问今天有哪些新鲜出炉的甜点和优惠活动");
        scene.prologue = QStringLiteral("Welcome to our cafe! What would you like to drink?");
        scene.icon = QString::fromStdString(
            m_env->servePicture(QStringLiteral("/pictures/cafe.png"), {200, 200}, QColor(0xF8, 0xC8, 0x8A), QColor(0xB0, 0x6A, 0x3A)));
        arguments.sceneList = scene;
    } else if (name.contains(QLatin1String("analysis"))) {
        arguments.contentType = AiContentType::analysis;
        arguments.text = QStringLiteral("The boy reads books every day.");
        arguments.translation = QStringLiteral("这个男孩每天读书。");
        arguments.sentenceId = 5;
    } else {
        arguments.contentType = AiContentType::sentence;
        arguments.text = QStringLiteral("I have been learning English for three years.");
    }
    ChatDetailsView *view = open(arguments);
    ChatDetailsController *c = view->controller();
    QTRY_COMPARE(c->loadState(), core::LoadState::success);
    ChatMessagePtr answer;
    auto *chat = c->chatController();
    if (arguments.contentType == AiContentType::translate) {
        // Ends the welcome state, so the picture shows the conversation that is put in below.
        c->isWelcomePlaying = false;
        // Kept in a variable, as its translation is switched on later, when it is already in the
        // chat.
        answer = message(900, ChatRoleEnum::assistant, QStringLiteral("Sure! Let's talk about your favourite food. What do you like to eat?"));
        answer->translatedText = QStringLiteral("当然！我们来聊聊你最喜欢的食物。你喜欢吃什么？");
        chat->messages.edit() << message(899, ChatRoleEnum::user, QStringLiteral("Can we talk about food and the internationalization of recipes?"))
                              << answer;
        chat->messages.refresh();
        chat->isShowClearHistory = true;
        // Gives the new rows time to be built, so switching on the translation acts on a bubble
        // that is already there.
        QTest::qWait(50);
        answer->isShowTranslation = true;
        chat->addHintMessage(QStringLiteral("I like noodles and dumplings very much."));
    } else if (arguments.contentType == AiContentType::otherScene) {
        // Sets the mark directly; no sound is started for this picture.
        c->isPlaying = true;
        chat->messages.edit() << message(899, ChatRoleEnum::user, QStringLiteral("A latte, please. 我还想要一块蓝莓芝士蛋糕，请问今天有新鲜出炉的吗？"))
                              << message(900, ChatRoleEnum::assistant, QStringLiteral("Great choice! Hot or iced?"));
        chat->messages.refresh();
    } else if (name.contains(QLatin1String("keyboard"))) {
        chat->isKeyboardInput = true;
        chat->textController.setText(QStringLiteral("这个句子的语法是什么？"));
    } else if (name.contains(QLatin1String("recording"))) {
        chat->isVoiceRecording = true;
    }
    // Just this kind of chat was given a served picture, so waiting for one in the others would
    // run into the time limit.
    if (arguments.contentType == AiContentType::otherScene) {
        QTRY_VERIFY(m_env->server->count(QStringLiteral("/pictures/cafe.png")) > 0);
        QVERIFY(testsupport::waitForPictures(&m_window->window));
    }
    QTest::qWait(120);
    if (name.contains(QLatin1String("disclaimer"))) {
        // The result is kept but not waited for: it would settle when the dialog closes, and the
        // dialog has to stay open for the picture.
        auto shown = c->showWarningDialog();
        QTRY_VERIFY(m_window->navigator->topRoute()->widget()->findChild<spoken::WaringDialog *>());
        // Leaves the dialog time to come to rest before the picture is taken.
        QTest::qWait(300);
        // The barrier lies over the page on purpose.
        m_window->navigator->topRoute()->widget()->setProperty("layoutOverlay", true);
    }
    // An empty result means that no picture was accepted, so it fails the test.
    QVERIFY(!testsupport::snapshotAndCheck(&m_window->window, name).isEmpty());
}

// As the test class is declared in this source file, its generated .moc file is included after it.
QTEST_MAIN(TutorPageTest)
#include "tst_tutor_page.moc"
