/*
 * Tests how TtsManager turns a text into a playable sound file. It obtains a token from the fake
 * API, then either decodes the sound from its cache or asks the fake HTTP server for it, stores
 * the result and returns the path of a play copy. Each test gets fresh directories, server, clock
 * and manager, so cached sounds and tokens do not leak between tests. A test must call giveToken
 * before it speaks, unless it checks the case without a token.
 */
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "SpeechTestSupport.h"

#include "common/service/TtsManager.h"
#include "common/service/ServiceHttp.h"
#include "common/utils/MediaDirectories.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using media::TtsManager;
using media::wire::Json;
using media::wire::Number;
using speechtest::valueOf;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;

namespace {

// Split after \x00: a hex escape would swallow the "fa" of "fake" and leave the literal short.
const QByteArray kMp3 = QByteArray("ID3\x03\x00" "fake mp3 frames", 20) + QByteArray(64, '\xff');
const QString kPath = QStringLiteral("/api/v1/tts");

// A file that cannot be opened yields a visible marker, so a missing file is not mistaken for an
// empty one in a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class SpeechTtsTest : public QObject {
    Q_OBJECT

private:
    // Not released in cleanup but replaced by the next init, so the directory is still there while
    // the manager and the other objects are torn down.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<speechtest::SpeechFixture> m_fixture;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<TtsManager> m_tts;
    std::unique_ptr<testsupport::FakeClock> m_clock;

    // Sets what the fake API hands out when it is next asked. The request address comes from the
    // running server, so this works only after init.
    void giveToken(const std::optional<Number> &expiresAt, const QString &jwt = QStringLiteral("jwt-1"))
    {
        TtsManager::Token token;
        token.appId = QStringLiteral("tts-app");
        token.cluster = QStringLiteral("volcano_tts");
        token.expiresAt = expiresAt;
        token.jwtToken = jwt;
        token.requestUrl = m_server->url(kPath).toString();
        token.voiceType = QStringLiteral("en_female");
        m_fixture->api->ttsToken = token;
    }

    // Waits for the call to finish. An empty optional means there is nothing to play, which is how
    // the failures in these tests are reported.
    std::optional<QString> speak(const QString &text) { return valueOf(m_tts->getVoiceAndPlay(text)); }

private slots:
    // The directories, the fixture and the fake clock are set up before the manager is created, so
    // it works with them from the start.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        media::MediaDirectories::overrideForTesting(m_dir->filePath(QStringLiteral("documents")),
                                                    m_dir->filePath(QStringLiteral("cache")));
        m_fixture = std::make_unique<speechtest::SpeechFixture>();
        m_server = std::make_unique<FakeHttpServer>();
        QVERIFY(m_server->listen());
        // The default reply is a success with the sound as base64 text. Tests of failures put
        // another reply on the same path.
        m_server->route(kPath, FakeReply::json({{"code", 3000}, {"data", kMp3.toBase64().toStdString()}}));
        m_clock = std::make_unique<testsupport::FakeClock>();
        m_tts = std::make_unique<TtsManager>();
    }

    void cleanup()
    {
        m_tts.reset();
        m_clock.reset();
        m_server.reset();
        m_fixture.reset();
    }

    void synthesisRequestAndCacheFormat()
    {
        giveToken(Number(3600));
        const auto played = speak(QStringLiteral("Good morning."));
        QVERIFY(played);
        QCOMPARE(*played, TtsManager::playCopy(QStringLiteral("Good morning.")));
        QCOMPARE(readAll(*played), kMp3);
        QVERIFY(played->startsWith(m_dir->filePath(QStringLiteral("cache/play_cache"))));

        const QString key = TtsManager::cacheKey(QStringLiteral("Good morning."));
        QCOMPARE(key, QStringLiteral("062cfca2033e46a23950ad61925f8a45")); // MD5 of the text's UTF-8 bytes
        QCOMPARE(TtsManager::cacheFile(QStringLiteral("Good morning.")),
                 m_dir->filePath(QStringLiteral("documents/sound/")) + key + QStringLiteral(".sound"));
        // The cache file holds two base64 texts in a row, not one encoding of the joined bytes.
        // The key has 32 characters, so its part takes 44 including the padding, and the sound
        // starts right after it.
        QCOMPARE(readAll(TtsManager::cacheFile(QStringLiteral("Good morning."))), key.toUtf8().toBase64() + kMp3.toBase64());

        const auto request = m_server->last(kPath);
        QCOMPARE(request.method, QByteArray("POST"));
        // The real token travels in this header only; the token member in the body holds the fixed
        // word access_token.
        QCOMPARE(request.header("Authorization"), QByteArray("Jwt; jwt-1"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        Json body = request.json();
        const std::string reqid = body["request"]["reqid"].get<std::string>();
        // The pattern accepts a lower-case version 4 UUID without braces.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(QString::fromStdString(reqid))
                    .hasMatch());
        // The id is new for each request, so it is replaced by a fixed letter. Assigning to an
        // existing member keeps its position, and the rest can be compared as text, order
        // included.
        body["request"]["reqid"] = "R";
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(R"({"app":{"appid":"tts-app","token":"access_token","cluster":"volcano_tts"},)"
                                R"("user":{"uid":"learner-7"},"audio":{"voice_type":"en_female","encoding":"mp3"},)"
                                R"("request":{"reqid":"R","text":"Good morning.","operation":"query"}})"));
    }

    void tokenIsReusedUntil45SecondsBeforeExpiry()
    {
        // Each step speaks a different text, so each one misses the sound cache and sends a
        // request with the token then in use. The lifetime counts from receipt: 3600 - 45 = 3555,
        // so at 3554 seconds the token still serves.
        giveToken(Number(3600));
        QVERIFY(speak(QStringLiteral("one")));
        m_clock->advanceMs(3554 * 1000);
        QVERIFY(speak(QStringLiteral("two")));
        QCOMPARE(m_fixture->api->ttsTokenRequests, 1);
        m_clock->advanceMs(1000); // 3555 s after receipt
        // The new token value shows that the last request uses the fetched token and not just that
        // a fetch took place.
        giveToken(Number(3600), QStringLiteral("jwt-2"));
        QVERIFY(speak(QStringLiteral("three")));
        QCOMPARE(m_fixture->api->ttsTokenRequests, 2);
        QCOMPARE(m_server->last(kPath).header("Authorization"), QByteArray("Jwt; jwt-2"));
    }

    void tokenWithoutWholeLifetimeIsFetchedEveryTime_data()
    {
        QTest::addColumn<std::optional<Number>>("expiresAt");
        QTest::newRow("missing") << std::optional<Number>();
        QTest::newRow("zero") << std::optional<Number>(Number(0));
        // 3600.0 is a real number, not an integer, and so gives no usable lifetime although its
        // value would be long enough.
        QTest::newRow("real") << std::optional<Number>(Number(3600.0));
    }

    void tokenWithoutWholeLifetimeIsFetchedEveryTime()
    {
        QFETCH(std::optional<Number>, expiresAt);
        giveToken(expiresAt);
        QVERIFY(speak(QStringLiteral("one")));
        // Speaking the same text again still asks for a token, although the sound comes from the
        // cache. The token is thus needed before a cached sound is returned.
        QVERIFY(speak(QStringLiteral("one")));
        QCOMPARE(m_fixture->api->ttsTokenRequests, 2);
        QCOMPARE(m_server->count(kPath), 1); // the second is a cache hit
    }

    void cacheHitMakesNoRequestAndRebuildsThePlayCopy()
    {
        giveToken(Number(3600));
        const auto first = speak(QStringLiteral("Hello"));
        QVERIFY(first);
        const auto second = speak(QStringLiteral("Hello"));
        QCOMPARE(second, first);
        QCOMPARE(m_server->count(), 1);
        QCOMPARE(m_fixture->api->ttsTokenRequests, 1);

        // Only the play copy is deleted. The cache file remains, and the copy is rebuilt from it
        // at the same path without another request.
        QVERIFY(QFile::remove(*first));
        const auto rebuilt = speak(QStringLiteral("Hello"));
        QCOMPARE(rebuilt, first);
        QCOMPARE(readAll(*rebuilt), kMp3);
        QCOMPARE(m_server->count(), 1);

        // The key is made from the text as it stands, so a change of case alone gives another
        // cache file and a new request.
        QVERIFY(speak(QStringLiteral("hello")));
        QCOMPARE(m_server->count(), 2);
        QVERIFY(TtsManager::cacheFile(QStringLiteral("hello")) != TtsManager::cacheFile(QStringLiteral("Hello")));
    }

    void noLearnerGivesNothing()
    {
        // Without a token there is no address to call, so the result is empty and the server sees
        // nothing.
        m_fixture->api->ttsToken.reset();
        QCOMPARE(speak(QStringLiteral("Hello")), std::optional<QString>());
        QCOMPARE(m_server->count(), 0);
    }

    void failedSynthesisLeavesNoCacheEntry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no data") << 200 << QByteArray(R"({"code":3001,"message":"bad"})");
        QTest::newRow("not base64") << 200 << QByteArray(R"({"data":"@@not base64@@"})");
        // This body holds valid base64, so it is the status alone that must keep it out of the
        // cache.
        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"data":"AAAA"})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    }

    void failedSynthesisLeavesNoCacheEntry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        giveToken(Number(3600));
        m_server->route(kPath, FakeReply::text(body, "application/json", status));
        QCOMPARE(speak(QStringLiteral("Hello")), std::optional<QString>());
        // A cache entry left behind here would be played on later calls instead of a new attempt.
        // The failure also stays silent, with no message to the user.
        QVERIFY(!QFile::exists(TtsManager::cacheFile(QStringLiteral("Hello"))));
        QVERIFY(m_fixture->toasts->isEmpty());
    }

    void onlyHttpsOrLoopbackAddressesAreCalled()
    {
        giveToken(Number(3600));
        // Only the address changes, to plain HTTP on a remote host, so the empty result cannot
        // come from another part of the token.
        auto token = *m_fixture->api->ttsToken;
        token.requestUrl = QStringLiteral("http://tts.example.com/api/v1/tts");
        m_fixture->api->ttsToken = token;
        QCOMPARE(speak(QStringLiteral("Hello")), std::optional<QString>());
        // The scheme decides here: HTTPS to a remote host passes, while a local file address is
        // refused.
        QVERIFY(media::ServiceHttp::isAllowedServiceUrl(QUrl(QStringLiteral("https://tts.example.com/x"))));
        QVERIFY(!media::ServiceHttp::isAllowedServiceUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
    }
};

QTEST_GUILESS_MAIN(SpeechTtsTest)
#include "tst_speech_tts.moc"
