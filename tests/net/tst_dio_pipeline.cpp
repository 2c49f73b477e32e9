/*
 * Sends requests through a DioInstance to a loopback HTTP server and compares both ends: what the
 * server received, and the response or failure, toasts, overlay hides and logouts on the caller's
 * side. init starts a new server, points the settings at it and gives the client services that
 * read and change this object's fields, so tests set the stored user and read the counters
 * directly. settle waits for a future and hands it back for checking. Tables drive the signature,
 * answer and configuration cases, while the send and connect timeout tests put a stalled socket in
 * the server's place.
 */
#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "common/http/NetFailure.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QElapsedTimer>
#include <QTest>

using net::DioInstance;
using net::Json;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;
using testsupport::waitForSettled;


// The request pipeline against a loopback API server: what goes out, and what the caller and
// the learner see of each kind of answer.
class DioPipelineTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void stampsAndSignsAStoredUsersRequest();
    void unsignedAndAnonymousRequests();
    void serverCheckTakesWhatTheApplicationSigns_data();
    void serverCheckTakesWhatTheApplicationSigns();
    void answers_data();
    void answers();
    void getParamGainsLoginFlag();
    void idleConnectionClosesAfterThreeSeconds();
    void receiveTimeoutOfCallOptions();
    void refusesBeforeSending_data();
    void refusesBeforeSending();
    void initDioBuildsTheChainOnce();
    void storedUserReadLaterStillStampsTheRequest();
    void sendTimeoutWhenTheServerStopsReading();
    void connectTimeoutWhenTheServerNeverAccepts();
    void everyReaderGetsTheWholeAnswer();

private:
    core::Future<net::Response> settle(core::Future<net::Response> future);
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<DioInstance> m_dio;
    // Read by the stored-user service and emptied by the logout service, so changing it between
    // two calls changes the identity the next request carries.
    std::optional<net::StoredUser> m_user;
    QStringList m_toasts;
    // Counts calls to the service that hides the loading overlay; m_cleared does the same for the
    // logout service. Both start from zero in init.
    int m_hidden = 0;
    int m_cleared = 0;
};

void DioPipelineTest::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    // Listening comes before configure, because the port in the server's address is known only
    // then.
    QVERIFY(m_server->listen());
    nettest::configure(m_server->url().toString());
    m_user = net::StoredUser{QStringLiteral("tk-9"), QStringLiteral("u42")};
    m_toasts.clear();
    m_hidden = m_cleared = 0;
    // The previous test's client lives until this assignment, which is after its server has been
    // replaced.
    m_dio = std::make_unique<DioInstance>();
    m_dio->initDio();
    // The services are matched by position: stored user, logout, toast, overlay hide, application
    // version, and the text sent as the brand header. Two neighbours of the same signature could
    // be swapped without a compile error.
    m_dio->setServices({
        [this]() { return core::Future<std::optional<net::StoredUser>>::resolved(m_user); },
        [this]() { ++m_cleared; m_user.reset(); },
        [this](const QString &text) { m_toasts.append(text); },
        [this]() { ++m_hidden; },
        []() { return QStringLiteral("1.0.0"); },
        []() { return QStringLiteral("ios"); },
    });
}

core::Future<net::Response> DioPipelineTest::settle(core::Future<net::Response> future)
{
    // QVERIFY expands to a plain return, so it needs a function returning void. A timeout
    // therefore leaves just this lambda: it is recorded as a failure, but the future is still
    // returned, possibly unsettled.
    [&] { QVERIFY(waitForSettled(future)); }();
    return future;
}

void DioPipelineTest::stampsAndSignsAStoredUsersRequest()
{
    m_server->route("/book/list", FakeReply::envelope(Json{{"ok", 1}}));
    // Taken before the call so that the time stamp can be bounded from both sides below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    auto done = settle(m_dio->post(QStringLiteral("/book/list"), Json{{"bookId", 5}, {"pageNo", 1}}));
    QVERIFY(!done.isFailed());

    const auto seen = m_server->last();
    QCOMPARE(seen.method, QByteArray("POST"));
    // The login flag is added to the query even of a POST, and it takes part in the signature.
    QCOMPARE(seen.queryValue("login"), QStringLiteral("true"));
    QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
    // The body is compared byte for byte: the fields arrive compact and without any of the stamped
    // values mixed in.
    QCOMPARE(seen.body, QByteArray(R"({"bookId":5,"pageNo":1})"));
    QCOMPARE(seen.header("token"), QByteArray("tk-9"));
    QCOMPARE(seen.header("domainId"), QByteArray("u42"));
    QCOMPARE(seen.header("phoneType"), QByteArray("4"));
    QCOMPARE(seen.header("version"), QByteArray("1.0.0"));
    QCOMPARE(seen.header("brand"), QByteArray("ios"));
    const qint64 stamp = seen.header("timeStamp").toLongLong();
    QVERIFY(stamp >= before && stamp <= QDateTime::currentMSecsSinceEpoch());
    // The signed text joins body fields, query fields and the stamped headers as name=value pairs
    // in name order; brand is sent but not signed. The salt follows after one more &, and the
    // upper-case MD5 of the whole is the sign header.
    const QString canonical = "bookId=5&domainId=u42&login=true&pageNo=1&phoneType=4&timeStamp=" +
                              QString::number(stamp) + "&token=tk-9&version=1.0.0";
    QCOMPARE(QString::fromLatin1(seen.header("sign")), nettest::opensslMd5Upper(canonical + '&' + nettest::kSalt));
}

// The sample server's check of a signature (tools/wirefake) passes every request the pipeline
// signs, whatever its body and query hold, and refuses one whose signed text was changed.
void DioPipelineTest::serverCheckTakesWhatTheApplicationSigns_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // JSON; empty: a GET
    QTest::newRow("numbers") << "/a" << QByteArray(R"({"bookId":5,"pageNo":1})");
    QTest::newRow("reals, booleans, lists and maps")
        << "/a" << QByteArray(R"({"r":2.5,"w":3.0,"f":false,"ids":[1,2,3],"m":{"k":"v"}})");
    // Fields that are null or hold the text "null" do not enter the signed text, so both sides
    // have to leave out the same ones.
    QTest::newRow("null and null text left out") << "/a" << QByteArray(R"({"a":null,"b":"null","c":""})");
    QTest::newRow("text to escape") << "/a" << QByteArray(R"({"q":"a&b=c 书 \"x\""})");
    QTest::newRow("query of the path") << "/book/search?bookName=%E4%B9%A6&pageNo=2" << QByteArray();
    // The order is by character code: Z (90) comes before a (97), so Zeta precedes alpha. A sort
    // that ignores case would give another signature.
    QTest::newRow("upper case before lower case") << "/a" << QByteArray(R"({"alpha":1,"Zeta":2})");
}

void DioPipelineTest::serverCheckTakesWhatTheApplicationSigns()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    m_server->setDefaultReply(FakeReply::envelope(Json{{"ok", 1}}));
    // An empty body column chooses a GET, whose fields come from the query in the path.
    const auto sent = body.isEmpty() ? m_dio->get(path) : m_dio->post(path, Json::parse(body.toStdString()));
    QVERIFY(!settle(sent).isFailed());
    auto seen = m_server->last();
    QVERIFY(seen.hasHeader("sign"));
    // signatureProblem returns a description of what is wrong, so an empty text means that the
    // signature matches.
    QCOMPARE(wirefake::signatureProblem(seen, nettest::kSalt), QString());
    // This salt differs from the test salt in its first letter alone, which must be enough to be
    // refused.
    QVERIFY(!wirefake::signatureProblem(seen, "zbcdefghijklmnopqrstuvwxyz0").isEmpty());
    // The same request with another time stamp than the one it was signed with.
    auto changed = seen;
    // Headers are a list of pairs, so the old stamp is removed before the new one is added;
    // appending alone would leave two.
    changed.headers.removeIf([](const auto &h) { return h.first == "timeStamp"; });
    changed.headers.append(qMakePair(QByteArray("timeStamp"), QByteArray("1")));
    QVERIFY(!wirefake::signatureProblem(changed, nettest::kSalt).isEmpty());
    // Unsigned requests say so in their query, and pass.
    QVERIFY(!settle(m_dio->get(path, false)).isFailed());
    QCOMPARE(wirefake::signatureProblem(m_server->last(), nettest::kSalt), QString());
}

void DioPipelineTest::unsignedAndAnonymousRequests()
{
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt));
    QVERIFY(!settle(m_dio->get(QStringLiteral("/ali-oss/getAliOssStsToken"), false)).isFailed());
    auto seen = m_server->last();
    QVERIFY(!seen.hasHeader("sign"));
    QCOMPARE(seen.queryValue("login"), QStringLiteral("false"));
    // Passing false for login drops the signature, not the identity: the stored user's token still
    // goes out.
    QCOMPARE(seen.header("token"), QByteArray("tk-9"));

    // With no stored user the request is still signed; token and domainId are missing from both
    // the headers and the signed text.
    m_user.reset();
    QVERIFY(!settle(m_dio->get(QStringLiteral("/book/detail?bookId=7"))).isFailed());
    seen = m_server->last();
    QVERIFY(!seen.hasHeader("token"));
    QVERIFY(!seen.hasHeader("domainId"));
    QCOMPARE(seen.queryValue("bookId"), QStringLiteral("7"));
    const QString canonical = "bookId=7&login=true&phoneType=4&timeStamp=" +
                              QString::fromLatin1(seen.header("timeStamp")) + "&version=1.0.0";
    QCOMPARE(QString::fromLatin1(seen.header("sign")), nettest::opensslMd5Upper(canonical + '&' + nettest::kSalt));

    // A stored user without a token sends no empty header.
    m_user = net::StoredUser{QString(), QStringLiteral("u42")};
    QVERIFY(!settle(m_dio->get(QStringLiteral("/a"))).isFailed());
    QVERIFY(!m_server->last().hasHeader("token"));
    // The two identity headers are independent: an empty token does not hold back domainId.
    QCOMPARE(m_server->last().header("domainId"), QByteArray("u42"));
}

void DioPipelineTest::answers_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("data");         // the caller's data as JSON text, when it succeeds
    QTest::addColumn<QString>("failureCode");
    QTest::addColumn<QString>("message");      // the failure's message (prefix; empty: none)
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("cleared");

    const QString none;
    const QStringList noToast;
    const Json word{{"word", "apple"}, {"meaning", "苹果"}};
    QTest::newRow("code 200 with data") << FakeReply::envelope(word) << true << QString::fromStdString(word.dump())
                                        << none << none << noToast << 0 << 0;
    // Null or absent data with code 200 reaches the caller as true, so a call without a payload
    // still reads as a success.
    QTest::newRow("code 200, data null") << FakeReply::json({{"code", 200}, {"data", nullptr}}) << true << "true"
                                         << none << none << noToast << 0 << 0;
    QTest::newRow("code 200, data absent") << FakeReply::envelope(std::nullopt) << true << "true" << none << none
                                           << noToast << 0 << 0;
    // A real false is kept, so the replacement by true applies to null and absent data and not to
    // whatever counts as false.
    QTest::newRow("code 200, data false") << FakeReply::envelope(Json(false)) << true << "false" << none << none
                                          << noToast << 0 << 0;
    // The value 2 marks data as hex text of the encrypted JSON, which is decrypted and parsed
    // before the caller sees it.
    QTest::newRow("encrypt 2 decrypts data")
        << FakeReply::envelope(Json(nettest::encryptToHex(QByteArray::fromStdString(word.dump()))), 200, 2) << true
        << QString::fromStdString(word.dump()) << none << none << noToast << 0 << 0;
    QTest::newRow("other encrypt leaves data plain") << FakeReply::envelope(Json("abc"), 200, 1) << true << "\"abc\""
                                                     << none << none << noToast << 0 << 0;
    QTest::newRow("envelope sent as plain text")
        << FakeReply::text(R"({"code":200,"data":[1,2]})") << true << "[1,2]" << none << none << noToast << 0 << 0;
    // Encrypted data has to be text; an object under encrypt 2 is reported as an unreadable
    // answer, not as a decryption failure.
    QTest::newRow("encrypt 2 with an object fails") << FakeReply::envelope(word, 200, 2) << true << none
                                                    << net::failure_code::kBadAnswer << "服务器返回的数据无法读取：" << noToast << 0 << 0;
    // 20 bytes are padded to 32, which is 64 hex digits. Cutting them to 62 leaves 31 bytes, not a
    // multiple of the 16-byte AES block, so decryption fails.
    QTest::newRow("encrypt 2 with 31 bytes fails")
        << FakeReply::envelope(Json(nettest::encryptToHex(QByteArray(20, 'x')).substr(0, 62)), 200, 2) << true << none
        << net::failure_code::kDecrypt << "解密失败！原始错误: " << noToast << 0 << 0;
    // The code must be a JSON number. The text "200" is not converted, and the learner sees no
    // toast.
    QTest::newRow("code as text fails quietly") << FakeReply::json({{"code", "200"}, {"data", 1}}) << true << none
                                                << net::failure_code::kBadAnswer << "服务器返回的数据无法读取：" << noToast << 0 << 0;
    QTest::newRow("body not JSON") << FakeReply::text("<html>") << true << none << net::failure_code::kBadAnswer
                                   << "服务器返回的数据无法读取：" << noToast << 0 << 0;
    // 100,000 nested lists, 200 kB: past any real answer, and past what a recursive copy survives.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    QTest::newRow("data nested 100,000 levels") << FakeReply::text(R"({"code":200,"data":)" + deep + "}") << true
                                                << none << net::failure_code::kBadAnswer << "服务器返回的数据无法读取："
                                                << noToast << 0 << 0;
    // The envelope here is shallow, with its data a single text. The nesting appears after
    // decryption, so the depth has to be limited in that second parse as well.
    QTest::newRow("decrypted data nested 100,000 levels")
        << FakeReply::envelope(Json(nettest::encryptToHex(deep)), 200, 2) << true << none
        << net::failure_code::kBadAnswer << "服务器返回的数据无法读取：" << noToast << 0 << 0;
    // The logout applies although the request was unsigned, and toast, overlay hide and clearing
    // happen once each.
    QTest::newRow("444 on an unsigned request logs out once")
        << FakeReply::envelope(std::nullopt, 444, std::nullopt, QStringLiteral("token expired")) << false << none
        << net::failure_code::kLoginInvalid << "登录异常" << QStringList{"登录异常"} << 1 << 1;
    // Without a msg the caller's failure has an empty message, while the learner is shown a
    // general text.
    QTest::newRow("500 without msg") << FakeReply::envelope(std::nullopt, 500) << true << none
                                     << net::failure_code::kServer << none << QStringList{"请求失败"} << 1 << 0;
    QTest::newRow("500 with msg") << FakeReply::envelope(std::nullopt, 500, std::nullopt, QStringLiteral("书不存在"))
                                  << true << none << net::failure_code::kServer << "书不存在"
                                  << QStringList{"书不存在"} << 1 << 0;
    // A missing code is handled like a server error, even though data is present.
    QTest::newRow("no code") << FakeReply::json({{"data", 1}}) << true << none << net::failure_code::kServer << none
                             << QStringList{"请求失败"} << 1 << 0;
    QTest::newRow("HTTP 204 hides the overlay") << FakeReply::withStatus(204) << true << none
                                                << net::failure_code::kBadResponse << none << noToast << 1 << 0;
    // The HTTP status outweighs the body: the 200 inside the JSON does not turn a status of 500
    // into a success.
    QTest::newRow("HTTP 500 shows nothing") << FakeReply::withStatus(500, R"({"code":200})", "application/json") << true << none
                                            << net::failure_code::kBadResponse << "服务器响应异常（500）" << noToast << 0 << 0;
    // A lost connection produces no toast and no overlay hide here; the caller learns of it
    // through the failure alone.
    QTest::newRow("dropped connection") << FakeReply::dropConnection() << true << none
                                        << net::failure_code::kConnection << "网络连接失败" << noToast << 0 << 0;
}

void DioPipelineTest::answers()
{
    QFETCH(FakeReply, reply);
    QFETCH(bool, login);
    QFETCH(QString, data);
    QFETCH(QString, failureCode);
    QFETCH(QString, message);
    QFETCH(QStringList, toasts);
    QFETCH(int, hidden);
    QFETCH(int, cleared);

    m_server->setDefaultReply(reply);
    auto done = settle(m_dio->get(QStringLiteral("/book/info"), login));
    // An empty failureCode column means that the row expects success, and then the data column is
    // compared.
    if (failureCode.isEmpty()) {
        QVERIFY2(!done.isFailed(), qPrintable(done.isFailed() ? done.failure()->message : QString()));
        // Comparing the dumped JSON text also tells true from "true" and an empty value from a
        // missing one.
        QCOMPARE(QString::fromStdString(done.result()->data.dump()), data);
    } else {
        QVERIFY(done.isFailed());
        QCOMPARE(done.failure()->code, failureCode);
        // Any text starts with an empty prefix, so the check below would accept every message; an
        // empty expectation therefore needs this exact comparison.
        if (message.isEmpty())
            QCOMPARE(done.failure()->message, QString());
        QVERIFY2(done.failure()->message.startsWith(message), qPrintable(done.failure()->message));
    }
    // The totals since init come from this one request, so a repeated toast, hide or logout shows
    // up as a wrong count.
    QCOMPARE(m_toasts, toasts);
    QCOMPARE(m_hidden, hidden);
    QCOMPARE(m_cleared, cleared);
    if (cleared) {
        // The next request goes out without the identity of the cleared user.
        m_server->setDefaultReply(FakeReply::envelope(std::nullopt));
        QVERIFY(!settle(m_dio->get(QStringLiteral("/next"))).isFailed());
        QVERIFY(!m_server->last().hasHeader("token"));
    }
}

void DioPipelineTest::getParamGainsLoginFlag()
{
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt));
    Json param{{"pageNo", 1}, {"name", "a b"}};
    // The parameters are passed by pointer, and get writes the login flag into the caller's own
    // object as well as into the query.
    QVERIFY(!settle(m_dio->get(QStringLiteral("/list"), false, &param)).isFailed());
    QCOMPARE(param["login"].get<bool>(), false);
    QCOMPARE(m_server->last().queryValue("name"), QStringLiteral("a b"));
    QCOMPARE(m_server->last().queryValue("pageNo"), QStringLiteral("1"));
}

// A connection kept alive after an answer is closed by the client once it has been idle for
// the configured 3 s (Qt's own default keeps it two minutes).
void DioPipelineTest::idleConnectionClosesAfterThreeSeconds()
{
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt));
    QVERIFY(!settle(m_dio->get(QStringLiteral("/list"), false)).isFailed());
    // The answer is complete but the connection is still open, which shows that it was kept alive
    // and gives the wait below something to observe.
    QCOMPARE(m_server->openConnections(), 1);
    QElapsedTimer idle;
    idle.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_server->openConnections() == 0, 10000);
    // The clock starts a little after the connection went idle, so the lower limit is 2.5 s and
    // not the full 3 s. It catches a client that closes at once, while the 10 s above catches one
    // that holds on.
    QVERIFY2(idle.elapsed() >= 2500, qPrintable(QString::number(idle.elapsed())));
}

void DioPipelineTest::receiveTimeoutOfCallOptions()
{
    // The server takes the requests but holds its answers until release is called.
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt).held());
    // The second option is the receive limit, 200 ms for this call; the other two are left unset.
    auto quick = m_dio->post(QStringLiteral("/slow"), Json::object(), true, net::Options{std::nullopt, 200, std::nullopt});
    auto patient = m_dio->post(QStringLiteral("/slow"), Json::object());
    QVERIFY(waitForSettled(quick, 3000));
    QCOMPARE(quick.failure()->code, net::failure_code::kReceiveTimeout);
    QVERIFY(!patient.isSettled());  // the default 20 s still runs
    // Two requests may have an answer held, and the first one released may belong to the call that
    // has already timed out. The second release then frees the other; if none is left to release,
    // an empty hold list is accepted too.
    QVERIFY(m_server->release());
    QVERIFY(m_server->release() || m_server->heldCount() == 0);
    QVERIFY(waitForSettled(patient));
}

void DioPipelineTest::refusesBeforeSending_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("secret");
    // A row breaks one setting and leaves the rest as init configured them, so the failure can be
    // traced to that key. The secret column holds a value that must not appear in the message.
    QTest::newRow("salt missing") << net::settings::kSignSalt << QString() << true
                                  << net::failure_code::kConfiguration << QString();
    QTest::newRow("salt too short") << net::settings::kSignSalt << "short-salt-value" << true
                                    << net::failure_code::kConfiguration << "short-salt-value";
    // The response key is checked even for an unsigned request.
    QTest::newRow("response key wrong length, unsigned request") << net::settings::kResponseKey << "k-123" << false
                                                                 << net::failure_code::kConfiguration << "k-123";
    // Plain http is refused for a remote host, while the other tests reach the loopback server
    // over it.
    QTest::newRow("plain http to a remote host") << net::settings::kApiHost << "http://api.example.test" << false
                                                 << net::failure_code::kConfiguration << QString();
    QTest::newRow("host missing") << net::settings::kApiHost << QString() << false << net::failure_code::kConfiguration
                                  << QString();
}

void DioPipelineTest::refusesBeforeSending()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, login);
    QFETCH(QString, code);
    QFETCH(QString, secret);
    // Replaces the good value from init; the next init clears all overrides, so the broken one
    // does not reach another test.
    core::AppSettings::instance().setOverride(key, value);
    m_server->setDefaultReply(FakeReply::envelope(std::nullopt));
    auto done = settle(m_dio->get(QStringLiteral("/a"), login));
    QVERIFY(done.isFailed());
    QCOMPARE(done.failure()->code, code);
    // The message names the setting, so that it can be corrected, but leaves out the value it
    // holds.
    QVERIFY(done.failure()->message.contains(key));
    if (!secret.isEmpty())
        QVERIFY(!done.failure()->message.contains(secret));
    // A request sent by mistake would arrive through the event loop, so it gets 50 ms to show up
    // before the count is read.
    QTest::qWait(50);
    QCOMPARE(m_server->count(), 0);
}

void DioPipelineTest::initDioBuildsTheChainOnce()
{
    // A separate client is needed, since init has already called initDio on m_dio.
    DioInstance fresh;
    auto early = fresh.get(QStringLiteral("/a"));
    QVERIFY(waitForSettled(early));
    // Calling too early gives a failed future with this message, not a crash or a future that
    // stays pending.
    QCOMPARE(early.failure()->message, QStringLiteral("you should call initDio() first!"));
    QCOMPARE(m_server->count(), 0);
    fresh.initDio();
    // The second call must leave the chain alone; adding the interceptors again would list them
    // twice and process a request twice.
    fresh.initDio();
    QCOMPARE(fresh.interceptorNames(),
             (QStringList{"ErrorInterceptors", "RequestInterceptor", "RspInterceptor"}));
}

void DioPipelineTest::storedUserReadLaterStillStampsTheRequest()
{
    // The stored user comes from the credential store, which may answer only after a while.
    m_dio->setServices({
        [this]() {
            core::Promise<std::optional<net::StoredUser>> later;
            // The lambda holds a copy of the promise that shares its state with the returned
            // future, so resolving the copy settles that future. m_user is read when the timer
            // fires, not when the request is made.
            QTimer::singleShot(30, this, [this, later]() { later.resolve(m_user); });
            return later.future();
        },
        {}, {}, {}, []() { return QStringLiteral("1.0.0"); }, []() { return QStringLiteral("ios"); },
    });
    m_server->setDefaultReply(FakeReply::envelope(Json{{"ok", 1}}));
    auto done = m_dio->get(QStringLiteral("/book/detail"));
    // Nothing may have gone out yet: the user is still 30 ms away, and the token header and the
    // signature depend on it.
    QCOMPARE(m_server->count(), 0);
    QVERIFY(waitForSettled(done));
    QVERIFY(!done.isFailed());
    QVERIFY(done.result()->data == Json({{"ok", 1}}));
    QCOMPARE(m_server->last().header("token"), QByteArray("tk-9"));
    QVERIFY(m_server->last().hasHeader("sign"));
}

void DioPipelineTest::sendTimeoutWhenTheServerStopsReading()
{
    // A server that never takes the connection: the kernel completes it and buffers what
    // arrives, and once its buffers are full the upload stalls.
    QTcpServer stalled;
    QVERIFY(stalled.listen(QHostAddress::LocalHost));
    stalled.pauseAccepting();
    nettest::configure(QStringLiteral("http://127.0.0.1:%1").arg(stalled.serverPort()));
    // 8 MiB, meant to be far more than the socket buffers on both ends take in. A small body would
    // fit into them, the upload would count as sent, and the wait for an answer would time out
    // instead.
    const QString body(8 * 1024 * 1024, QLatin1Char('a'));
    // All three limits are 300 ms, so the reported code depends on the phase in which the request
    // got stuck and not on which limit is shortest.
    auto upload = m_dio->post(QStringLiteral("/feedback/upload"), body, false, net::Options{300, 300, 300});
    QVERIFY(waitForSettled(upload, 10000));
    QCOMPARE(upload.failure()->code, net::failure_code::kSendTimeout);
}

void DioPipelineTest::connectTimeoutWhenTheServerNeverAccepts()
{
    // With the accept queue full, the kernel drops further connection attempts unanswered.
    QTcpServer full;
    full.setListenBacklogSize(0);
    QVERIFY(full.listen(QHostAddress::LocalHost));
    full.pauseAccepting();
    // Keeps the sockets alive until the end of the test; destroying one would give up its place in
    // the queue.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    // A backlog of 0 can still leave room for a connection or so, hence several fillers and not
    // just one.
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, full.serverPort());
    }
    // connectToHost returns at once; the attempts need the event loop to run before the queue is
    // full.
    QTest::qWait(100);
    nettest::configure(QStringLiteral("http://127.0.0.1:%1").arg(full.serverPort()));
    // The connect limit, given last, is the short one. The others are 5 s, so a timeout after 300
    // ms can come from connecting alone.
    auto timed = m_dio->post(QStringLiteral("/book/detail"), Json::object(), true, net::Options{5000, 5000, 300});
    QVERIFY(waitForSettled(timed, 5000));
    QCOMPARE(timed.failure()->code, net::failure_code::kConnectTimeout);
}

// The answer is handed on without copies where it has one reader; one answer read by several
// steps (the data taken out by one, the whole answer kept by another) still reaches each whole.
void DioPipelineTest::everyReaderGetsTheWholeAnswer()
{
    Json words = Json::array();
    for (int i = 0; i < 50; ++i)
        words.push_back(Json{{"wordsBasicId", i}, {"wordName", "word" + std::to_string(i)}});
    m_server->setDefaultReply(FakeReply::envelope(Json{{"topList", words}}));
    QObject context;
    // Held in an optional so that the test can give up its own handle before the steps below run.
    std::optional<core::Future<net::Response>> answer = m_dio->get(QStringLiteral("/words"));
    // Takes the response by value and moves the data out. If the steps shared one object without a
    // copy, the two other readers would find the list gone.
    auto taken = answer->then(&context, [](net::Response response) { return std::move(response.data); });
    auto kept = answer->then(&context, [](net::Response response) { return response; });
    // Reads through one more link: onFailed lets a successful answer pass, and the next step looks
    // at it by reference.
    auto read = answer->onFailed(&context, [](const core::Failure &) {}).then(&context, [](const net::Response &response) {
        return response.data.at("topList").size();
    });
    // From here on the steps are the remaining readers, the situation in which a last reader may
    // be handed the answer without a copy.
    answer.reset();
    QVERIFY(waitForSettled(taken));
    QVERIFY(waitForSettled(kept));
    QVERIFY(waitForSettled(read));
    QVERIFY(!taken.isFailed() && !kept.isFailed() && !read.isFailed());
    // All three are compared in full, since a moved-out answer would still count as a success and
    // show up just as missing data.
    QVERIFY(taken.result()->at("topList") == words);
    QVERIFY(kept.result()->data.at("topList") == words);
    QCOMPARE(kept.result()->request.path, QStringLiteral("/words"));
    QCOMPARE(*read.result(), words.size());
}

QTEST_GUILESS_MAIN(DioPipelineTest)
#include "tst_dio_pipeline.moc"
