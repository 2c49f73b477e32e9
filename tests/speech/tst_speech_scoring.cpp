/*
 * Tests speech scoring from the request frames to the result shown to the user. StUtils builds the
 * signed connect and start frames and turns an answer into a VoiceDto; OtherHttp uploads a
 * recording with those frames to a fake HTTP server, whose captured requests are then inspected.
 * The database and the recording are made once and shared by all tests, while the server, client
 * and fixture are renewed around each test. A test that changes the database must therefore put it
 * back.
 */
#include "FakeHttpServer.h"
#include "SpeechTestSupport.h"

#include "common/config/AppSettings.h"
#include "common/repository/model/StData.h"
#include "common/repository/model/VoiceDto.h"
#include "common/repository/model/VoiceWordDto.h"
#include "common/service/OtherHttp.h"
#include "common/utils/MediaDirectories.h"
#include "common/utils/SqlUtils.h"
#include "common/utils/StUtils.h"
#include "core/channel/ChannelNames.h"
#include "core/channel/ServiceRegistry.h"
#include "services/EncryptedSqliteService.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using media::StUtils;
using media::voice_dto::VoiceDto;
using media::wire::Json;
using speechtest::valueOf;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;

namespace {

const QString kAppId = QStringLiteral("app-id-1");
const QString kAppKey = QStringLiteral("app-key-1");
// Both frames carry and sign this value. The upload tests expect the client to send exactly the
// same one, so it has to match the time in effect while they run.
const QString kTimestamp = QStringLiteral("1700000000123");

// Golden texts, signatures computed independently of this code base.
const QString kConnectSig = QStringLiteral("95b632ae9c6d62db52e6792dea02293420119926");
// Compared as text, so member order matters. The quotes in refText are both the closing form ”,
// which is what an upload must send for plain double quotes.
const QString kSentenceFrames = QStringLiteral(
    R"({"connect":{"cmd":"connect","param":{"sdk":{"protocol":2,"version":16777472,"source":9},)"
    R"("app":{"applicationId":"app-id-1","sig":"95b632ae9c6d62db52e6792dea02293420119926","timestamp":"1700000000123"}}},)"
    R"("start":{"cmd":"start","param":{"app":{"applicationId":"app-id-1","timestamp":"1700000000123",)"
    R"("sig":"b1bd1078c25f0afcce15127c5a88a72f952552c9","userId":"u42"},)"
    R"("audio":{"sampleBytes":2,"channel":1,"sampleRate":16000,"audioType":"aac"},)"
    R"("request":{"dict_type":"IPA88","dict_dialect":"en_br","refText":"He said ”hi”.","coreType":"sent.eval.pro"}}}})");
// Differs from the sentence frames in more than the text: the sample rate is 44100 instead of
// 16000, there is no dict_dialect, and the given pronunciation is sent under customized_pron,
// keyed by the word itself.
const QString kWordFrames = QStringLiteral(
    R"({"connect":{"cmd":"connect","param":{"sdk":{"protocol":2,"version":16777472,"source":9},)"
    R"("app":{"applicationId":"app-id-1","sig":"95b632ae9c6d62db52e6792dea02293420119926","timestamp":"1700000000123"}}},)"
    R"("start":{"cmd":"start","param":{"app":{"applicationId":"app-id-1","timestamp":"1700000000123",)"
    R"("sig":"3ec9e9b735b373deaf418da0bbdf99f66e1ec809","userId":"Ab3dEf9Z"},)"
    R"("audio":{"sampleBytes":2,"channel":1,"sampleRate":44100,"audioType":"aac"},)"
    R"("request":{"dict_type":"IPA88","refText":"apple","coreType":"word.eval",)"
    R"("customized_pron":{"type":"IPA88","pron":{"apple":["ˈæpl"]}}}}}})");

// Builds a minimal successful answer. The fluency is fixed at 90.5, so tests that need another
// value, or none, write their own result.
Json sentenceAnswer(const Json &overall, const Json &words)
{
    return Json{{"result", {{"overall", overall}, {"fluency", 90.5}, {"words", words}}}};
}

Json word(const std::string &text, const Json &overall)
{
    return Json{{"word", text}, {"scores", {{"overall", overall}}}};
}

// Passing both ends of the byte array gives the parser the exact length, without relying on a
// closing zero byte.
Json parseJson(const QByteArray &text) { return Json::parse(text.constBegin(), text.constEnd()); }

} // namespace

class SpeechScoringTest : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the directory, declared first, outlives the
    // database object whose files lie in it.
    QTemporaryDir m_dir;
    std::unique_ptr<media::SqlUtilsMobile> m_db;
    std::unique_ptr<speechtest::SpeechFixture> m_fixture;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<media::OtherHttp> m_client;
    QString m_recording;

private slots:
    // The database service and the three settings must be in place before the database object is
    // initialised. The later tests rely on the credentials given here, since the expected
    // signatures are made from the same id and key.
    void initTestCase()
    {
        auto &registry = core::channel::ServiceRegistry::instance();
        host::EncryptedSqliteService::registerWith(
            registry.registrarFor(core::channel::names::kEncryptedSqlite), m_dir.filePath(QStringLiteral("db")));
        auto &settings = core::AppSettings::instance();
        settings.setOverride(media::SqlInfo::kPasswordKey, QStringLiteral("pw"));
        settings.setOverride(media::SqlInfo::kStIdKey, kAppId);
        settings.setOverride(media::SqlInfo::kStKeyKey, kAppKey);
        m_db = std::make_unique<media::SqlUtilsMobile>();
        // Opening is asynchronous, so the test waits up to 20 seconds for it to settle. A settled
        // call may still have failed, which is why isOpen is checked as well.
        QVERIFY(testsupport::waitForSettled(m_db->init(), 20000));
        QVERIFY(m_db->isOpen());

        m_recording = m_dir.filePath(QStringLiteral("s1.wav"));
        QFile file(m_recording);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The explicit length of 16 keeps the four zero bytes, at which a plain C string would
        // end. With the 200 filler bytes the file has 216 bytes, and it is closed when the QFile
        // leaves scope.
        file.write(QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) + QByteArray(200, '\x01'));
    }

    void init()
    {
        m_fixture = std::make_unique<speechtest::SpeechFixture>();
        m_server = std::make_unique<FakeHttpServer>();
        QVERIFY(m_server->listen());
        // The client works on the shared database, so the stored credentials carry over from test
        // to test. Its base address can only be set once the server is listening.
        m_client = std::make_unique<media::OtherHttp>(*m_db);
        m_client->setBaseUrl(m_server->url(QStringLiteral("/")));
    }

    // Tears down in the reverse order of init, so the client is gone before the server and fixture
    // it was used with.
    void cleanup()
    {
        m_client.reset();
        m_server.reset();
        m_fixture.reset();
    }

    void framesAndSignaturesAreGolden()
    {
        // The quotes are already in the closing form here, so this checks the frames alone. The
        // upload test covers the replacement of plain quotes.
        QCOMPARE(StUtils::buildSentenceParam(kAppId, kAppKey, QStringLiteral("u42"),
                                             QStringLiteral("He said ”hi”."), kTimestamp),
                 kSentenceFrames);
        QCOMPARE(StUtils::buildWordParam(kAppId, kAppKey, QStringLiteral("Ab3dEf9Z"), QStringLiteral("apple"),
                                         QStringLiteral("ˈæpl"), kTimestamp),
                 kWordFrames);
        // Without a user id the start signature signs the same text as the connect one.
        QCOMPARE(StUtils::startSignature(kAppId, kTimestamp, QString(), kAppKey), kConnectSig);
    }

    void sentenceRequestReachesTheService()
    {
        m_server->route(media::OtherHttp::kSentencePath,
                        FakeReply::json(sentenceAnswer(85, Json::array({word("_Hello", 80)}))));
        // The sentence goes in with plain double quotes, yet the frames checked at the end contain
        // ”hi”, so the replacement happens on the way to the request.
        const VoiceDto dto = valueOf(m_client->uploadStVoiceFile(m_recording, QStringLiteral("He said \"hi\"."),
                                                                 QStringLiteral("u42")));
        QVERIFY(!dto.isFailure());
        // The overall score of 85 fills score, pronAccuracy and pronCompletion alike; only
        // pronFluency comes from the fluency value. The word "_Hello" loses its underscore and
        // gets underLine 1 for it, and its score of 80 gives colour 1.
        QCOMPARE(dto.toJsonText(),
                 QStringLiteral(R"({"score":"85","pronFluency":"90.5","pronAccuracy":"85","pronCompletion":"85",)"
                                R"("textScoreList":[{"words":"Hello","wordsColorType":1,"underLine":1}]})"));

        QCOMPARE(m_server->count(), 1);
        const auto request = m_server->last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/sent.eval.pro"));
        QCOMPARE(request.header("Request-Index"), QByteArray("0"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
        // The scoring request must not carry a token header; it is authorised by the signatures
        // inside the text part.
        QVERIFY(!request.hasHeader("token"));
        const auto parts = request.multipart();
        // The order of the parts is checked too: the recording first, byte for byte as on disk,
        // then the frames.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QByteArray("audio"));
        QCOMPARE(parts[0].fileName, QByteArray("s1.wav"));
        QFile file(m_recording);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(parts[0].body, file.readAll());
        QCOMPARE(parts[1].name, QByteArray("text"));
        QCOMPARE(QString::fromUtf8(parts[1].body), kSentenceFrames);
    }

    void wordRequestReachesTheService()
    {
        // An errId of 0 next to a result counts as success, so a failure cannot be recognised by
        // the mere presence of errId.
        const Json answer = {{"errId", 0}, {"result", {{"overall", 77}, {"words", Json::array({word("apple", 77)})}}}};
        m_server->route(media::OtherHttp::kWordPath, FakeReply::json(answer));
        const auto dto = valueOf(m_client->uploadStVoiceWordFile(m_recording, QStringLiteral("apple"),
                                                                 QStringLiteral("ˈæpl")));
        QVERIFY(!dto.failed);
        QCOMPARE(dto.result->words->at(0).scores->overall->toDouble(), 77.0);

        const auto request = m_server->last();
        QCOMPARE(request.path, QStringLiteral("/word.eval"));
        QCOMPARE(request.header("Request-Index"), QByteArray("0"));
        const auto parts = request.multipart();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QByteArray("audio"));
        QCOMPARE(parts[1].name, QByteArray("text"));
        // The word upload takes no user id and makes up a random one of eight letters or digits.
        // It is read back from the sent frame so that the expected text, whose signature depends
        // on it, can be rebuilt.
        const Json frames = parseJson(parts[1].body);
        const QString userId = QString::fromStdString(frames["start"]["param"]["app"]["userId"].get<std::string>());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{8}$")).match(userId).hasMatch());
        // Same frames as the golden text once the random user id is put in.
        QCOMPARE(QString::fromUtf8(parts[1].body),
                 StUtils::buildWordParam(kAppId, kAppKey, userId, QStringLiteral("apple"), QStringLiteral("ˈæpl"),
                                         kTimestamp));
    }

    void wordScoresMapToColourClasses_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<int>("colour");
        // The rows sit on the edges of the classes: 80 still gives 1, 79.9 and 60 give 2, and 59
        // gives 3. A negative score falls into class 3 as well and is not treated as an error.
        QTest::newRow("80 good") << 80.0 << true << 1;
        QTest::newRow("79.9 fair") << 79.9 << false << 2;
        QTest::newRow("60 fair") << 60.0 << true << 2;
        QTest::newRow("59 poor") << 59.0 << true << 3;
        QTest::newRow("-1 poor") << -1.0 << true << 3;
    }

    void wordScoresMapToColourClasses()
    {
        QFETCH(double, score);
        QFETCH(bool, integer);
        QFETCH(int, colour);
        // JSON keeps integers and reals apart, so the flag decides whether the converter sees 80
        // or 79.9 in its own number form. Casting 79.9 would cut it to 79 and miss the edge.
        const Json overall = integer ? Json(std::int64_t(score)) : Json(score);
        const VoiceDto dto = StUtils::buildResultBean(sentenceAnswer(70, Json::array({word("x", overall)})));
        QCOMPARE(dto.textScoreList.size(), std::size_t(1));
        QCOMPARE(dto.textScoreList[0].wordsColorType, std::int64_t(colour));
    }

    void overallAndFluencyBecomeTexts_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("fluency");
        // The number form carries over into the text: 85 becomes "85" without a decimal point, and
        // 72.5 stays "72.5".
        QTest::newRow("integer") << QByteArray(R"({"overall":85,"fluency":90,"words":[]})") << "85" << "90";
        QTest::newRow("real") << QByteArray(R"({"overall":72.5,"fluency":60.25,"words":[]})") << "72.5" << "60.25";
        // A score of zero is a valid result and does not wipe the fluency. In the next row the
        // overall of -3 becomes "0", and the fluency, which is missing there, also reads "0"
        // instead of failing the call.
        QTest::newRow("zero keeps fluency") << QByteArray(R"({"overall":0,"fluency":40,"words":[]})") << "0" << "40";
        QTest::newRow("negative") << QByteArray(R"({"overall":-3,"words":[]})") << "0" << "0";
    }

    void overallAndFluencyBecomeTexts()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, score);
        QFETCH(QString, fluency);
        const VoiceDto dto = StUtils::buildResultBean(Json{{"result", parseJson(result)}});
        QCOMPARE(dto.score, score);
        QCOMPARE(dto.pronAccuracy, score);
        QCOMPARE(dto.pronCompletion, score);
        QCOMPARE(dto.pronFluency, fluency);
        QVERIFY(dto.textScoreList.empty());
        QVERIFY(!dto.isFailure());
    }

    // Only an underscore at the start sets underLine, but underscores are removed wherever they
    // stand: "_over_due" gives "overdue" with 1, and "in_side" gives "inside" with 0.
    void underscoresMarkAndLeaveTheWord()
    {
        const VoiceDto dto = StUtils::buildResultBean(
            sentenceAnswer(70, Json::array({word("_over_due", 90), word("in_side", 90)})));
        QCOMPARE(dto.textScoreList[0].words, QStringLiteral("overdue"));
        QCOMPARE(dto.textScoreList[0].underLine, std::int64_t(1));
        QCOMPARE(dto.textScoreList[1].words, QStringLiteral("inside"));
        QCOMPARE(dto.textScoreList[1].underLine, std::int64_t(0));
    }

    void malformedResultFailsTheCall()
    {
        // Unlike a missing fluency, a missing overall throws. So do a word without scores and an
        // errId sent as text, which means the caller gets an exception here and not the failure
        // mark.
        QVERIFY_THROWS_EXCEPTION(media::wire::WireError,
                                 StUtils::buildResultBean(Json{{"result", {{"words", Json::array()}}}}));
        QVERIFY_THROWS_EXCEPTION(media::wire::WireError,
                                 StUtils::buildResultBean(sentenceAnswer(70, Json::array({{{"word", "x"}}}))));
        QVERIFY_THROWS_EXCEPTION(media::wire::WireError, StUtils::buildResultBean(Json{{"errId", "40092"}}));
    }

    void failuresGiveTheFailureMark_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("hides");
        // A reply with an error status shows the general message and leaves the loading display
        // alone, while a dropped connection also hides it once. The status and body of the network
        // row are not used, because drop selects another reply.
        QTest::newRow("HTTP 500") << 500 << QByteArray("{}") << false << media::OtherHttp::kFailedMessage << 0;
        QTest::newRow("network") << 0 << QByteArray() << true << media::OtherHttp::kFailedMessage << 1;
        // The code 40092 has its own message although the HTTP status is 200. Another code without
        // a result, as in the next row, gives the failure mark with no message at all.
        QTest::newRow("too long") << 200 << QByteArray(R"({"errId":40092,"error":"too long"})") << false
                                  << StUtils::kSentenceTooLongMessage << 0;
        QTest::newRow("no result") << 200 << QByteArray(R"({"errId":41030,"error":"bad audio"})") << false
                                   << QString() << 0;
    }

    void failuresGiveTheFailureMark()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        QFETCH(int, hides);
        m_server->route(media::OtherHttp::kSentencePath,
                        drop ? FakeReply::dropConnection() : FakeReply::text(body, "application/json", status));
        const VoiceDto dto = valueOf(m_client->uploadStVoiceFile(m_recording, QStringLiteral("Hi."), QString()));
        QVERIFY(dto.isFailure());
        // The failure differs from an empty result only in its mark, so its JSON text alone cannot
        // reveal it.
        QCOMPARE(dto.toJsonText(), VoiceDto().toJsonText());
        // An empty toast column means that no message may appear; otherwise exactly that one
        // message must.
        QCOMPARE(*m_fixture->toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(*m_fixture->loadingHides, hides);
    }

    void wordFailuresGiveTheFailureMark()
    {
        m_server->enqueue(media::OtherHttp::kWordPath, FakeReply::withStatus(500));
        auto failed = valueOf(m_client->uploadStVoiceWordFile(m_recording, QStringLiteral("apple"), QString()));
        QVERIFY(failed.failed);
        // After an HTTP error there is no answer to keep, so only the flag is set. The too-long
        // answer below is also flagged as failed but keeps its errId.
        QVERIFY(!failed.errId && !failed.result);

        m_server->enqueue(media::OtherHttp::kWordPath, FakeReply::json({{"errId", 40092}, {"error", "long"}}));
        auto tooLong = valueOf(m_client->uploadStVoiceWordFile(m_recording, QStringLiteral("apple"), QString()));
        QVERIFY(tooLong.failed);
        QCOMPARE(tooLong.errId.value_or(0), std::int64_t(40092));
        // The fixture gathers messages over both calls, hence two entries in call order. The
        // second is the word message, not the one used for sentences.
        QCOMPARE(*m_fixture->toasts,
                 (QStringList{media::OtherHttp::kFailedMessage, media::OtherHttp::kWordTooLongMessage}));
    }

    void networkImageIsDownloadedAsBytes()
    {
        const QByteArray png("\x89PNG\r\n\x1a\n picture", 17);
        m_server->route(QStringLiteral("/qr.png"), FakeReply::text(png, "image/png"));
        QCOMPARE(valueOf(m_client->getNetworkImage(m_server->url(QStringLiteral("/qr.png")))), png);
        // No route exists for this path. The download then fails as a call, whereas an upload
        // turns an HTTP error into a failure mark.
        auto missing = m_client->getNetworkImage(m_server->url(QStringLiteral("/gone.png")));
        QVERIFY(testsupport::waitForSettled(missing));
        QVERIFY(missing.isFailed());
    }

    void missingCredentialsOrRecordingFailTheCall()
    {
        // The upload needs the key from this table row, and removing the row makes the call itself
        // fail instead of returning a failure mark.
        valueOf(m_db->deleteRows(QStringLiteral("DELETE FROM sys_dic WHERE id = ?"), {media::SqlUtilsMobile::kStKeyRow}));
        auto noKey = m_client->uploadStVoiceFile(m_recording, QStringLiteral("Hi"), QString());
        QVERIFY(testsupport::waitForSettled(noKey));
        QVERIFY(noKey.isFailed());
        // The database is shared by the whole class, so the row must go back. The next call needs
        // it too, as it should fail for the missing recording and not for the key.
        valueOf(m_db->insert(QStringLiteral("insert into sys_dic values (?,?)"), {media::SqlUtilsMobile::kStKeyRow, kAppKey}));

        auto missingFile = m_client->uploadStVoiceFile(m_dir.filePath(QStringLiteral("none.wav")), "Hi", {});
        QVERIFY(testsupport::waitForSettled(missingFile));
        QVERIFY(missingFile.isFailed());
        // Both calls stop before anything is sent, and neither shows a message.
        QCOMPARE(m_server->count(), 0);
        QVERIFY(m_fixture->toasts->isEmpty());
    }
};

QTEST_GUILESS_MAIN(SpeechScoringTest)
#include "tst_speech_scoring.moc"
