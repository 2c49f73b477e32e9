/*
 * Runs the tutor chat end to end against a fake HTTP server: the AI client routines, the cached
 * stream credential, streamed answers, history saving, translation and voice input. A test first
 * routes the replies it wants on the environment's server, then drives a ChatController or
 * net::AiApi, waits for the future or polls with QTRY, and finally compares requests, messages and
 * toasts. Answers are revealed by ticks the test fires itself, so received text and shown text are
 * checked separately. Routes must be in place before the action that needs them, and the chat must
 * be destroyed before the environment it runs in.
 */
#include "TutorTestSupport.h"

#include "common/local/PreferenceStore.h"
#include "common/repository/api/ApiSupport.h"
#include "common/http/AppHttpClient.h"
#include "page/spoken_ai/chat/ChatController.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace tutortest;
using spoken::AiChatPageArguments;
using spoken::AiContentType;
using spoken::ChatController;
using spoken::ChatMessageModel;
using spoken::ChatMessagePtr;
using spoken::ChatMessageSaveManager;
using spoken::ChatRoleEnum;
using spoken::MessageType;
using testsupport::waitForSettled;

namespace {

// The scene id is used for otherScene alone; for the other types it is dropped and sceneList stays
// unset.
AiChatPageArguments argumentsFor(AiContentType type, const QString &sceneId = {})
{
    AiChatPageArguments arguments;
    arguments.contentType = type;
    if (type == AiContentType::otherScene) {
        model::ai_scene_spoken::SceneList scene;
        scene.sceneId = sceneId;
        arguments.sceneList = scene;
    }
    return arguments;
}

ChatMessagePtr message(qint64 id, ChatRoleEnum role, const QString &text, MessageType type = MessageType::text)
{
    return std::make_shared<ChatMessageModel>(id, role, text, type);
}

// A key that was never written and a key holding an empty text both come back as an empty string,
// so tests check for "nothing stored" with isEmpty().
QString storedText(const QString &key)
{
    auto value = core::PreferenceStore::instance().value(key);
    waitForSettled(value);
    return value.result() ? value.result()->toString() : QString();
}

// Joins type and text into one word per message, for example "intro:Cafe", so that one list
// comparison covers order, type and content together.
QStringList texts(const QList<ChatMessagePtr> &messages)
{
    QStringList list;
    for (const auto &m : messages)
        list << spoken::messageTypeName(m->type) + QLatin1Char(':') + m->text;
    return list;
}

// What a cut stream left behind, for a failure to say: the toasts shown, the chat's messages
// with their reveal state, and the replies of its stream still in flight.
QString streamState(const Environment &env, const ChatController *chat)
{
    QStringList parts{QStringLiteral("toasts: [%1]").arg(env.toasts.join(QStringLiteral(" | ")))};
    for (const auto &m : chat->messages())
        parts << QStringLiteral("%1:'%2' shown '%3'%4%5")
                     .arg(spoken::messageTypeName(m->type), m->text, m->displayText(),
                          m->isStreaming ? QStringLiteral(" streaming") : QString(),
                          m->isIncomplete() ? QStringLiteral(" incomplete") : QString());
    parts << QStringLiteral("sending: %1").arg(chat->isSending());
    // findChildren searches the whole object tree below the chat, so replies owned by a network
    // client nested inside it are listed too.
    for (const QNetworkReply *reply : chat->findChildren<QNetworkReply *>())
        parts << QStringLiteral("reply %1 finished %2 error %3").arg(reply->url().path()).arg(reply->isFinished()).arg(reply->error());
    return parts.join(QStringLiteral("; "));
}

} // namespace

// One instance serves all tests, so whatever a test needs lives in m_env and m_chat and is rebuilt
// around it.
class TutorChatTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls these two around every test function and, for a test with a table, around every
    // row, so no row sees the messages, routes or toasts of the one before.
    void init();
    void cleanup();

    // A slot ending in _data fills a table, and QTest then runs the slot of the same name once per
    // row; the column names must match the QFETCH names there.
    void routines_data();
    void routines();
    void credentialReuse_data();
    void credentialReuse();
    void credentialNeverInPreferences();

    void slowStreamRevealsOnePerTick();
    void cutMidAnswerKeepsPieces();
    void brokenAnswerIsMarkedIncomplete_data();
    void brokenAnswerIsMarkedIncomplete();
    void noAnswerRemovesTheWait_data();
    void noAnswerRemovesTheWait();
    void stalledStreamTimesOut();
    void streamRequestHeadersAndBody();
    void credentialFailureEndsSending_data();
    void credentialFailureEndsSending();

    void blankAndPendingInput();
    void chineseOnlyInputIsTranslated_data();
    void chineseOnlyInputIsTranslated();
    void contextKeepsSystemAndNewestHistory();
    void hintParamsSwapRoles();
    void historyKeys_data();
    void historyKeys();
    void historySavesNewest31();
    void historyOfSceneWithoutIdIsNotKept();
    void failedOpenKeepsSavedHistory();
    void reopenShowsIntroOpeningThenHistory();
    void clearingKeepsIntroAndOpening();
    void overlappingAnswersFeedTheirOwn();
    void failedTranslationClosesTheRow();
    void messageIdsAreUnique();

    void voiceWithoutMicrophone();
    void voiceBeforeInitAndTwice();
    void voiceWithoutLearner();
    void voiceRecognitionRequest();
    void voiceWithoutResult();

private:
    ChatController *startChat(AiContentType type = AiContentType::translate);
    ChatMessagePtr answerOf(ChatController *chat) const;

    // Declared before m_chat so that, even without cleanup(), members destroyed in reverse order
    // take the chat down first.
    std::unique_ptr<Environment> m_env;
    std::unique_ptr<ChatController> m_chat;
};

// If the server could not listen, the check fails here and QTest does not run the test body, which
// could only time out.
void TutorChatTest::init()
{
    m_env = std::make_unique<Environment>();
    QVERIFY(m_env->listening);
}

// The chat goes first because its requests and timers still use the environment. The events posted
// by both teardowns are then delivered here and not in the middle of the next test.
void TutorChatTest::cleanup()
{
    m_chat.reset();
    m_env.reset();
    QCoreApplication::processEvents();
}

// Opens a chat as far as a page would and leaves two messages: the intro at index 0 and the
// opening line at index 1. Tests rely on this: the learner's first message is at index 2, and a
// count of 2 means nothing was added. The pointer belongs to m_chat and dies with it, or with the
// next call.
ChatController *TutorChatTest::startChat(AiContentType type)
{
    m_chat = std::make_unique<ChatController>();
    m_chat->init(argumentsFor(type));
    // Loading saved history is asynchronous, so it has to settle before the intro is added. The
    // intro still ends up in front of the opening line, although it is added later.
    auto started = m_chat->initStartMessage(message(1, ChatRoleEnum::assistant, QStringLiteral("Hi there"), MessageType::system));
    waitForSettled(started);
    m_chat->addIntroMessage(message(2, ChatRoleEnum::system, QStringLiteral("intro"), MessageType::intro));
    // The second text becomes the system entry of each stream request, as
    // streamRequestHeadersAndBody() checks with "be kind".
    m_chat->buildHuoshanReasoningBot(QStringLiteral("open"), QStringLiteral("be kind"));
    return m_chat.get();
}

// Finds the earliest answer. The opening line is also from the assistant but has type system, and
// the placeholder has type waiting, so neither matches. Null therefore means that no piece of an
// answer has arrived yet; with two answers the first one is returned.
ChatMessagePtr TutorChatTest::answerOf(ChatController *chat) const
{
    for (const auto &m : chat->messages()) {
        if (m->role == ChatRoleEnum::assistant && m->type == MessageType::text)
            return m;
    }
    return nullptr;
}

// ---- API server routines ----

void TutorChatTest::routines_data()
{
    // Each row holds the call itself as a function, so routines with different parameters can
    // share one test body.
    QTest::addColumn<std::function<core::Future<QString>(net::AiApi &)>>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("signedRequest");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("result");

    using F = std::function<core::Future<QString>(net::AiApi &)>;
    // Turns a future of any bean type into a future of its JSON text, which lets one QString
    // column hold the expected result of every routine. The comparison is on exact text, so absent
    // fields must show up as null, absent lists as [], and the field order counts.
    auto bean = [](auto future) {
        return future.then(QCoreApplication::instance(), [](const auto &b) { return QString::fromStdString(b.toJson().dump()); });
    };
    QTest::newRow("translate") << F([bean](net::AiApi &a) { return bean(a.aiTranslateToEnglish(QStringLiteral("你好"))); })
                               << "POST" << "/scene/textTranslate" << "" << R"({"text":"你好"})" << false
                               << R"({"message":"Hello"})" << R"({"needCheckGrammar":null,"message":"Hello","messageList":[]})";
    QTest::newRow("word start") << F([bean](net::AiApi &a) { return bean(a.aiWordsStartContent(QStringLiteral("apple"))); })
                                << "POST" << "/chat/aiWordsStartContent" << "" << R"({"text":"apple"})" << false
                                << R"({"startContent":"Let's learn"})"
                                << R"({"chatBotId":null,"startContent":"Let's learn","systemInfo":null})";
    QTest::newRow("sentence start") << F([bean](net::AiApi &a) { return bean(a.aiSentenceStartContent(QStringLiteral("I go."))); })
                                    << "POST" << "/chat/aiSentenceStartContent" << "" << R"({"text":"I go."})" << false
                                    << R"({"tagList":[{"type":"1","name":"例句"}]})"
                                    << R"({"chatBotId":null,"startContent":null,"systemInfo":null,"tagList":[{"type":"1","name":"例句"}]})";
    QTest::newRow("free system detail") << F([bean](net::AiApi &a) { return bean(a.aiFreeSystemDetail(0)); }) << "GET"
                                        << "/scene/aiFreeSystemDetail" << "sceneId=0" << "" << true << R"({"systemInfo":"sys"})"
                                        << R"({"autoId":null,"icon":null,"name":null,"prologue":null,"prologueList":[],"aliAppId":null,"systemInfo":"sys","intelSystemInfo":null})";
    QTest::newRow("scene detail") << F([bean](net::AiApi &a) { return bean(a.sceneDetail(5)); }) << "GET" << "/scene/sceneDetail"
                                  << "sceneId=5" << "" << true << R"({"autoId":"5"})"
                                  << R"({"autoId":"5","icon":null,"name":null,"prologue":null,"prologueList":[],"aliAppId":null,"systemInfo":null,"intelSystemInfo":null})";
    QTest::newRow("home data") << F([bean](net::AiApi &a) { return bean(a.aiSceneSpoken()); }) << "GET" << "/scene/aiSceneSpoken"
                               << "" << "" << false << R"({"openSentence":"Hi"})"
                               << R"({"haveData":null,"intelSystemInfo":null,"systemInfo":null,"spokenTitle":null,"spokenDesc":null,"spokenDescMessage":null,"spokenDescMessagePad":null,"spokenDeepTitle":null,"openSentence":"Hi","openSentenceList":[],"sceneId":null})";
    QTest::newRow("scene books") << F([bean](net::AiApi &a) { return bean(a.aiSceneIndexListV2()); }) << "GET"
                                 << "/scene/sceneIndexListV2" << "" << "" << false << R"({})" << R"({})";
    QTest::newRow("book sentences") << F([bean](net::AiApi &a) { return bean(a.sceneBookSentenceList(3)); }) << "GET"
                                    << "/scene/sceneBookSentenceList" << "bookId=3" << "" << true << R"({"bookTopImage":"t"})"
                                    << R"({"bookTopImage":"t"})";
    QTest::newRow("book words") << F([bean](net::AiApi &a) { return bean(a.sceneBookWordList(3)); }) << "POST"
                                << "/sceneBook/loadSceneBookWordList" << "" << R"({"bookId":3})" << true << R"({})" << R"({})";
    // This routine does not return the bean but picks the address out of it, so the row skips the
    // JSON conversion and expects the plain string.
    QTest::newRow("book pdf") << F([](net::AiApi &a) { return a.createSceneBookPdfUrlNew(3); }) << "POST"
                              << "/scene/createSceneBookPdfUrlNew" << "" << R"({"bookId":3})" << true
                              << R"({"pdfUrl":"book.pdf"})" << "book.pdf";
    // Here the data of the envelope is a bare JSON string and not an object, and its markup must
    // come through unchanged.
    QTest::newRow("disclaimer") << F([](net::AiApi &a) { return a.aiSceneInfo(); }) << "GET" << "/scene/getAiInfo" << "" << ""
                                << false << R"("注意<br/>事项")" << "注意<br/>事项";
    QTest::newRow("text-generation credential") << F([bean](net::AiApi &a) { return bean(a.aiAliTempAiToken()); }) << "GET"
                                                << "/chat/getTempAIToken" << "" << "" << true << R"({"token":"t"})"
                                                << R"({"requestUrl":null,"modelType":null,"token":"t","expires_at":null})";
    // The id holds a space and an ampersand on purpose. Put into the address unescaped, the
    // ampersand would end the parameter and the server would read "app 1"; only proper escaping
    // brings back "app 1&x".
    QTest::newRow("application credential")
        << F([bean](net::AiApi &a) { return bean(a.aiAliTempAiBotSentenceDialogueToken(QStringLiteral("app 1&x"))); }) << "GET"
        << "/chat/getTempAIBotTokenByAppId" << "appId=app 1&x" << "" << true << R"({"token":"t"})"
        << R"({"requestUrl":null,"modelType":null,"token":"t","expires_at":null})";
    QTest::newRow("recognition credential") << F([bean](net::AiApi &a) { return bean(a.aiGetAliNlsAsrToken()); }) << "POST"
                                            << "/chat/getAliNlsAsrToken" << "" << "" << true << R"({"appkey":"k"})"
                                            << R"({"appkey":"k","token":null,"dashscopeUrl":null,"asrHost":null})";
}

// Routes the row's data as the reply, makes the call, then checks both directions: the parsed
// result first, and after it what the server recorded of the request.
void TutorChatTest::routines()
{
    QFETCH(std::function<core::Future<QString>(net::AiApi &)>, call);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(QString, body);
    QFETCH(bool, signedRequest);
    QFETCH(QString, data);
    QFETCH(QString, result);
    m_env->server->route(path, FakeReply::envelope(Json::parse(data.toStdString())));
    net::AiApi api;
    auto answer = call(api);
    QVERIFY(waitForSettled(answer));
    // The failure is read only if there is one, since the macro may evaluate its message even when
    // the check passes.
    QVERIFY2(!answer.isFailed(), qPrintable(answer.isFailed() ? answer.failure()->message : QString()));
    QCOMPARE(*answer.result(), result);
    const auto request = m_env->server->last(path);
    QCOMPARE(QString::fromLatin1(request.method), method);
    // An empty query column means the query is not checked. Otherwise the text is split at its
    // first equals sign: "appId=app 1&x" gives the key "appId" and the value "app 1&x", compared
    // after the server has decoded it.
    if (!query.isEmpty()) {
        const QString key = query.section(QLatin1Char('='), 0, 0);
        QCOMPARE(request.queryValue(key), query.section(QLatin1Char('='), 1));
    }
    // An empty body column likewise skips the check. JSON is compared after parsing and dumping
    // again, so spacing in the request does not matter.
    if (!body.isEmpty())
        QCOMPARE(QString::fromStdString(request.json().dump()), body);
    // Checked both ways: a routine that should be signed must carry the header, and one that
    // should not must leave it out.
    QCOMPARE(request.hasHeader("sign"), signedRequest);
}

// Decides when a stored credential may be used again. The rows fix two points of the rule, not the
// exact limit: 30 seconds left is too little, an hour is enough. An expiry that is zero, absent or
// unreadable counts as expired.
void TutorChatTest::credentialReuse_data()
{
    QTest::addColumn<QString>("cached");
    QTest::addColumn<bool>("failingServerClock");
    QTest::addColumn<bool>("fetches");
    // Taken once while the table is built. The rows run a little later, and the margins are wide
    // enough that this delay does not change an outcome.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    auto cached = [](qint64 expiry) {
        return QStringLiteral(R"({"dashscopeUrl":"u","endModel":"m","token":"old","expires_at":%1})").arg(expiry);
    };
    QTest::newRow("an hour left is reused") << cached(now + 3600) << false << false;
    QTest::newRow("nearly expired is refetched") << cached(now + 30) << false << true;
    QTest::newRow("zero expiry is refetched") << cached(0) << false << true;
    QTest::newRow("absent expiry is refetched") << QStringLiteral(R"({"token":"old"})") << false << true;
    QTest::newRow("unreadable cache is refetched") << QStringLiteral("{oops") << false << true;
    QTest::newRow("no cache") << QString() << false << true;
    QTest::newRow("milliseconds expiry is reused") << cached((now + 3600) * 1000) << false << false;
    // Remaining time is normally judged by the server's clock. When that request fails the
    // credential is not thrown away; the local clock is used instead, and an hour left still
    // counts as valid.
    QTest::newRow("failing server clock: local clock decides") << cached(now + 3600) << true << false;
}

// Seeds the cache, asks for the credential and reads the decision from two places: the number of
// token requests on the server and which token came back, "old" or the routed one.
void TutorChatTest::credentialReuse()
{
    QFETCH(QString, cached);
    QFETCH(bool, failingServerClock);
    QFETCH(bool, fetches);
    // Must be set before the call, since the call looks here first. The "no cache" row sets an
    // empty text.
    net::AiApi::setCachedTokenText(cached);
    if (failingServerClock)
        core::setServerTimestampRequest([]() { return core::Future<qint64>::failed(core::Failure::of(QStringLiteral("x"))); });
    net::AiApi api;
    auto token = api.getHuoShanReasoningAIToken();
    QVERIFY(waitForSettled(token));
    QVERIFY(!token.isFailed());
    QCOMPARE(m_env->server->count(kTokenPath), fetches ? 1 : 0);
    QCOMPARE(token.result()->token.value_or(QString()), fetches ? kSecretToken : QStringLiteral("old"));
    // A refetched credential has to replace the cached text, otherwise the next call would find
    // the expired one and fetch again.
    if (fetches)
        QVERIFY(net::AiApi::cachedTokenText().contains(kSecretToken));
}

// The credential is a secret that may be held in memory but must not reach the preference file on
// disk.
void TutorChatTest::credentialNeverInPreferences()
{
    net::AiApi api;
    auto token = api.getHuoShanReasoningAIToken();
    QVERIFY(waitForSettled(token));
    // An unrelated value is written after the credential was fetched, so that the file is saved at
    // a moment when a leak would show. Without it the file could simply not have been written yet,
    // and the search would prove nothing.
    auto saved = core::PreferenceStore::instance().setValue(QStringLiteral("probe"), QStringLiteral("x"));
    QVERIFY(waitForSettled(saved));
    QVERIFY(!m_env->prefs->fileText().contains(kSecretToken));
    // A second request is served from memory.
    auto again = api.getHuoShanReasoningAIToken();
    QVERIFY(waitForSettled(again));
    QCOMPARE(m_env->server->count(kTokenPath), 1);
}

// ---- streamed answers over loopback ----

void TutorChatTest::slowStreamRevealsOnePerTick()
{
    QStringList pieces;
    for (int i = 0; i < 9; ++i)
        pieces << QStringLiteral("abcdefghi") + QString::number(i); // 10 code points each
    // The body is sent in chunks of 37 bytes, a size that takes no account of where lines end, so
    // the reader has to join lines across chunks.
    m_env->server->route(kStreamPath, FakeReply::text(streamOf(pieces), "text/event-stream").chunked(37, 15));
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY(answerOf(chat));
    // Sending ends with the first piece of the answer, not with its last, so the learner can type
    // while the rest still streams.
    QVERIFY(!chat->isSending());
    // Let everything arrive, then count the reveal ticks.
    QTRY_COMPARE_WITH_TIMEOUT(answerOf(chat)->text.size(), 90, 5000);
    // The end of the stream comes after the last piece; on a slow machine it may still be on
    // its way, and the reveal only completes once the stream has ended. The stream runs on the
    // chat bot's own network client, which the chat owns.
    QTRY_VERIFY_WITH_TIMEOUT(nettest::requestsEnded(chat), 5000);
    const auto answer = answerOf(chat);
    int completions = 0;
    // The listener is added before any tick, so it sees the completion of this reveal. A listener
    // without parameters is told that one finished, not which.
    chat->listeners.append(std::function<void()>([&completions]() { ++completions; }));
    // Nine pieces of 10 code points make 90. After 45 ticks half is shown, after 44 more 89 are,
    // and only the 90th tick shows the last one and reports completion.
    m_env->tick(45);
    QCOMPARE(answer->displayText().size(), 45);
    QVERIFY(answer->isStreaming);
    m_env->tick(44); // 2.67 s
    QCOMPARE(completions, 0);
    m_env->tick(1); // 2.7 s: all shown
    QCOMPARE(answer->displayText(), answer->text);
    QVERIFY(!answer->isStreaming);
    QCOMPARE(completions, 1);
    QVERIFY(chat->isShowClearHistory());
}

// An answer cut off halfway keeps what had arrived and reveals it to the end, and the learner is
// told by a toast.
void TutorChatTest::cutMidAnswerKeepsPieces()
{
    const QByteArray body = deltaLine(QStringLiteral("Part one. ")) + deltaLine(QStringLiteral("Part two."));
    // The chunk size equals the length of the first line, and the server stalls after one chunk.
    // Exactly "Part one. " gets through, and the connection stays open until the test closes it.
    m_env->server->route(kStreamPath, FakeReply::text(body, "text/event-stream")
                                          .chunked(int(deltaLine(QStringLiteral("Part one. ")).size()))
                                          .stallAfterChunks(1));
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    // The cut comes once the first piece is in: cut before it, the answer never began.
    QTRY_VERIFY(answerOf(chat) && answerOf(chat)->text == QStringLiteral("Part one. "));
    m_env->server->closeAllConnections();
    QTRY_VERIFY2(m_env->toasts.contains(spoken::kStreamCutText), qPrintable(streamState(*m_env, chat)));
    const auto answer = answerOf(chat);
    QCOMPARE(answer->text, QStringLiteral("Part one. "));
    // "Part one. " has 10 code points with its trailing space, so 11 ticks are enough to finish
    // the reveal.
    m_env->tick(11);
    QVERIFY(!answer->isStreaming);
    QCOMPARE(answer->displayText(), QStringLiteral("Part one. "));
}

// Four ways for an answer to stop after its first piece. The cut column tells the test to close
// the connection itself; in the other rows the reply brings about the end on its own.
void TutorChatTest::brokenAnswerIsMarkedIncomplete_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("cut");
    const QByteArray first = deltaLine(QStringLiteral("Part one. "));
    QTest::newRow("connection cut") << FakeReply::text(first + deltaLine(QStringLiteral("Part two.")), "text/event-stream")
                                           .chunked(int(first.size()))
                                           .stallAfterChunks(1)
                                    << true;
    // The failure line is followed by one more piece of text. It arrives, but must not be added to
    // an answer that the service has already given up.
    QTest::newRow("service reports failure")
        << FakeReply::text(first + "data: {\"type\":\"response.failed\"}\n" + deltaLine(QStringLiteral("never shown")), "text/event-stream")
               .chunked(int(first.size()))
        << false;
    // The body ends cleanly as far as HTTP goes, but the service never said the answer was done.
    QTest::newRow("body ends before the service's end") << FakeReply::text(first, "text/event-stream") << false;
    QTest::newRow("chunked body ends before the service's end")
        << FakeReply::text(first, "text/event-stream").chunked(int(first.size())) << false;
}

// All rows must end alike: the toast is shown, the text is kept, the reveal completes and the
// message is marked incomplete.
void TutorChatTest::brokenAnswerIsMarkedIncomplete()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, cut);
    m_env->server->route(kStreamPath, reply);
    auto *chat = startChat();
    QList<ChatMessagePtr> completed;
    // A listener that takes a message is handed the completed one. It is added before sending, so
    // the completion cannot be missed.
    chat->listeners.append(std::function<void(const ChatMessagePtr &)>([&completed](const ChatMessagePtr &m) { completed << m; }));
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY(answerOf(chat));
    if (cut) {
        // Cut once the first piece is in: cut before it, the answer never began.
        QTRY_VERIFY(answerOf(chat) && answerOf(chat)->text == QStringLiteral("Part one. "));
        m_env->server->closeAllConnections();
    }
    QTRY_VERIFY2(m_env->toasts.contains(spoken::kStreamCutText), qPrintable(streamState(*m_env, chat)));
    const auto answer = answerOf(chat);
    // Ticks until the listener has reported, instead of a fixed number of times, because the
    // reveal completes only after the stream has ended, and that moment differs between rows.
    QVERIFY(revealUntil(*m_env, chat, [&]() { return !completed.isEmpty(); }));
    QCOMPARE(answer->text, QStringLiteral("Part one. "));
    QCOMPARE(answer->displayText(), QStringLiteral("Part one. "));
    QVERIFY(answer->isIncomplete());
    // The mark is kept with the saved history, and a finished answer carries none.
    QVERIFY(ChatMessageModel::fromJson(answer->toJson())->isIncomplete());
    // Index 2 is the learner's own "Hello", after the intro and the opening line. An unmarked
    // message leaves the key out of its JSON altogether instead of storing false.
    QVERIFY(!ChatMessageModel::fromJson(chat->messages().at(2)->toJson())->isIncomplete());
    QVERIFY(!chat->messages().at(2)->toJson().contains("incomplete"));
}

// In none of these rows does a piece of text arrive, so there is no answer to keep, whether the
// cause is a status, a reported failure, a lost connection or an empty body.
void TutorChatTest::noAnswerRemovesTheWait_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::newRow("status 500") << FakeReply::withStatus(500, "boom");
    QTest::newRow("failed before any piece") << FakeReply::text("data: {\"type\":\"response.failed\"}\n", "text/event-stream");
    QTest::newRow("dropped connection") << FakeReply::dropConnection();
    QTest::newRow("empty stream") << FakeReply::text("", "text/event-stream");
}

// The waiting placeholder must go away again, while the learner's message stays: the types end as
// intro, system, text. This differs from a failed credential, where the learner's message is
// removed as well.
void TutorChatTest::noAnswerRemovesTheWait()
{
    QFETCH(FakeReply, reply);
    m_env->server->route(kStreamPath, reply);
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY(m_env->toasts.contains(spoken::kNoAnswerText));
    QVERIFY(!chat->isSending());
    QStringList types;
    for (const auto &m : chat->messages())
        types << spoken::messageTypeName(m->type);
    QCOMPARE(types, (QStringList{"intro", "system", "text"}));
    QCOMPARE(chat->messages().last()->text, QStringLiteral("Hello"));
}

// A server that accepts the request and then stays silent must not leave the chat sending for
// good.
void TutorChatTest::stalledStreamTimesOut()
{
    // Shortens the limit to 300 ms before the request is made. The reply is held and never
    // released, so only the timeout can end the wait, well inside the 3 seconds allowed below.
    net::AiToolApi::setChatTimeoutForTesting(300);
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("late")})).held());
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY_WITH_TIMEOUT(m_env->toasts.contains(spoken::kNoAnswerText), 3000);
    QVERIFY(!chat->isSending());
    QVERIFY(!answerOf(chat));
}

// Checks the whole stream request as the server received it, then sends again with a credential
// that points to a forbidden address.
void TutorChatTest::streamRequestHeadersAndBody()
{
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("ok")}), "text/event-stream"));
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_COMPARE(m_env->server->count(kStreamPath), 1);
    const auto request = m_env->server->last(kStreamPath);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + kSecretToken.toUtf8());
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    // The input holds the system text and the learner's line only. The intro and the opening line
    // are shown in the chat but are not sent to the model.
    QCOMPARE(QString::fromStdString(request.json().dump()),
             QStringLiteral(R"({"model":"reason-1","input":[{"role":"system","content":"be kind"},{"role":"user","content":"Hello"}],"thinking":{"type":"disabled"},"stream":true})"));

    // An address that is neither https nor the loopback host is never contacted.
    m_env->server->clearRequests();
    // The cached credential has to be dropped first, or the second message would reuse the old
    // address and never see the new one.
    net::AiApi::setCachedTokenText(QString());
    m_env->routeToken(kStreamPath, QStringLiteral("http://") + QStringLiteral("example.invalid/x"));
    // The toasts are cleared so that the one awaited below can only come from the second message.
    m_env->toasts.clear();
    // Lets the reveal of "ok", two code points, run to its end before the next message is sent.
    m_env->tick(5);
    chat->inputSendMessage(QStringLiteral("Again"));
    QTRY_VERIFY(m_env->toasts.contains(spoken::kNoAnswerText));
    QCOMPARE(m_env->server->count(kStreamPath), 0);
}

// Tells who informs the learner. For an error reported by the server the client has already shown
// a toast, so the chat must not add its own; for a lost connection the client says nothing and the
// chat has to speak.
void TutorChatTest::credentialFailureEndsSending_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("ownToast");
    QTest::newRow("server error: the client already told") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("坏了"))
                                                          << false;
    QTest::newRow("network failure") << FakeReply::dropConnection() << true;
}

void TutorChatTest::credentialFailureEndsSending()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, ownToast);
    m_env->server->route(kTokenPath, reply);
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("Hello"));
    QTRY_VERIFY(!chat->isSending());
    // Back to the intro and the opening line: both the placeholder and the learner's message are
    // taken out when no credential could be had.
    QTRY_COMPARE(chat->messageCount(), 2);
    QCOMPARE(m_env->toasts.contains(spoken::kSendFailedText), ownToast);
}

// ---- the chat controller ----

void TutorChatTest::blankAndPendingInput()
{
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("ok")})).held());
    // Holding the credential reply keeps the first message in the sending state for the rest of
    // the test.
    m_env->server->route(kTokenPath, FakeReply::envelope(Json::object()).held());
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("   "));
    QCOMPARE(chat->messageCount(), 2);
    QVERIFY(!chat->isSending());
    chat->inputSendMessage(QStringLiteral("first"));
    QVERIFY(chat->isSending());
    chat->inputSendMessage(QStringLiteral("second"));
    // The single held request is the credential request of "first". A second one would mean that
    // "second" had been accepted too.
    QTRY_COMPARE(m_env->server->heldCount(), 1);
    QStringList sent;
    for (const auto &m : chat->messages())
        if (m->role == ChatRoleEnum::user)
            sent << m->text;
    QCOMPARE(sent, QStringList{QStringLiteral("first")});
}

// Input is translated only if it consists of Chinese characters throughout. One full-width mark,
// Latin letter or digit is enough to send it as typed.
void TutorChatTest::chineseOnlyInputIsTranslated_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("translated");
    QTest::newRow("Chinese only") << "我饿了" << "I am hungry" << true;
    QTest::newRow("full-width mark") << "我饿了！" << "我饿了！" << false;
    QTest::newRow("mixed with Latin") << "我饿了ok" << "我饿了ok" << false;
    QTest::newRow("with digits") << "我饿了3次" << "我饿了3次" << false;
    QTest::newRow("English") << "I am hungry" << "I am hungry" << false;
}

void TutorChatTest::chineseOnlyInputIsTranslated()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(bool, translated);
    m_env->server->route(QStringLiteral("/scene/textTranslate"), FakeReply::envelope(Json{{"message", "I am hungry"}}));
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("ok")})));
    auto *chat = startChat();
    chat->inputSendMessage(typed);
    QTRY_COMPARE(m_env->server->count(kStreamPath), 1);
    QCOMPARE(m_env->server->count(QStringLiteral("/scene/textTranslate")), translated ? 1 : 0);
    const auto request = m_env->server->last(kStreamPath).json();
    // The learner's newest line is the last entry of the input, so that is where the translated
    // text must appear.
    QCOMPARE(QString::fromStdString(request["input"].back()["content"].get<std::string>()), sent);
    const ChatMessagePtr learner = chat->messages().at(2);
    QCOMPARE(learner->text, sent);
    // After a translation the message shows the English text and keeps the typed Chinese as its
    // translation. Without one the field stays empty, so no translation is on offer.
    QCOMPARE(learner->translatedText, translated ? std::optional<QString>(typed) : std::nullopt);
}

// The context sent to the model is limited: both system texts come first, then the newest part of
// the history, then the new message.
void TutorChatTest::contextKeepsSystemAndNewestHistory()
{
    ChatController chat;
    chat.init(argumentsFor(AiContentType::sentence));
    chat.systemInfoText = QStringLiteral("persona");
    chat.systemInfo = QStringLiteral("sentence rules");
    QList<ChatMessagePtr> list{message(1, ChatRoleEnum::system, QStringLiteral("intro"), MessageType::intro),
                               message(2, ChatRoleEnum::assistant, QStringLiteral("opening"), MessageType::system)};
    // Even numbers are the learner's lines and odd ones the assistant's, so the role can be told
    // from the text.
    for (int i = 0; i < 150; ++i)
        list << message(10 + i, i % 2 ? ChatRoleEnum::assistant : ChatRoleEnum::user, QStringLiteral("m%1").arg(i));
    // At the time of sending, the list already holds the new message and the placeholder. Neither
    // may count as history, or the new line would be sent twice; the id 500 passed below tells
    // which one it is.
    list << message(500, ChatRoleEnum::user, QStringLiteral("new")) << message(501, ChatRoleEnum::assistant, QStringLiteral("waiting"), MessageType::waiting);
    chat.messages = list;
    const Json context = chat.messageContextList(QStringLiteral("new"), 500);
    // 2 system texts, 98 history messages and the new one make 101. Of the 150 messages m0 to
    // m149, the newest 98 begin at 150 - 98 = 52.
    QCOMPARE(int(context.size()), 101);
    QCOMPARE(jstr(context[0]["content"]), QStringLiteral("persona"));
    QCOMPARE(jstr(context[1]["content"]), QStringLiteral("sentence rules"));
    QCOMPARE(jstr(context[2]["content"]), QStringLiteral("m52")); // the newest 98 history messages, oldest first
    QCOMPARE(jstr(context[99]["content"]), QStringLiteral("m149"));
    QCOMPARE(jstr(context[100]["role"]), QStringLiteral("user"));
    QCOMPARE(jstr(context[100]["content"]), QStringLiteral("new"));
}

// Hints suggest what the learner could say next, so the talk is handed over with the roles
// exchanged: the model then answers in the learner's place.
void TutorChatTest::hintParamsSwapRoles()
{
    ChatController chat;
    chat.messages = QList<ChatMessagePtr>{message(1, ChatRoleEnum::system, QStringLiteral("intro"), MessageType::intro),
                                          message(2, ChatRoleEnum::assistant, QStringLiteral("opening"), MessageType::system)};
    // The intro and the opening line do not count as talk, so a fresh chat yields an empty list.
    QCOMPARE(int(chat.hintParams().size()), 0);
    auto list = chat.messages();
    for (int i = 0; i < 7; ++i)
        list << message(10 + i, i % 2 ? ChatRoleEnum::assistant : ChatRoleEnum::user, QStringLiteral("m%1").arg(i));
    list << message(30, ChatRoleEnum::assistant, QStringLiteral("waiting"), MessageType::waiting);
    chat.messages = list;
    const Json hints = chat.hintParams();
    // Only the newest five of the seven texts are used, m2 to m6, and the placeholder is left out.
    // m5 is the assistant's line and therefore appears as the user's at index 3.
    QCOMPARE(int(hints.size()), 5);
    QCOMPARE(jstr(hints[0]["content"]), QStringLiteral("m2"));
    QCOMPARE(jstr(hints[0]["role"]), QStringLiteral("assistant")); // the learner's line, seen from the other side
    QCOMPARE(jstr(hints[4]["content"]), QStringLiteral("m6"));
    QCOMPARE(jstr(hints[4]["role"]), QStringLiteral("assistant"));
    QCOMPARE(jstr(hints[3]["role"]), QStringLiteral("user"));
}

// The key separates the histories of different chats, and a scene's id is appended to the key of
// the free dialogue. An empty expected key stands for "no key".
void TutorChatTest::historyKeys_data()
{
    QTest::addColumn<AiContentType>("type");
    QTest::addColumn<QString>("sceneId");
    QTest::addColumn<QString>("key");
    QTest::newRow("word") << AiContentType::word << "" << "KEY_AI_WORD_CHAT_MESSAGE";
    QTest::newRow("sentence") << AiContentType::sentence << "" << "KEY_AI_SENTENCE_CHAT_MESSAGE";
    QTest::newRow("free dialogue") << AiContentType::translate << "" << "KEY_AI_DIALOG_CHAT_MESSAGE";
    QTest::newRow("scene") << AiContentType::otherScene << "12" << "KEY_AI_DIALOG_CHAT_MESSAGE12";
    QTest::newRow("scene without id") << AiContentType::otherScene << "" << "";
    // The id becomes part of a storage key, so anything but digits is refused instead of being
    // appended.
    QTest::newRow("scene with a non-digit id") << AiContentType::otherScene << "../x" << "";
    QTest::newRow("analysis") << AiContentType::analysis << "" << "KEY_AI_analysis_CHAT_MESSAGE";
}

void TutorChatTest::historyKeys()
{
    QFETCH(AiContentType, type);
    QFETCH(QString, sceneId);
    QFETCH(QString, key);
    QCOMPARE(ChatMessageSaveManager::keyFor(type, sceneId).value_or(QString()), key);
}

// Closing a chat saves only real talk, and only its newest 31 messages.
void TutorChatTest::historySavesNewest31()
{
    auto *chat = startChat();
    auto list = chat->messages();
    for (int i = 0; i < 80; ++i)
        list << message(100 + i, i % 2 ? ChatRoleEnum::assistant : ChatRoleEnum::user, QStringLiteral("m%1").arg(i));
    // The hint and the placeholder are the last two in the list. They must be filtered out before
    // the limit is applied; cutting to 31 first would leave only 29 texts.
    list << message(300, ChatRoleEnum::system, QStringLiteral("hint"), MessageType::hint)
         << message(301, ChatRoleEnum::user, QStringLiteral("waiting"), MessageType::waiting);
    chat->messages = list;
    // Saving happens on closing. It works here because startChat() has already loaded the history;
    // failedOpenKeepsSavedHistory() covers the case where it was not.
    chat->dispose();
    const Json saved = Json::parse(storedText(QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE")).toStdString());
    // Of the 80 texts m0 to m79 the newest 31 are kept, so the first saved one is 80 - 31 = 49,
    // and the order stays oldest first.
    QCOMPARE(int(saved.size()), 31);
    QCOMPARE(jstr(saved.front()["text"]), QStringLiteral("m49"));
    QCOMPARE(jstr(saved.back()["text"]), QStringLiteral("m79"));
    for (const Json &entry : saved)
        QCOMPARE(jstr(entry["type"]), QStringLiteral("text"));
    // Word and sentence chats keep nothing.
    auto word = ChatMessageSaveManager::saveMessages(AiContentType::word, list, QString());
    QVERIFY(waitForSettled(word));
    QCOMPARE(*word.result(), false);
    QVERIFY(storedText(QStringLiteral("KEY_AI_WORD_CHAT_MESSAGE")).isEmpty());
}

// Without its id a scene's key would be the same as that of the free dialogue, so saving such a
// scene would overwrite the other history, and loading it would show foreign messages.
void TutorChatTest::historyOfSceneWithoutIdIsNotKept()
{
    // The free dialogue is saved first to have something that a wrong write or read would touch.
    auto free = ChatMessageSaveManager::saveMessages(AiContentType::translate, {message(5, ChatRoleEnum::user, QStringLiteral("free"))}, QString());
    QVERIFY(waitForSettled(free));
    auto scene = ChatMessageSaveManager::saveMessages(AiContentType::otherScene, {message(6, ChatRoleEnum::user, QStringLiteral("scene"))}, QString());
    QVERIFY(waitForSettled(scene));
    QCOMPARE(*scene.result(), false);
    QVERIFY(storedText(QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE")).contains(QStringLiteral("free")));
    auto loaded = ChatMessageSaveManager::loadMessages(AiContentType::otherScene, QString());
    QVERIFY(waitForSettled(loaded));
    QVERIFY(loaded.result()->isEmpty());
}

// A chat that never loaded its history has an empty list. Saving that on closing would wipe what
// was stored before.
void TutorChatTest::failedOpenKeepsSavedHistory()
{
    auto saved = ChatMessageSaveManager::saveMessages(AiContentType::translate, {message(5, ChatRoleEnum::user, QStringLiteral("kept"))}, QString());
    QVERIFY(waitForSettled(saved));
    const QString before = storedText(QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE"));
    {
        // The block destroys the chat before the comparison, so a write made by its destructor
        // would be noticed as well.
        ChatController chat;
        chat.init(argumentsFor(AiContentType::translate));
        // The page's load failed: the history was never loaded, and the chat closes.
        chat.dispose();
    }
    // Gives a write that was only queued the chance to run before the stored text is compared.
    QCoreApplication::processEvents();
    QCOMPARE(storedText(QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE")), before);
}

// On reopening, saved messages follow the opening line, and the intro goes in front of both,
// although it is added last.
void TutorChatTest::reopenShowsIntroOpeningThenHistory()
{
    auto saved = ChatMessageSaveManager::saveMessages(
        AiContentType::otherScene,
        {message(5, ChatRoleEnum::user, QStringLiteral("q")), message(6, ChatRoleEnum::assistant, QStringLiteral("a"))},
        QStringLiteral("12"));
    QVERIFY(waitForSettled(saved));
    ChatController chat;
    chat.init(argumentsFor(AiContentType::otherScene, QStringLiteral("12")));
    auto had = chat.initStartMessage(message(10, ChatRoleEnum::assistant, QStringLiteral("opening"), MessageType::system));
    QVERIFY(waitForSettled(had));
    // The result says whether any saved history was found: true for scene 12, false for scene 13
    // below.
    QCOMPARE(*had.result(), true);
    chat.addIntroMessage(message(11, ChatRoleEnum::system, QStringLiteral("Cafe"), MessageType::intro));
    QCOMPARE(texts(chat.messages()), (QStringList{"intro:Cafe", "system:opening", "text:q", "text:a"}));
    // Another scene has its own history.
    ChatController other;
    other.init(argumentsFor(AiContentType::otherScene, QStringLiteral("13")));
    auto none = other.initStartMessage(message(12, ChatRoleEnum::assistant, QStringLiteral("opening"), MessageType::system));
    QVERIFY(waitForSettled(none));
    QCOMPARE(*none.result(), false);
}

// Clearing removes the talk and the hints from the screen and from storage but leaves the chat as
// freshly opened. clearAllMessages() takes the intro and the opening line too.
void TutorChatTest::clearingKeepsIntroAndOpening()
{
    auto *chat = startChat();
    auto list = chat->messages();
    list << message(50, ChatRoleEnum::user, QStringLiteral("q")) << message(51, ChatRoleEnum::assistant, QStringLiteral("a"))
         << message(52, ChatRoleEnum::system, QStringLiteral("hint"), MessageType::hint);
    chat->messages = list;
    // Saved beforehand so that there is something in storage for the clearing to erase.
    auto saved = ChatMessageSaveManager::saveMessages(AiContentType::translate, list, QString());
    QVERIFY(waitForSettled(saved));
    chat->clearMessages();
    QCOMPARE(texts(chat->messages()), (QStringList{"intro:intro", "system:Hi there"}));
    // clearMessages() hands out no future to wait for, so the stored text is polled until it is
    // gone.
    QTRY_VERIFY(storedText(QStringLiteral("KEY_AI_DIALOG_CHAT_MESSAGE")).isEmpty());
    chat->clearAllMessages();
    QCOMPARE(chat->messageCount(), 0);
}

// A second question may be sent while the first answer still streams. Each stream must keep
// writing to its own message, even after a newer answer has appeared.
void TutorChatTest::overlappingAnswersFeedTheirOwn()
{
    const std::string url = m_env->server->url(kStreamPath).toString().toStdString();
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600;
    // A handler is used instead of a route because both messages go to the same path and must get
    // different replies, chosen by the last input text.
    m_env->server->setHandler([url, expiry](const testsupport::RecordedRequest &request) -> FakeReply {
        // Handled first, because the credential request has no "input" for the code below to read.
        if (request.path == kTokenPath)
            return FakeReply::envelope(Json{{"dashscopeUrl", url}, {"token", "t"}, {"expires_at", expiry}});
        const QString last = QString::fromStdString(request.json()["input"].back()["content"].get<std::string>());
        if (last == QLatin1String("first")) {
            const QByteArray one = deltaLine(QStringLiteral("AAA"));
            // "AAA" is sent at once and "aaa" follows 700 ms later. That gap leaves time to send
            // the second message and receive its answer while the first stream is still open.
            return FakeReply::text(one + deltaLine(QStringLiteral("aaa")) + "data: [DONE]\n", "text/event-stream")
                .chunked(int(one.size()), 700);
        }
        return FakeReply::text(streamOf({QStringLiteral("BBB")}), "text/event-stream");
    });
    auto *chat = startChat();
    chat->inputSendMessage(QStringLiteral("first"));
    QTRY_VERIFY(answerOf(chat));
    const ChatMessagePtr first = answerOf(chat);
    QVERIFY(first->isStreaming);
    chat->inputSendMessage(QStringLiteral("second"));
    // answerOf() would return the first answer again, so the newest one is looked for at the end
    // of the list. Until a piece arrives the last message is something else, and the result is
    // null.
    auto secondAnswer = [chat]() -> ChatMessagePtr {
        const auto &list = chat->messages();
        return list.last()->role == ChatRoleEnum::assistant && list.last()->type == MessageType::text ? list.last() : nullptr;
    };
    QTRY_VERIFY(secondAnswer() && secondAnswer() != first);
    const ChatMessagePtr second = secondAnswer();
    // The later answer stopped the earlier one's reveal ...
    QVERIFY(!first->isStreaming);
    // ... whose remaining pieces still land in it, shown at once, and nowhere else.
    QTRY_COMPARE(first->text, QStringLiteral("AAAaaa"));
    // No tick has been fired so far, so the full text can only be visible because a stopped reveal
    // shows its text immediately.
    QCOMPARE(first->displayText(), QStringLiteral("AAAaaa"));
    QCOMPARE(second->text, QStringLiteral("BBB"));
    // Its reveal completes only once its stream has ended, which may come after its text.
    QTRY_VERIFY(nettest::requestsEnded(chat));
    // "BBB" needs three ticks; the fourth is spare.
    m_env->tick(4);
    QCOMPARE(second->displayText(), QStringLiteral("BBB"));
    QVERIFY(!second->isStreaming);
}

// Translating an answer goes through the stream path too, which is why that path is made to fail
// first and then given a reply.
void TutorChatTest::failedTranslationClosesTheRow()
{
    m_env->server->route(kStreamPath, FakeReply::withStatus(500));
    auto *chat = startChat();
    const ChatMessagePtr answer = message(40, ChatRoleEnum::assistant, QStringLiteral("Nice to meet you"));
    chat->messages.edit().append(answer);
    // The page opens the translation row before it asks for the text. On failure the row must be
    // closed again, or it would stay open with nothing in it.
    answer->isShowTranslation = true;
    auto done = chat->onCallTranslate(answer);
    QVERIFY(waitForSettled(done));
    QVERIFY(!answer->translatedText);
    QVERIFY(!answer->isShowTranslation());
    QVERIFY(m_env->toasts.contains(spoken::kTranslateFailedText));

    // A translation that arrives fills the row; asking again fetches nothing.
    m_env->server->route(kStreamPath, reasoningAnswer(QStringLiteral("很高兴见到你")));
    answer->isShowTranslation = true;
    auto again = chat->onCallTranslate(answer);
    QVERIFY(waitForSettled(again));
    QCOMPARE(answer->translatedText, std::optional<QString>(QStringLiteral("很高兴见到你")));
    const Json body = m_env->server->last(kStreamPath).json();
    // The request carries the translation prompt as its first entry and the text as a user entry,
    // even though the text was spoken by the assistant.
    QCOMPARE(jstr(body["input"][0]["content"]), spoken::kTranslatePrompt);
    QCOMPARE(jstr(body["input"][1]["role"]), QStringLiteral("user"));
    const int requests = m_env->server->count(kStreamPath);
    // The translation is now kept in the message, so a further call settles without a request and
    // the count stays as it was.
    auto third = chat->onCallTranslate(answer);
    QVERIFY(waitForSettled(third));
    QCOMPARE(m_env->server->count(kStreamPath), requests);
}

// The set drops duplicates, so 50 entries mean 50 different ids. A loop this tight would expose
// ids taken from the clock alone.
void TutorChatTest::messageIdsAreUnique()
{
    ChatController chat;
    QSet<qint64> ids;
    for (int i = 0; i < 50; ++i)
        ids.insert(chat.nextId());
    QCOMPARE(ids.size(), 50);
}

// ---- voice input ----

void TutorChatTest::voiceWithoutMicrophone()
{
    m_env->microphone = false;
    auto *chat = startChat();
    auto started = chat->startSpeech();
    QVERIFY(waitForSettled(started));
    QCOMPARE(*started.result(), false);
    QVERIFY(!chat->isVoiceRecording());
    QCOMPARE(m_env->recorder->count(QStringLiteral("start")), 0);
    QVERIFY(m_env->toasts.contains(core::kMicrophoneRefusedText));
}

// Starting is refused before initSpeech(). Once a recording is on its way, starting again also
// reports true but does not start the recorder a second time.
void TutorChatTest::voiceBeforeInitAndTwice()
{
    spoken::SpeechToText speech;
    auto early = speech.startSpeech();
    QVERIFY(waitForSettled(early));
    QCOMPARE(*early.result(), false);
    QCOMPARE(m_env->recorder->count(QStringLiteral("start")), 0);

    speech.initSpeech();
    auto first = speech.startSpeech();
    // Called without waiting for the first one, so it meets a start that may still be under way.
    auto second = speech.startSpeech();
    QVERIFY(waitForSettled(first));
    QVERIFY(waitForSettled(second));
    QCOMPARE(*first.result(), true);
    QCOMPARE(*second.result(), true);
    QCOMPARE(m_env->recorder->count(QStringLiteral("start")), 1);
    const QString path = speech.recordPath().value_or(QString());
    QVERIFY(path.startsWith(media::MediaDirectories::recordings() + QLatin1Char('/')));
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("chat_")));
    // The file name ends up in the upload, so it must not give away the learner's id.
    QVERIFY(!path.contains(m_env->learner));
}

// Everything else is in place here, so the missing learner is the only reason left for refusing to
// record.
void TutorChatTest::voiceWithoutLearner()
{
    m_env->learner.clear();
    spoken::SpeechToText speech;
    speech.initSpeech();
    auto started = speech.startSpeech();
    QVERIFY(waitForSettled(started));
    QCOMPARE(*started.result(), false);
    QCOMPARE(m_env->recorder->count(QStringLiteral("start")), 0);
}

// Follows a voice message all the way: record, fetch the recognition credential, upload the take,
// and send the recognised text as if it had been typed.
void TutorChatTest::voiceRecognitionRequest()
{
    // The address of the recognition service comes from the credential, which is how the upload is
    // led to this server.
    m_env->server->route(QStringLiteral("/chat/getAliNlsAsrToken"),
                         FakeReply::envelope(Json{{"appkey", "app-k"}, {"token", "nls-t"},
                                                  {"dashscopeUrl", m_env->server->url(QStringLiteral("/asr")).toString().toStdString()}}));
    m_env->server->route(QStringLiteral("/asr"), FakeReply::json(Json{{"result", "hello teacher"}}));
    m_env->server->route(kStreamPath, FakeReply::text(streamOf({QStringLiteral("hi")})));
    auto *chat = startChat();
    auto started = chat->startSpeech();
    QVERIFY(waitForSettled(started));
    QVERIFY(*started.result());
    QVERIFY(chat->isVoiceRecording());
    // The test writes the take itself, after the start has set the path and before finishSpeech()
    // reads it, so the uploaded bytes can be compared exactly.
    const QString path = *chat->speechToText()->recordPath();
    QFile take(path);
    QVERIFY(take.open(QIODevice::WriteOnly));
    take.write("RIFF-take");
    take.close();
    auto finished = chat->finishSpeech();
    QVERIFY(waitForSettled(finished));
    QVERIFY(!chat->isVoiceRecording());
    const auto request = m_env->server->last(QStringLiteral("/asr"));
    QCOMPARE(request.queryValue(QStringLiteral("appkey")), QStringLiteral("app-k"));
    QCOMPARE(request.queryValue(QStringLiteral("format")), QStringLiteral("WAV"));
    QCOMPARE(request.queryValue(QStringLiteral("sample_rate")), QStringLiteral("16000"));
    QCOMPARE(request.header("X-NLS-Token"), QByteArray("nls-t"));
    // One part named "file", carrying the bytes untouched. The settings travel in the query and
    // the token in a header, not in the form.
    const auto parts = request.multipart();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().name, QByteArray("file"));
    QCOMPARE(parts.first().fileName, QFileInfo(path).fileName().toUtf8());
    QCOMPARE(parts.first().contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts.first().body, QByteArray("RIFF-take"));
    // The upload has settled, but the message is then sent asynchronously, so the stream request
    // has to be awaited.
    QTRY_COMPARE(m_env->server->count(kStreamPath), 1);
    QCOMPARE(chat->messages().at(2)->text, QStringLiteral("hello teacher"));
}

// When recognition yields no text there is nothing to send: the learner gets a toast, no message
// is added, and both the recording and the sending state are over.
void TutorChatTest::voiceWithoutResult()
{
    m_env->server->route(QStringLiteral("/chat/getAliNlsAsrToken"),
                         FakeReply::envelope(Json{{"token", "nls-t"},
                                                  {"dashscopeUrl", m_env->server->url(QStringLiteral("/asr")).toString().toStdString()}}));
    // The reply is valid JSON and arrives normally but has no "result" field. The take is an empty
    // file as well.
    m_env->server->route(QStringLiteral("/asr"), FakeReply::json(Json{{"status", 20000000}}));
    auto *chat = startChat();
    auto started = chat->startSpeech();
    QVERIFY(waitForSettled(started));
    QFile take(*chat->speechToText()->recordPath());
    QVERIFY(take.open(QIODevice::WriteOnly));
    take.close();
    auto finished = chat->finishSpeech();
    QVERIFY(waitForSettled(finished));
    QVERIFY(m_env->toasts.contains(spoken::kVoiceTooShortText));
    QCOMPARE(chat->messageCount(), 2);
    QVERIFY(!chat->isSending());
    QVERIFY(!chat->isVoiceRecording());
}

// Provides main() and runs the private slots in the order of their declaration. The moc output is
// included below because a class with Q_OBJECT that is declared in a .cpp file needs it in the
// same file.
QTEST_MAIN(TutorChatTest)
#include "tst_tutor_chat.moc"
