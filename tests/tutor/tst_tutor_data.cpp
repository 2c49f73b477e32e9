/*
 * Checks the data layer of the AI tutor without a network: JSON decoding and writing of beans, tag
 * pictures, stored chat messages, the streamed-answer line reader, request bodies, answer readers
 * and credential expiry. Most tests are table driven: a `_data` slot fills rows and the slot of
 * the same name runs once per row. Results are flattened to one string, either compact JSON,
 * "fail:" plus the path of the bad field, or pieces with an end count, so one text comparison
 * covers values, key order and failures alike. The helpers in the unnamed namespace do that
 * flattening and share no state between rows.
 */
#include "BeanTestSupport.h"

#include "common/repository/api/ai_api/AiApi.h"
#include "common/repository/api/ai_api/AiToolApi.h"
#include "common/repository/model/ai_chat/AiChatTokens.h"
#include "common/repository/model/ai_chat/AiSceneDetail.h"
#include "common/repository/model/ai_chat/AiSceneSpoken.h"
#include "common/repository/model/ai_chat/BookSentenceList.h"
#include "common/repository/model/ai_chat/SceneBookWord.h"
#include "common/repository/model/ai_chat/SceneIndexListV2.h"
#include "page/spoken_ai/chat/ChatMessageModel.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using namespace model;
using net::StreamEnd;
using net::StreamLineReader;
using spoken::ChatMessageModel;
using testsupport::decodeOutcome;

namespace {

using Decoder = QString (*)(const QString &);

// Hands back a plain function pointer whose type does not mention T, so rows for different beans
// fit in the one "decode" column.
template <typename T>
Decoder decoder()
{
    return &decodeOutcome<T>;
}

// 100,000 nested lists, 200 kB: far past any real answer, deep enough to overflow the stack of
// anything that copies, writes out or compares it level by level.
QByteArray deeplyNested()
{
    // 100,000 opening brackets followed by as many closing ones form valid JSON, so only the depth
    // can make a reader refuse it.
    constexpr int kLevels = 100000;
    return QByteArray(kLevels, '[') + QByteArray(kLevels, ']');
}

// Reads a stored message and writes it straight back, so the result shows both what was accepted
// and what would be saved again. Only BeanError is turned into text, for example "fail:id" when
// the id is a string; another exception type would escape and fail the test.
QString storedOutcome(const QString &input)
{
    try {
        const auto message = ChatMessageModel::fromJson(testsupport::parseJson(input));
        return testsupport::jsonText(message->toJson());
    } catch (const BeanError &error) {
        return QStringLiteral("fail:") + QString::fromStdString(error.path());
    }
}

// What a reader fed `chunks` reports: pieces joined by "|", then the ends.
QString readStream(const QList<QByteArray> &chunks, std::optional<StreamEnd> closeWith = std::nullopt)
{
    // The callbacks hold references to these two locals, so both must be declared before the
    // reader and outlive it.
    QStringList pieces;
    int ends = 0;
    // The kind of end is dropped and only the number of calls is kept; the rows check that a
    // stream ends once, not why it ended.
    StreamLineReader reader([&pieces](const QString &piece) { pieces << piece; }, [&ends](StreamEnd) { ++ends; });
    for (const QByteArray &chunk : chunks)
        reader.feed(chunk);
    // Without a value the reader is never closed, so an end in the count must have come from the
    // stream's own lines.
    if (closeWith)
        reader.close(*closeWith);
    // With no pieces the joined part is empty and the result starts with a space, which is why
    // some rows expect " ends=1".
    return pieces.join(QLatin1Char('|')) + QStringLiteral(" ends=") + QString::number(ends);
}

} // namespace

// Lets QVariant carry the function pointer, which addColumn and QFETCH need. It has to stand at
// global scope and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Decoder)

class TutorDataTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the table by name: it calls beans_data() first, then beans() for each row.
    // Renaming one slot without the other breaks the pair.
    void beans_data();
    void beans();
    void sceneCopyKeepsAllButDescription();
    void tagIcons_data();
    void tagIcons();
    void storedMessages_data();
    void storedMessages();
    // This slot and others without a `_data` partner run once.
    void loadedMessageStartsIdle();
    void playButtonLimit();
    void streamReader_data();
    void streamReader();
    void requestBodies_data();
    void requestBodies();
    void answers_data();
    void answers();
    void credentialUsability_data();
    void credentialUsability();
};

// Each row gives a decoder, its input and the text expected back. Since text is compared, the
// order of keys and the difference between a null and a left-out key are part of what is fixed
// here.
void TutorDataTest::beans_data()
{
    QTest::addColumn<Decoder>("decode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // A missing createTime becomes the four-letter string "null" in quotes, while the other
    // missing fields become a real JSON null.
    QTest::newRow("scene kind without createTime reads \"null\"")
        << decoder<scene_index_list_v2::SceneKindV2Pojo>() << R"({"autoId":3,"kindName":"旅行"})"
        << R"({"autoId":3,"createTime":"null","creator":null,"indexOrder":null,"kindName":"旅行","showStatus":null})";
    QTest::newRow("scene book createTime keeps the text form of a number")
        << decoder<scene_index_list_v2::SceneBookInfo>() << R"({"autoId":1,"createTime":1700000000000})"
        << R"({"autoId":1,"bookDesc":null,"bookIndexImg":null,"bookName":null,"bookTopImg":null,"createTime":"1700000000000","indexShow":null,"kindId":null,"sceneId":null,"wordIds":null})";
    // The failure path names every level with its list index, so a bad value deep in an answer can
    // be located. One wrong id rejects the whole answer instead of dropping that book.
    QTest::newRow("book id sent as text fails the answer")
        << decoder<scene_index_list_v2::SceneIndexListV2>()
        << R"({"sceneKindV2PojoList":[{"sceneBookInfoList":[{"autoId":"7"}]}]})"
        << "fail:sceneKindV2PojoList[0].sceneBookInfoList[0].autoId";
    // The same key has the opposite type here: autoId is text in a scene detail but a number in
    // the scene index beans above.
    QTest::newRow("scene detail id sent as number fails") << decoder<ai_scene_detail::SceneDetail>()
                                                          << R"({"autoId":7})" << "fail:autoId";
    QTest::newRow("scene detail writes all eight keys")
        << decoder<ai_scene_detail::SceneDetail>() << R"({"autoId":"7","prologueList":["a"]})"
        << R"({"autoId":"7","icon":null,"name":null,"prologue":null,"prologueList":["a"],"aliAppId":null,"systemInfo":null,"intelSystemInfo":null})";
    // The input has the two keys the other way round, which shows that the bean's own order
    // decides the output. A missing openSentenceList turns into an empty list, not null.
    QTest::newRow("home data writes sceneId before sceneList")
        << decoder<ai_scene_spoken::AiSceneSpoken>() << R"({"sceneList":[{"sceneId":"1"}],"sceneId":"9"})"
        << R"({"haveData":null,"intelSystemInfo":null,"systemInfo":null,"spokenTitle":null,"spokenDesc":null,"spokenDescMessage":null,"spokenDescMessagePad":null,"spokenDeepTitle":null,"openSentence":null,"openSentenceList":[],"sceneId":"9","sceneList":[{"sceneId":"1","icon":null,"systemInfo":null,"sceneName":null,"descInfo":null,"prologue":null}]})";
    // wordTranslateList is the exception among these fields: when absent its key is left out,
    // while the others are written as null. The next row shows the key returning once there is a
    // value.
    QTest::newRow("book word without meanings writes none back")
        << decoder<scene_book_word::SceneBookWordBeans>() << R"({"wordName":"apple","wordsBasicId":5})"
        << R"({"collectStatus":null,"masterStatus":null,"wordName":"apple","wordSymbolEn":null,"wordVoiceEn":null,"wordsBasicId":5})";
    QTest::newRow("book word with meanings keeps them")
        << decoder<scene_book_word::SceneBookWordBeans>() << R"({"wordTranslateList":["苹果"]})"
        << R"({"collectStatus":null,"masterStatus":null,"wordName":null,"wordSymbolEn":null,"wordTranslateList":["苹果"],"wordVoiceEn":null,"wordsBasicId":null})";
    QTest::newRow("book words absent stay absent") << decoder<scene_book_word::SceneBookWord>() << R"({})" << R"({})";
    QTest::newRow("sentence phone scores nested")
        << decoder<book_sentence_list::PhoneList>() << R"({"phone":"a","phoneScore":80})"
        << R"({"ipaId":null,"phone":"a","phoneScore":80,"phoneSymbol":null,"wordsColor":null})";
    // Score types differ by level: phoneScore is accepted as the number 80 in the row above, but a
    // word's wordScore must be text.
    QTest::newRow("sentence word score as number fails")
        << decoder<book_sentence_list::BookSentenceList>()
        << R"({"sceneBookSentenceList":[{"wordList":[{"wordScore":80}]}]})"
        << "fail:sceneBookSentenceList[0].wordList[0].wordScore";
    QTest::newRow("translation without messageList gives an empty list")
        << decoder<ai_chat_tokens::TranslateToEnglish>() << R"({"message":"I am hungry"})"
        << R"({"needCheckGrammar":null,"message":"I am hungry","messageList":[]})";
    QTest::newRow("reasoning credential expiry must be an integer")
        << decoder<ai_chat_tokens::HuoShanReasoningAiToken>() << R"({"expires_at":1.5})" << "fail:expires_at";
    // An explicit null tagList is handled like a missing one, so its key disappears, whereas
    // chatBotId and systemInfo are written as null.
    QTest::newRow("start data tags absent or null stay absent")
        << decoder<ai_chat_tokens::ChatStartData>() << R"({"startContent":"Hi","tagList":null})"
        << R"({"chatBotId":null,"startContent":"Hi","systemInfo":null})";
}

void TutorDataTest::beans()
{
    // QFETCH looks columns up by variable name and type, so these must match the addColumn calls
    // in beans_data().
    QFETCH(Decoder, decode);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(decode(input), expected);
}

void TutorDataTest::sceneCopyKeepsAllButDescription()
{
    // Every field gets a distinct value, so one that is lost or swapped in the copy shows up in
    // the text.
    ai_scene_spoken::SceneList scene;
    scene.sceneId = QStringLiteral("1");
    scene.icon = QStringLiteral("i.png");
    scene.systemInfo = QStringLiteral("sys");
    scene.sceneName = QStringLiteral("餐厅");
    scene.descInfo = QStringLiteral("desc");
    scene.prologue = QStringLiteral("Welcome");
    // The argument becomes the sceneId of the copy: "1" turns into "42".
    const auto copy = scene.copyWith(QStringLiteral("42"));
    // descInfo comes out as an empty string, neither the old "desc" nor null.
    QCOMPARE(testsupport::jsonText(copy.toJson()),
             QStringLiteral(R"({"sceneId":"42","icon":"i.png","systemInfo":"sys","sceneName":"餐厅","descInfo":"","prologue":"Welcome"})"));
}

// The picture a chip of the tag shows, as the app loads it; empty when it cannot be had.
QByteArray tagPicture(const QString &name)
{
    // Only the name is set, so the picture path is derived from the name alone.
    ai_chat_tokens::TagList tag;
    tag.name = name;
    // icon() gives a path without a prefix; ":/" makes it a lookup in the resources built into the
    // program, not on disk.
    QFile file(QStringLiteral(":/") + tag.icon());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Parsing stops at the root element. That is enough to tell an SVG from other content, but
    // errors further down the document are not noticed.
    QXmlStreamReader svg(bytes);
    return svg.readNextStartElement() && svg.name() == QLatin1String("svg") ? bytes : QByteArray();
}

// Used both to make the rows and as the set each row is compared against, so a name added here
// must also have a picture that differs from all the others.
const QStringList kQuickQuestions = {"详细用法", "固定搭配", "词根词缀", "例句", "出一道选择题", "语法分析",
                                     "句型和固定搭配", "句式拓展", "长难句解析", "语法讲解", "重点搭配"};

void TutorDataTest::tagIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sameAs"); // empty: a picture of its own
    for (const QString &name : kQuickQuestions)
        QTest::newRow(name.toUtf8()) << name << QString();
    QTest::newRow("unknown tag takes the usage picture") << "随便问问" << "详细用法";
}

void TutorDataTest::tagIcons()
{
    QFETCH(QString, name);
    QFETCH(QString, sameAs);
    const QByteArray picture = tagPicture(name);
    // Has to come before the comparisons: two pictures that could not be loaded are both empty and
    // would count as equal in the fallback row.
    QVERIFY2(!picture.isEmpty(), qPrintable(name));
    if (!sameAs.isEmpty()) {
        QCOMPARE(picture, tagPicture(sameAs));
        // The fallback picture is by design equal to one in the list, so going on to the loop
        // below would fail this row.
        return;
    }
    // Every other picture is loaded again and compared byte for byte; on a clash the message names
    // the other tag and the row name gives this one.
    for (const QString &other : kQuickQuestions)
        if (other != name)
            QVERIFY2(picture != tagPicture(other), qPrintable(other));
}

// Messages from storage are read leniently for type and role, where an unknown word gets a
// fallback, but strictly for id and text, where a wrong JSON type makes the message unreadable.
void TutorDataTest::storedMessages_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("round trip") << R"({"id":1,"text":"Hi","type":"text","role":"assistant","translatedText":"你好","sessionId":"s1"})"
                                << R"({"id":1,"text":"Hi","type":"text","role":"assistant","translatedText":"你好","sessionId":"s1"})";
    // The fallback is written back in place of the original word, so "video" is lost once the
    // message is saved again. Missing optional fields come back as null.
    QTest::newRow("unknown type loads as system")
        << R"({"id":2,"text":"x","type":"video","role":"user"})"
        << R"({"id":2,"text":"x","type":"system","role":"user","translatedText":null,"sessionId":null})";
    QTest::newRow("unknown role loads as undefined")
        << R"({"id":3,"text":"x","type":"hint","role":"teacher"})"
        << R"({"id":3,"text":"x","type":"hint","role":"undefined","translatedText":null,"sessionId":null})";
    // "undefined" is also what an unknown role is saved as, so reading it back must give the same
    // value for repeated saves to stay stable.
    QTest::newRow("stored undefined role stays") << R"({"id":3,"text":"x","type":"text","role":"undefined"})"
                                                 << R"({"id":3,"text":"x","type":"text","role":"undefined","translatedText":null,"sessionId":null})";
    QTest::newRow("id as text cannot be read") << R"({"id":"3","text":"x"})" << "fail:id";
    // A missing id fails with the same path as one of the wrong type; no default id is made up.
    QTest::newRow("id missing cannot be read") << R"({"text":"x"})" << "fail:id";
    QTest::newRow("text as number cannot be read") << R"({"id":3,"text":5})" << "fail:text";
}

void TutorDataTest::storedMessages()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(storedOutcome(input), expected);
}

void TutorDataTest::loadedMessageStartsIdle()
{
    ChatMessageModel original(5, spoken::ChatRoleEnum::assistant, QStringLiteral("Hello"), spoken::MessageType::text, true);
    // Playing state, translation state and display text are set by assignment here but read
    // through a call below, unlike isStreaming and text.
    original.isPlaying = true;
    original.isShowTranslation = true;
    // Differs from the full text on purpose: if loading filled displayText from either source, the
    // emptiness check below would fail.
    original.displayText = QStringLiteral("Hel");
    const auto loaded = ChatMessageModel::fromJson(original.toJson());
    QVERIFY(!loaded->isStreaming);
    QVERIFY(!loaded->isPlaying());
    QVERIFY(!loaded->isShowTranslation());
    QVERIFY(loaded->displayText().isEmpty());
    QCOMPARE(loaded->text, QStringLiteral("Hello"));
}

void TutorDataTest::playButtonLimit()
{
    // One emoji takes two UTF-16 units in a QString, so 299 of them have size() 598. A limit based
    // on size() would hide the button far too early.
    const QString emoji = QString::fromUtf8("😀");
    auto message = [](const QString &text) {
        return ChatMessageModel(1, spoken::ChatRoleEnum::assistant, text, spoken::MessageType::text);
    };
    // The limit is exclusive: 299 characters still show the button and 300 do not.
    QVERIFY(message(QString(299, QLatin1Char('a'))).isShowPlayButton());
    QVERIFY(!message(QString(300, QLatin1Char('a'))).isShowPlayButton());
    // A character outside the basic plane counts once.
    QVERIFY(message(emoji.repeated(299)).isShowPlayButton());
    QVERIFY(!message(emoji.repeated(300)).isShowPlayButton());
}

// closeAtEnd tells whether the test closes the reader after the last chunk. Rows with false must
// get their end from the stream itself; rows with true and an earlier end also show that closing
// does not report a second one.
void TutorDataTest::streamReader_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("closeAtEnd");
    QTest::addColumn<QString>("expected");
    // These lines carry no line feed, so each row can choose its own ending or leave it out.
    const QByteArray a = R"(data: {"type":"response.output_text.delta","delta":"Hel"})";
    const QByteArray b = R"(data: {"type":"response.output_text.delta","delta":"lo"})";
    const QByteArray zh = R"(data: {"type":"response.output_text.delta","delta":"你好"})";
    QTest::newRow("two pieces then done") << QList<QByteArray>{a + "\n" + b + "\ndata: [DONE]\n"} << false << "Hel|lo ends=1";
    // The first chunk stops after `data: {"type":"respo`. Nothing can be reported until the second
    // chunk brings the rest of the line and its line feed.
    QTest::newRow("line split across chunks") << QList<QByteArray>{a.left(20), a.mid(20) + "\n"} << true << "Hel ends=1";
    const QByteArray zhLine = zh + "\n";
    // The character takes three bytes in UTF-8, so one byte lands in the first chunk and two in
    // the second. Decoding chunk by chunk would spoil it; bytes have to be gathered into a full
    // line first.
    const qsizetype cut = zhLine.indexOf("你") + 1; // inside the first character's bytes
    QTest::newRow("character split across chunks") << QList<QByteArray>{zhLine.left(cut), zhLine.mid(cut)} << true
                                                    << "你好 ends=1";
    QTest::newRow("crlf lines") << QList<QByteArray>{a + "\r\n" + b + "\r\n"} << true << "Hel|lo ends=1";
    // Once [DONE] is seen, later lines give no pieces, and the close at the end adds nothing to
    // the count.
    QTest::newRow("data and blank then done") << QList<QByteArray>{"data: [DONE]\n" + a + "\n"} << true << " ends=1";
    // An empty data line is not an end marker: the piece after it still arrives.
    QTest::newRow("data alone is ignored") << QList<QByteArray>{"data:\n" + a + "\n"} << true << "Hel ends=1";
    QTest::newRow("event and comment lines ignored")
        << QList<QByteArray>{"event: message\n: keep-alive\n" + a + "\n"} << true << "Hel ends=1";
    QTest::newRow("empty delta gives nothing")
        << QList<QByteArray>{R"(data: {"type":"response.output_text.delta","delta":""})" "\n"} << true << " ends=1";
    // Three things could end this stream, the completed event, [DONE] and the close, yet only one
    // end is reported and the piece after them is dropped.
    QTest::newRow("completed then done ends once")
        << QList<QByteArray>{"data: {\"type\":\"response.completed\"}\ndata: [DONE]\n" + b + "\n"} << true << " ends=1";
    // Never closed by the test, so the single end proves that the failed event finishes the stream
    // by itself.
    QTest::newRow("failed finishes") << QList<QByteArray>{"data: {\"type\":\"response.failed\"}\n" + a + "\n"} << false
                                     << " ends=1";
    QTest::newRow("bad json skipped, later kept") << QList<QByteArray>{"data: {oops\n" + b + "\n"} << true << "lo ends=1";
    // The byte 0xff cannot occur in UTF-8. Only the line holding it is lost; the stream goes on.
    QTest::newRow("bad utf-8 skipped, later kept")
        << QList<QByteArray>{QByteArray("data: {\"type\":\"response.output_text.delta\",\"delta\":\"\xff\"}\n") + b + "\n"}
        << true << "lo ends=1";
    QTest::newRow("other event types ignored")
        << QList<QByteArray>{"data: {\"type\":\"response.created\"}\n" + a + "\n"} << true << "Hel ends=1";
    // The delta is well-formed JSON but is a deeply nested list instead of text. The reader must
    // drop this one line without exhausting the stack.
    QTest::newRow("event nested 100,000 levels skipped, later kept")
        << QList<QByteArray>{"data: {\"type\":\"response.output_text.delta\",\"delta\":" + deeplyNested() + "}\n" + b + "\n"}
        << true << "lo ends=1";
    // The second line is complete but lacks its line feed, so closing discards it and "lo" is not
    // reported.
    QTest::newRow("bytes after the last line feed are not read") << QList<QByteArray>{a + "\n" + b} << true
                                                                 << "Hel ends=1";
}

void TutorDataTest::streamReader()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, closeAtEnd);
    QFETCH(QString, expected);
    QCOMPARE(readStream(chunks, closeAtEnd ? std::optional<StreamEnd>(StreamEnd::finished) : std::nullopt), expected);
}

void TutorDataTest::requestBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    ai_chat_tokens::HuoShanReasoningAiToken token;
    token.endModel = QStringLiteral("m-1");
    // The expected texts have role before content, so they rely on Json keeping keys in the order
    // they were added.
    const Json userLast = Json::array({Json{{"role", "system"}, {"content", "s"}}, Json{{"role", "user"}, {"content", "u"}}});
    const Json assistantLast = Json::array({Json{{"role", "user"}, {"content", "u"}}, Json{{"role", "assistant"}, {"content", "a"}}});
    // The same messages as in the next row, but the streamed form leaves the last assistant entry
    // unmarked.
    QTest::newRow("stream") << testsupport::jsonText(net::AiToolApi::streamBody(assistantLast, token))
                            << R"({"model":"m-1","input":[{"role":"user","content":"u"},{"role":"assistant","content":"a"}],"thinking":{"type":"disabled"},"stream":true})";
    QTest::newRow("whole answer marks a last assistant entry partial")
        << testsupport::jsonText(net::AiToolApi::reasoningBody(assistantLast, token))
        << R"({"model":"m-1","input":[{"role":"user","content":"u"},{"role":"assistant","content":"a","partial":true}],"thinking":{"type":"disabled"},"stream":false})";
    // An empty credential gives an empty model string, not null or a missing key. The last entry
    // is from the user, so nothing is marked partial.
    QTest::newRow("whole answer without model")
        << testsupport::jsonText(net::AiToolApi::reasoningBody(userLast, {}))
        << R"({"model":"","input":[{"role":"system","content":"s"},{"role":"user","content":"u"}],"thinking":{"type":"disabled"},"stream":false})";
    ai_chat_tokens::QwToken qw;
    qw.modelType = QStringLiteral("qw-t");
    QTest::newRow("text generation") << testsupport::jsonText(net::AiToolApi::qianwenTranslateBody(userLast, qw))
                                     << R"({"model":"qw-t","input":{"messages":[{"role":"system","content":"s"},{"role":"user","content":"u"}]},"parameters":{"result_format":"message"}})";
    QTest::newRow("application chat with session")
        << testsupport::jsonText(net::AiToolApi::qianwenChatBody(QStringLiteral("hi"), QStringLiteral("s-9")))
        << R"({"input":{"prompt":"hi","session_id":"s-9"},"parameters":{"result_format":"message"},"extra_body":{"enable_thinking":false}})";
    // session_id is omitted altogether, not sent as an empty string.
    QTest::newRow("application chat, empty session left out")
        << testsupport::jsonText(net::AiToolApi::qianwenChatBody(QStringLiteral("hi"), QString()))
        << R"({"input":{"prompt":"hi"},"parameters":{"result_format":"message"},"extra_body":{"enable_thinking":false}})";
}

void TutorDataTest::requestBodies()
{
    // The bodies were already built while the table was filled, so this slot only compares two
    // texts.
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(body, expected);
}

void TutorDataTest::answers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Only output_text parts inside message items count: "Good " and "idea" are joined with
    // nothing between them, and the part of type "other" is skipped.
    QTest::newRow("reasoning joins output texts")
        << "reasoning"
        << QByteArray(R"({"output":[{"type":"reasoning"},{"type":"message","content":[{"type":"output_text","text":"Good "},{"type":"other","text":"x"},{"type":"output_text","text":"idea"}]}]})")
        << "Good idea";
    QTest::newRow("reasoning output not a list") << "reasoning" << QByteArray(R"({"output":{}})") << "<none>";
    // An answer whose joined text is empty counts as no answer, not as an empty one.
    QTest::newRow("reasoning empty join") << "reasoning" << QByteArray(R"({"output":[{"type":"message","content":[]}]})")
                                          << "<none>";
    // The nesting sits in the field that is compared with a known word, so even checking the type
    // must not walk through all its levels.
    QTest::newRow("reasoning item type nested 100,000 levels")
        << "reasoning" << QByteArray(R"({"output":[{"type":)" + deeplyNested() + R"(,"content":[]}]})") << "<none>";
    QTest::newRow("reasoning part type nested 100,000 levels")
        << "reasoning"
        << QByteArray(R"({"output":[{"type":"message","content":[{"type":)" + deeplyNested() + R"(,"text":"x"}]}]})")
        << "<none>";
    // The first choice has a number as content, so it is passed over and the next one with text is
    // used.
    QTest::newRow("translate first text content")
        << "translate" << QByteArray(R"({"output":{"choices":[{"message":{"content":5}},{"message":{"content":"你好"}}]}})")
        << "你好";
    QTest::newRow("translate not json") << "translate" << QByteArray("<html>") << "<none>";
    QTest::newRow("application chat") << "qianwen" << QByteArray(R"({"output":{"text":"Sure","session_id":"s1"}})")
                                      << "s1:Sure";
    // Good text alone is not enough: a session id of the wrong type rejects the whole answer.
    QTest::newRow("application chat session not text") << "qianwen"
                                                       << QByteArray(R"({"output":{"text":"Sure","session_id":1}})")
                                                       << "<none>";
}

void TutorDataTest::answers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // Stays in place when a reader returns nothing, because value_or() falls back to it and the
    // last branch is then not entered.
    QString got = QStringLiteral("<none>");
    if (kind == QLatin1String("reasoning"))
        got = net::AiToolApi::readReasoningAnswer(body).value_or(got);
    else if (kind == QLatin1String("translate"))
        got = net::AiToolApi::readTranslateAnswer(body).value_or(got);
    else if (const auto message = net::AiToolApi::readQianwenAnswer(body))
        got = message->sessionId + QLatin1Char(':') + message->text;
    QCOMPARE(got, expected);
}

void TutorDataTest::credentialUsability_data()
{
    QTest::addColumn<std::optional<qint64>>("expiresAt");
    QTest::addColumn<bool>("usable");
    // Must equal the time given to isUsable() in credentialUsability(), since the rows are offsets
    // from it.
    const qint64 now = 1767603600; // seconds
    // The margin is strict: exactly 60 s left is refused and 61 s is accepted.
    QTest::newRow("60 s left is not enough") << std::optional<qint64>(now + 60) << false;
    QTest::newRow("61 s left is used") << std::optional<qint64>(now + 61) << true;
    QTest::newRow("no expiry") << std::optional<qint64>() << false;
    QTest::newRow("zero expiry") << std::optional<qint64>(0) << false;
    // The expiry may also come in milliseconds: 1767603661 s is given as 1767603661000. The same
    // 60 s margin must hold after the unit is worked out from the value.
    QTest::newRow("milliseconds, 61 s left") << std::optional<qint64>((now + 61) * 1000) << true;
    QTest::newRow("milliseconds, 60 s left") << std::optional<qint64>((now + 60) * 1000) << false;
}

void TutorDataTest::credentialUsability()
{
    QFETCH(std::optional<qint64>, expiresAt);
    QFETCH(bool, usable);
    // The current time is passed in as a fixed value, so the outcome does not depend on when the
    // test runs.
    QCOMPARE(net::AiApi::isUsable(expiresAt, QDateTime::fromSecsSinceEpoch(1767603600)), usable);
}

QTEST_GUILESS_MAIN(TutorDataTest)
#include "tst_tutor_data.moc"
