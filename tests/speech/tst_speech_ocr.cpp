/*
 * Drives the picture-to-words client against a local fake HTTP server and a fake source of tokens.
 * Before each test, init() starts the server, puts its address into the token and routes a default
 * answer with the word "apple"; a test may then replace the route or the token. A picture goes in
 * through ocrWord(), and the tests look at the request received, the words returned, the toasts
 * and how many requests were made.
 */
#include "FakeHttpServer.h"
#include "SpeechTestSupport.h"

#include "common/utils/HuoShanOcrUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using media::HuoShanOcrUtils;
using media::wire::Json;
using speechtest::valueOf;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;

namespace {

const QString kPath = QStringLiteral("/api/v3/bots/chat/completions");

// Builds a chat answer with one choice. The content is normally a string that itself holds JSON,
// so it is parsed a second time by the client; a null content leaves the key out altogether.
Json answerWithContent(const Json &content)
{
    Json message = Json::object();
    if (!content.is_null())
        message["content"] = content;
    message["role"] = "assistant";
    // Json::array makes the single choice a list explicitly, since nested braces alone are read as
    // an object or a list depending on their shape.
    return {{"id", "c1"}, {"choices", Json::array({{{"finish_reason", "stop"}, {"index", 0}, {"message", message}}})}};
}

// 100,000 nested lists, 200 kB: far past any real answer, deep enough to overflow the stack of
// anything that copies or writes it out level by level.
QByteArray deeplyNested()
{
    constexpr int kLevels = 100000;
    return QByteArray(kLevels, '[') + QByteArray(kLevels, ']');
}

} // namespace

class SpeechOcrTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<speechtest::SpeechFixture> m_fixture;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<HuoShanOcrUtils> m_ocr;

    // Writes the head, then pads or cuts the file to exactly the given size. The size is part of
    // the name, so asking again for the same size overwrites the earlier picture. The suffix is
    // .png whatever the head says.
    QString pictureOf(qint64 bytes, const QByteArray &head = "\x89PNG")
    {
        const QString path = m_dir.filePath(QStringLiteral("photo-%1.png").arg(bytes));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write picture");
        file.write(head);
        file.resize(bytes);
        return path;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<speechtest::SpeechFixture>();
        m_server = std::make_unique<FakeHttpServer>();
        // The server has to listen before its address is put into the token below.
        QVERIFY(m_server->listen());
        media::huo_shan_ocr_bean::HuoShanOcrBean token;
        token.dashcodeUrl = m_server->url(kPath).toString();
        token.token = QStringLiteral("bot-token");
        token.botId = QStringLiteral("bot-42");
        m_fixture->api->ocrToken = token;
        m_server->route(kPath, FakeReply::json(answerWithContent(R"([{"word":"apple"}])")));
        m_ocr = std::make_unique<HuoShanOcrUtils>();
    }

    void cleanup()
    {
        // Taken down in reverse order, so the client goes before the server and the fakes it uses.
        m_ocr.reset();
        m_server.reset();
        m_fixture.reset();
    }

    void requestCarriesThePictureAsADataUrl()
    {
        // The bytes begin like a JPEG, yet the data URL below must say image/png: the type is not
        // taken from the content.
        const QString picture = pictureOf(300, "\xff\xd8\xff\xe0 jpeg bytes");
        QCOMPARE(valueOf(m_ocr->ocrWord(picture)), QStringLiteral("apple"));
        const auto request = m_server->last(kPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer bot-token"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string dataUrl = "data:image/png;base64," + file.readAll().toBase64().toStdString();
        const Json expected = Json::parse(R"({"messages":[{"role":"user","content":[{"type":"image_url","image_url":{"url":"U"}}]}],)"
                                          R"("model":"bot-42","thinking":{"type":"disabled"}})");
        Json body = request.json();
        QCOMPARE(body["messages"][0]["content"][0]["image_url"]["url"].get<std::string>(), dataUrl);
        // The picture has been compared on its own, so a short placeholder takes its place and the
        // rest of the body can be compared whole, where an extra or missing field would fail.
        body["messages"][0]["content"][0]["image_url"]["url"] = "U";
        QCOMPARE(body.dump(), expected.dump());
    }

    void sizeLimitIsSevenMebibytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("sent");
        // 7 * 1024 * 1024 = 7340032, and the limit itself is still allowed.
        QTest::newRow("exactly 7 MiB") << qint64(7340032) << true;
        QTest::newRow("one byte more") << qint64(7340033) << false;
    }

    void sizeLimitIsSevenMebibytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, sent);
        // Base64 turns 7 MiB into about 9.8 million characters, so the wait is longer than the
        // default.
        const QString words = valueOf(m_ocr->ocrWord(pictureOf(bytes)), 30000);
        QCOMPARE(words, sent ? QStringLiteral("apple") : QString());
        QCOMPARE(m_server->count(kPath), sent ? 1 : 0);
        // A picture that is too large is refused before a token is requested, not just before it
        // is sent.
        QCOMPARE(m_fixture->api->ocrTokenRequests, sent ? 1 : 0);
        QCOMPARE(*m_fixture->toasts, sent ? QStringList() : QStringList{QStringLiteral("文件超过7M")});
    }

    void missingPictureGivesTheSizeToast()
    {
        // A file that does not exist ends in the same toast and empty result as one that is too
        // large; the future does not fail.
        QCOMPARE(valueOf(m_ocr->ocrWord(m_dir.filePath(QStringLiteral("gone.png")))), QString());
        QCOMPARE(*m_fixture->toasts, QStringList{HuoShanOcrUtils::kTooLargeMessage});
    }

    void answersGiveTheirWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        const auto withContent = [](const Json &content) {
            return QByteArray::fromStdString(answerWithContent(content).dump());
        };
        // Only "apple" is left: the Chinese word and the empty one are dropped without leaving a
        // blank line.
        QTest::newRow("English, Chinese, empty") << 200
            << withContent(R"([{"word":"apple"},{"word":"苹果"},{"word":""}])") << "apple";
        // A bare string and an object without "word" are skipped, and the words around them are
        // still joined by a line break.
        QTest::newRow("plain text element skipped") << 200
            << withContent(R"([{"word":"pear"},"word",{"other":1},{"word":"plum"}])") << "pear\nplum";
        // One Chinese character is enough to drop the whole entry; "book" is not cut out of it.
        QTest::newRow("mixed English and Chinese dropped") << 200
            << withContent(R"([{"word":"book 书"},{"word":"desk"}])") << "desk";
        QTest::newRow("sentence without the text") << 200 << withContent("I see a cat.") << "";
        QTest::newRow("content not a list") << 200 << withContent(R"({"word":"apple"})") << "";
        QTest::newRow("content not JSON") << 200 << withContent("word: apple") << "";
        QTest::newRow("no content") << 200 << withContent(nullptr) << "";
        QTest::newRow("empty choices") << 200 << QByteArray(R"({"id":"c1","choices":[]})") << "";
        QTest::newRow("no choices") << 200 << QByteArray(R"({"id":"c1"})") << "";
        QTest::newRow("wrong shape") << 200 << QByteArray(R"({"choices":{"a":1}})") << "";
        // Built as plain text: moc reads a raw string's backslashes as escapes.
        const QByteArray apple = QByteArray::fromStdString(
            Json{{"index", 0}, {"message", {{"role", "assistant"}, {"content", R"([{"word":"apple"}])"}}}}.dump());
        // The choice beside the nested metadata is valid and would give "apple" on its own, so the
        // empty result shows that the whole answer is turned down.
        QTest::newRow("metadata nested 100,000 levels") << 200
            << QByteArray("{\"id\":\"c1\",\"metadata\":" + deeplyNested() + ",\"choices\":[" + apple + "]}") << "";
        // Here the nesting sits inside the content string, so it is met in the second parse. The
        // good entry "pear" is given up together with the nested one.
        QTest::newRow("word nested 100,000 levels") << 200
            << withContent(QString::fromLatin1("[{\"word\":" + deeplyNested() + "},{\"word\":\"pear\"}]").toStdString())
            << "";
        // The body would give "apple" with status 200; the status alone makes the result empty.
        QTest::newRow("HTTP 401") << 401 << withContent(R"([{"word":"apple"}])") << "";
    }

    void answersGiveTheirWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        // Replaces the default route from init(), so each row gets its own body and status.
        m_server->route(kPath, FakeReply::text(answer, "application/json", status));
        QCOMPARE(valueOf(m_ocr->ocrWord(pictureOf(100))), words);
        QVERIFY(m_fixture->toasts->isEmpty());
    }

    void failuresAfterTheTokenAreQuiet()
    {
        m_server->route(kPath, FakeReply::dropConnection());
        QCOMPARE(valueOf(m_ocr->ocrWord(pictureOf(100))), QString());
        // The count is remembered instead of assumed to be 1; what matters is that the next call
        // adds nothing to it.
        const int sentSoFar = m_server->count(kPath);

        auto token = m_fixture->api->ocrToken;
        token.dashcodeUrl = QStringLiteral("http://bots.example.com/chat");
        m_fixture->api->ocrToken = token;
        QCOMPARE(valueOf(m_ocr->ocrWord(pictureOf(100))), QString());
        QCOMPARE(m_server->count(kPath), sentSoFar);
        QVERIFY(m_fixture->toasts->isEmpty());

        token.botId.reset();
        m_fixture->api->ocrToken = token;
        auto noBot = m_ocr->ocrWord(pictureOf(100));
        // A missing bot id makes the future fail, whereas the cases above give empty text. valueOf
        // would end the process on a failed future, so this one is waited for and inspected
        // directly.
        QVERIFY(testsupport::waitForSettled(noBot));
        QVERIFY(noBot.isFailed());
    }
};

QTEST_GUILESS_MAIN(SpeechOcrTest)
#include "tst_speech_ocr.moc"
