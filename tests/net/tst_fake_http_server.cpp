/*
 * Drives a FakeHttpServer with a real QNetworkAccessManager and checks both ends of the exchange.
 * A test sets up a route or a queued reply, sends a request, lets finished() run the event loop
 * until the reply ends, then reads the reply and, in some tests, what the server recorded. The
 * stall and hold tests look at the reply while it is still open, so they call finished() only
 * after cutting or releasing it. Server and manager are made anew before each test, so no route or
 * count carries over.
 */
#include "FakeHttpServer.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using testsupport::FakeHttpServer;
using testsupport::FakeReply;

// The loopback fake that every network test relies on: what it records and how it answers.
class FakeHttpServerTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds init() by its name and calls it before each test function and again before each
    // data row.
    void init();
    void recordsMethodPathQueryHeadersAndBody();
    void capturesMultipartParts();
    void playsChunkedAndDelayedReplies();
    void stalledStreamEndsOnlyWhenCut();
    void dropsTheConnection();
    void holdsUntilReleased();
    void queuedRepliesComeBeforeRoutes();
    void answersByteRanges_data();
    void answersByteRanges();

private:
    QNetworkReply *finished(QNetworkReply *reply, int timeoutMs = 5000);
    std::unique_ptr<FakeHttpServer> m_server;
    // Declared after the server and so destroyed before it, together with the replies that
    // finished() made its children.
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

void FakeHttpServerTest::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->listen());
    m_manager = std::make_unique<QNetworkAccessManager>();
}

// Hands the reply to the manager, so callers don't delete it and can use it until the next init().
// After a timeout the reply comes back unfinished and without a report; the caller's own checks
// have to notice.
QNetworkReply *FakeHttpServerTest::finished(QNetworkReply *reply, int timeoutMs)
{
    reply->setParent(m_manager.get());
    if (!reply->isFinished())
        (void)QTest::qWaitFor([reply]() { return reply->isFinished(); }, timeoutMs);
    return reply;
}

void FakeHttpServerTest::recordsMethodPathQueryHeadersAndBody()
{
    m_server->route("POST", "/book/list", FakeReply::envelope(nlohmann::ordered_json{{"a", 1}}));
    // The escaped bytes are the UTF-8 form of the single character expected below, so queryValue()
    // must decode. The route must match although it is registered without the query.
    QNetworkRequest request(m_server->url("/book/list?login=true&name=%E4%B9%A6"));
    request.setRawHeader("token", "t-1");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    auto *reply = finished(m_manager->post(request, R"({"bookId":5})"));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(nlohmann::ordered_json::parse(reply->readAll().toStdString())["data"]["a"].get<int>(), 1);

    const auto seen = m_server->last("/book/list");
    QCOMPARE(seen.method, QByteArray("POST"));
    QCOMPARE(seen.queryValue("login"), QStringLiteral("true"));
    QCOMPARE(seen.queryValue("name"), QStringLiteral("书"));
    // Sent as "token" and looked up as "TOKEN", because header names are compared without regard
    // to case.
    QCOMPARE(seen.header("TOKEN"), QByteArray("t-1"));
    QCOMPARE(seen.json()["bookId"].get<int>(), 5);
}

void FakeHttpServerTest::capturesMultipartParts()
{
    m_server->route("/upload", FakeReply::json({{"ok", true}}));
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="text")");
    text.setBody(R"({"request":"x"})");
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="audio"; filename="a.wav")");
    file.setHeader(QNetworkRequest::ContentTypeHeader, "audio/wav");
    // The explicit length keeps the zero byte after "RIFF" and what follows it; from the literal
    // alone the array would end after 4 bytes instead of 7.
    file.setBody(QByteArray("RIFF\0\1\2", 7));
    multi->append(text);
    multi->append(file);
    auto *reply = finished(m_manager->post(QNetworkRequest(m_server->url("/upload")), multi));
    // post() does not take ownership of the multipart object, which must live until sending is
    // over. As a child of the reply it is deleted with it.
    multi->setParent(reply);
    QCOMPARE(reply->error(), QNetworkReply::NoError);

    const auto parts = m_server->last().multipart();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].name, QByteArray("text"));
    QCOMPARE(parts[0].body, QByteArray(R"({"request":"x"})"));
    QCOMPARE(parts[1].fileName, QByteArray("a.wav"));
    QCOMPARE(parts[1].contentType, QByteArray("audio/wav"));
    QCOMPARE(parts[1].body, QByteArray("RIFF\0\1\2", 7));
}

void FakeHttpServerTest::playsChunkedAndDelayedReplies()
{
    // The body has 22 bytes, so pieces of 5 make four full ones and a last one of 2.
    m_server->route("/stream", FakeReply::text("data: one\n\ndata: two\n\n", "text/event-stream").chunked(5, 10));
    auto *reply = m_manager->get(QNetworkRequest(m_server->url("/stream")));
    // Attached before the event loop runs, so no signal is missed. The spy only counts; the bytes
    // stay in the reply for readAll().
    QSignalSpy pieces(reply, &QNetworkReply::readyRead);
    finished(reply);
    QCOMPARE(reply->readAll(), QByteArray("data: one\n\ndata: two\n\n"));
    // Not compared with five, since Qt may announce several pieces with one signal.
    QVERIFY(pieces.size() > 1);

    m_server->route("/slow", FakeReply::withStatus(503).withDelay(300));
    QElapsedTimer clock;
    clock.start();
    auto *slow = finished(m_manager->get(QNetworkRequest(m_server->url("/slow"))));
    // The bound lies 50 ms under the delay of 300, so a timer that fires slightly early does not
    // fail the test.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
}

void FakeHttpServerTest::stalledStreamEndsOnlyWhenCut()
{
    m_server->route("/stream", FakeReply::text("data: one\n\ndata: two\n\n", "text/event-stream").chunked(5).stallAfterChunks(1));
    auto *reply = m_manager->get(QNetworkRequest(m_server->url("/stream")));
    QByteArray received;
    connect(reply, &QNetworkReply::readyRead, this, [reply, &received]() { received += reply->readAll(); });
    // One piece of 5 bytes arrives before the stall, which is exactly "data:".
    QTRY_COMPARE(received, QByteArray("data:"));
    QVERIFY(!reply->isFinished());
    m_server->closeAllConnections();
    QVERIFY(finished(reply)->isFinished());
    // The rest never comes. Whether the client calls the cut an error is Qt's to say: it ends
    // the reply with RemoteHostClosedError or, when its network thread notices the close at
    // another moment, without an error.
    QCOMPARE(received + reply->readAll(), QByteArray("data:"));
}

void FakeHttpServerTest::dropsTheConnection()
{
    m_server->route("/gone", FakeReply::dropConnection());
    auto *reply = finished(m_manager->get(QNetworkRequest(m_server->url("/gone"))));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    // The attribute is set from a status line, so an invalid one shows that the connection ended
    // before any response began.
    QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
}

void FakeHttpServerTest::holdsUntilReleased()
{
    m_server->route("/held", FakeReply::text("first").held());
    auto *reply = m_manager->get(QNetworkRequest(m_server->url("/held")));
    QVERIFY(m_server->waitForRequests(1));
    // Gives a reply that was wrongly sent at once the time to arrive; without this pause the next
    // check could pass too early.
    QTest::qWait(50);
    QVERIFY(!reply->isFinished());
    QCOMPARE(m_server->heldCount(), 1);
    QVERIFY(m_server->release(FakeReply::text("replaced")));
    finished(reply);
    QCOMPARE(reply->readAll(), QByteArray("replaced"));
    // The one held reply is gone by now, so release() has nothing to send and returns false.
    QVERIFY(!m_server->release());
}

void FakeHttpServerTest::queuedRepliesComeBeforeRoutes()
{
    m_server->route("/n", FakeReply::text("route"));
    m_server->enqueue("/n", FakeReply::text("once"));
    QCOMPARE(finished(m_manager->get(QNetworkRequest(m_server->url("/n"))))->readAll(), QByteArray("once"));
    QCOMPARE(finished(m_manager->get(QNetworkRequest(m_server->url("/n"))))->readAll(), QByteArray("route"));
    // With neither a queued reply, a route nor a default reply for the path, the server answers
    // 404.
    QCOMPARE(finished(m_manager->get(QNetworkRequest(m_server->url("/other"))))->attribute(
                 QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    QCOMPARE(m_server->count("/n"), 2);
}

void FakeHttpServerTest::answersByteRanges_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentRange");
    // The body's ten bytes have positions 0 to 9 and a range includes both ends, so 2-4 gives
    // three bytes. An end past the body is cut back to 9, but a start of 10 has no byte to give
    // and yields 416 with only the total length.
    QTest::newRow("none") << QByteArray() << 200 << QByteArray("0123456789") << QByteArray();
    QTest::newRow("closed") << QByteArray("bytes=2-4") << 206 << QByteArray("234") << QByteArray("bytes 2-4/10");
    QTest::newRow("open end") << QByteArray("bytes=7-") << 206 << QByteArray("789") << QByteArray("bytes 7-9/10");
    QTest::newRow("end past the body") << QByteArray("bytes=8-99") << 206 << QByteArray("89") << QByteArray("bytes 8-9/10");
    QTest::newRow("start past the body") << QByteArray("bytes=10-") << 416 << QByteArray() << QByteArray("bytes */10");
}

// Media players seek by asking for a byte range; a whole answer is cut to it.
void FakeHttpServerTest::answersByteRanges()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentRange);
    m_server->route("/media.wav", FakeReply::text("0123456789", "audio/wav"));
    QNetworkRequest request(m_server->url("/media.wav"));
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    auto *reply = finished(m_manager->get(request));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->readAll(), body);
    // rawHeader() gives an empty array for an absent header, which matches the empty column of the
    // row without a range.
    QCOMPARE(reply->rawHeader("Content-Range"), contentRange);
}

QTEST_GUILESS_MAIN(FakeHttpServerTest)
#include "tst_fake_http_server.moc"
