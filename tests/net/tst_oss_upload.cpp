/*
 * Checks OssUtil's uploads and deletions against one FakeHttpServer that plays both the
 * application's backend and the object store. Routes answer the requests for server time and
 * temporary credentials, while the default reply stands for the store, so a PUT or DELETE reaches
 * the same request log. The tests take the recorded request from that log, rebuild the text to
 * sign and compute the signature with OpenSSL to compare it with the Authorization header. OssUtil
 * keeps credentials and server time between calls, so init() has to reset it along with the server
 * before each test.
 */
#include "AsyncTestSupport.h"
#include "FakeHttpServer.h"
#include "NetTestSupport.h"

#include "common/http/DioInstance.h"
#include "common/http/oss/OssUtil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/hmac.h>

using net::Json;
using net::OssUtil;
using net::UploadType;
using testsupport::FakeHttpServer;
using testsupport::FakeReply;
using testsupport::RecordedRequest;
using testsupport::waitForSettled;

namespace {

const qint64 kServerSeconds = 1768471200;  // 2026-01-15 10:00:00 UTC, far from the local clock
const QString kBucket = QStringLiteral("learner-files");
const QString kShowHost = QStringLiteral("https://files.example.test/");

// Base64 HMAC-SHA1 by OpenSSL, independent of the application's Qt routine.
QByteArray opensslHmacSha1Base64(const QByteArray &key, const QByteArray &text)
{
    // The buffer has room for the largest digest OpenSSL makes; HMAC() stores the real length in
    // size, 20 bytes for SHA-1, and only those are encoded.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha1(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(text.constData()),
         size_t(text.size()), digest, &size);
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toBase64();
}

// The store's version-1 text to sign, written out from the recorded request.
QByteArray expectedStringToSign(const RecordedRequest &request)
{
    QList<QPair<QByteArray, QByteArray>> ossHeaders;
    for (const auto &[name, value] : request.headers) {
        if (name.toLower().startsWith("x-oss-"))
            ossHeaders.append({name.toLower(), value});
    }
    // The signature depends on the order of these lines, so they are sorted by lowercase name,
    // whatever order the client sent them in.
    std::sort(ossHeaders.begin(), ossHeaders.end());
    // Each field keeps its newline even when it is empty. The date stands here and again among the
    // x-oss- lines, since its name has that prefix too.
    QByteArray text = request.method + "\n" + request.header("Content-MD5") + "\n" + request.header("Content-Type") +
                      "\n" + request.header("x-oss-date") + "\n";
    for (const auto &[name, value] : ossHeaders)
        text += name + ":" + value + "\n";
    // The recorded path already begins with the bucket, as in /learner-files/app/..., so it serves
    // as the resource to sign without change.
    return text + request.path.toUtf8();
}

} // namespace

class OssUploadTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void uploadUsesTheServerClock_data();
    void uploadUsesTheServerClock();
    void uploadCallbackOnlyWhenConfigured();
    void credentialsReusedUntilExpiry();
    void uploadOutcomes_data();
    void uploadOutcomes();
    void deletesTheUploadedObject();
    void deleteRefusesForeignAddresses_data();
    void deleteRefusesForeignAddresses();

private:
    Json credentials(qint64 expiresAt) const;
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString upload(const QString &file, const QString &suffix = QStringLiteral(".png"), bool reuse = false);
    // Server and folder live as long as the test object, so the port stays the same for all tests
    // and routes survive until they are set again.
    FakeHttpServer m_server;
    QTemporaryDir m_dir;
};

void OssUploadTest::init()
{
    // A port of zero means that the server is not listening yet, so only the first call starts it.
    if (!m_server.port())
        QVERIFY(m_server.listen());
    m_server.clearRequests();
    m_server.setHandler({});
    nettest::configure(m_server.url().toString());
    net::DioInstance::instance().setServices({});
    // Without this, credentials from an earlier test could still be valid and the count of
    // credential requests would be wrong.
    OssUtil::reset();
    // Set again each time because some tests replace these two routes with other times or
    // credentials.
    m_server.route("/ability/getNowTimestamp", FakeReply::envelope(Json{{"timestamp", kServerSeconds}}));
    m_server.route("/ali-oss/getAliOssStsToken", FakeReply::envelope(credentials(kServerSeconds + 100)));
    m_server.setDefaultReply(FakeReply::withStatus(200));  // the store
}

// Only expirationSeconds follows the argument; the expiration text stays at 10:01:40, which is
// kServerSeconds + 100. The endpoint is the fake itself, while ossShowHost is a different address
// that appears only in the returned links.
Json OssUploadTest::credentials(qint64 expiresAt) const
{
    return Json{{"ossEndpoint", ("https://" + m_server.hostAndPort()).toStdString()},
                {"bucketName", kBucket.toStdString()},
                {"ossShowHost", kShowHost.toStdString()},
                {"expirationSeconds", expiresAt},
                {"expiration", "2026-01-15T10:01:40Z"},
                {"accessKeyId", "STS.kid"},
                {"accessKeySecret", "sts-secret"},
                {"securityToken", "sts-token"}};
}

QString OssUploadTest::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

// Returns "<failed>" for a timeout or a failed result, so that tests can tell these from an upload
// that settles normally with an empty text.
QString OssUploadTest::upload(const QString &file, const QString &suffix, bool reuse)
{
    auto done = OssUtil::uploadFile(file, suffix, UploadType::feedBack, reuse);
    if (!waitForSettled(done) || done.isFailed())
        return QStringLiteral("<failed>");
    return *done.result();
}

void OssUploadTest::uploadUsesTheServerClock_data()
{
    QTest::addColumn<qint64>("serverTime");
    QTest::newRow("10 digits are seconds") << kServerSeconds;
    // Gives 1768471200123, which must lead to the same second as the row above once the
    // milliseconds are dropped.
    QTest::newRow("13 digits are milliseconds") << kServerSeconds * 1000 + 123;
}

void OssUploadTest::uploadUsesTheServerClock()
{
    QFETCH(qint64, serverTime);
    m_server.route("/ability/getNowTimestamp", FakeReply::envelope(Json{{"timestamp", serverTime}}));
    const QString file = writeFile(QStringLiteral("shot.png"), "PNG-bytes");
    const QString url = upload(file);

    // The folder is named after the local day, while x-oss-date is in GMT. At UTC+14, for example,
    // the folder would be 20260116, so the expected day is converted in the same way.
    const QString day = QDateTime::fromSecsSinceEpoch(kServerSeconds).toLocalTime().toString("yyyyMMdd");
    // The name is eight random letters or digits, an underscore and the server time in seconds.
    // The last digit may be 0 or 1, which allows one second to pass during the upload. Group 1
    // captures the object's key without the public host.
    const QRegularExpression shape("^" + QRegularExpression::escape(kShowHost) + "(app/feedBack/" + day +
                                   "/[A-Za-z0-9]{8}_176847120[01]\\.png)$");
    const auto match = shape.match(url);
    QVERIFY2(match.hasMatch(), qPrintable(url));

    // Time and credentials are requested before the file is sent, so the last recorded request is
    // the PUT.
    const RecordedRequest put = m_server.last();
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, '/' + kBucket + '/' + match.captured(1));
    QCOMPARE(put.body, QByteArray("PNG-bytes"));
    QCOMPARE(put.header("x-oss-object-acl"), QByteArray("public-read"));
    QCOMPARE(put.header("x-oss-forbid-overwrite"), QByteArray("false"));
    QCOMPARE(put.header("x-oss-storage-class"), QByteArray("Standard"));
    QCOMPARE(put.header("x-oss-security-token"), QByteArray("sts-token"));
    // The open last digit accepts 10:00:00 to 10:00:09.
    QVERIFY(put.header("x-oss-date").startsWith("Thu, 15 Jan 2026 10:00:0"));
    QVERIFY(put.header("x-oss-date").endsWith(" GMT"));
    QCOMPARE(put.header("Authorization"),
             "OSS STS.kid:" + opensslHmacSha1Base64("sts-secret", expectedStringToSign(put)));
}

void OssUploadTest::uploadCallbackOnlyWhenConfigured()
{
    const QString file = writeFile(QStringLiteral("a.wav"), "RIFF");
    QVERIFY(upload(file, QStringLiteral(".wav")).startsWith(kShowHost));
    QVERIFY(!m_server.last().hasHeader("x-oss-callback"));

    // Set between two otherwise equal uploads, so the setting alone accounts for the callback
    // headers on the second.
    core::AppSettings::instance().setOverride(net::settings::kOssCallbackUrl, QStringLiteral("https://cb.example.test/oss"));
    QVERIFY(upload(file, QStringLiteral(".wav")).startsWith(kShowHost));
    const RecordedRequest put = m_server.last();
    // Both callback headers carry Base64 of a JSON object and must be decoded before their fields
    // can be compared.
    const QJsonObject callback = QJsonDocument::fromJson(QByteArray::fromBase64(put.header("x-oss-callback"))).object();
    QCOMPARE(callback["callbackUrl"].toString(), QStringLiteral("https://cb.example.test/oss"));
    QCOMPARE(callback["callbackBodyType"].toString(), QStringLiteral("application/json"));
    // The placeholders are for the store to fill in and must arrive unexpanded; ${x:phone} takes
    // its value from the x:phone entry of the second header.
    QCOMPARE(callback["callbackBody"].toString(),
             QStringLiteral(R"({"mimeType":${mimeType}, "filepath":${object},"size":${size},"bucket":${bucket},"phone":${x:phone}})"));
    const QJsonObject vars = QJsonDocument::fromJson(QByteArray::fromBase64(put.header("x-oss-callback-var"))).object();
    QCOMPARE(vars["x:phone"].toString(), QStringLiteral("android"));
    // The callback headers start with x-oss- as well, so the signature has to cover them.
    QCOMPARE(put.header("Authorization"),
             "OSS STS.kid:" + opensslHmacSha1Base64("sts-secret", expectedStringToSign(put)));
}

void OssUploadTest::credentialsReusedUntilExpiry()
{
    const QString file = writeFile(QStringLiteral("b.png"), "x");
    QVERIFY(upload(file).startsWith(kShowHost));
    QVERIFY(upload(file).startsWith(kShowHost));
    QCOMPARE(m_server.count("/ali-oss/getAliOssStsToken"), 1);
    // Each upload without reuse asks for the time again, even though the credentials are kept; the
    // current time is what decides whether they have expired.
    QCOMPARE(m_server.count("/ability/getNowTimestamp"), 2);
    QVERIFY(upload(file, QStringLiteral(".png"), true).startsWith(kShowHost));
    QCOMPARE(m_server.count("/ability/getNowTimestamp"), 2);  // reused server time

    // One second past the expiry at kServerSeconds + 100, so the next upload must fetch new
    // credentials. Those are valid until + 400.
    m_server.route("/ability/getNowTimestamp", FakeReply::envelope(Json{{"timestamp", kServerSeconds + 101}}));
    m_server.route("/ali-oss/getAliOssStsToken", FakeReply::envelope(credentials(kServerSeconds + 400)));
    QVERIFY(upload(file).startsWith(kShowHost));
    QCOMPARE(m_server.count("/ali-oss/getAliOssStsToken"), 2);
}

void OssUploadTest::uploadOutcomes_data()
{
    QTest::addColumn<FakeReply>("storeReply");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("credentialsComplete");
    QTest::addColumn<bool>("stored");
    QTest::newRow("203 counts as success") << FakeReply::withStatus(203) << true << true << true;
    QTest::newRow("403 gives the empty text") << FakeReply::withStatus(403) << true << true << false;
    QTest::newRow("dropped connection") << FakeReply::dropConnection() << true << true << false;
    // In this row and the next the store would answer 200, so the empty result can only come from
    // the missing file or the missing secret.
    QTest::newRow("file gone") << FakeReply::withStatus(200) << false << true << false;
    QTest::newRow("credentials without secret") << FakeReply::withStatus(200) << true << false << false;
}

void OssUploadTest::uploadOutcomes()
{
    QFETCH(FakeReply, storeReply);
    QFETCH(bool, fileExists);
    QFETCH(bool, credentialsComplete);
    QFETCH(bool, stored);
    // Affects only paths without a route, so time and credentials are still answered and the
    // outcome is decided at the store.
    m_server.setDefaultReply(storeReply);
    if (!credentialsComplete) {
        Json partial = credentials(kServerSeconds + 100);
        partial.erase("accessKeySecret");
        m_server.route("/ali-oss/getAliOssStsToken", FakeReply::envelope(partial));
    }
    const QString file = fileExists ? writeFile(QStringLiteral("c.png"), "y") : m_dir.filePath("missing.png");
    const QString url = upload(file);
    QCOMPARE(url.startsWith(kShowHost), stored);
    // An unsuccessful upload must settle with an empty text, not as a failed result; the
    // "<failed>" from upload() would not pass here.
    if (!stored)
        QCOMPARE(url, QString());
}

void OssUploadTest::deletesTheUploadedObject()
{
    const QString url = upload(writeFile(QStringLiteral("d.jpg"), "jpeg"), QStringLiteral(".jpg"));
    QVERIFY(url.startsWith(kShowHost));
    // Taken before the deletion, because last() will then return the DELETE request.
    const QString putPath = m_server.last().path;
    m_server.setDefaultReply(FakeReply::withStatus(204));
    auto done = OssUtil::deleteFile(url);
    QVERIFY(waitForSettled(done));
    QVERIFY(!done.isFailed());
    const RecordedRequest del = m_server.last();
    QCOMPARE(del.method, QByteArray("DELETE"));
    // The link names the public host and has no bucket in it, so deleteFile() must turn it back
    // into the bucket and key used for the upload.
    QCOMPARE(del.path, putPath);
    QCOMPARE(del.header("Authorization"),
             "OSS STS.kid:" + opensslHmacSha1Base64("sts-secret", expectedStringToSign(del)));
}

void OssUploadTest::deleteRefusesForeignAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty address of a failed upload") << QString();
    QTest::newRow("foreign host") << QStringLiteral("https://elsewhere.example.test/app/feedBack/x.png");
    // The host is right here but no key follows it, so there is no object to delete.
    QTest::newRow("the public address alone") << kShowHost;
}

void OssUploadTest::deleteRefusesForeignAddresses()
{
    QFETCH(QString, url);
    auto done = OssUtil::deleteFile(url);
    QVERIFY(waitForSettled(done));
    // Unlike an unsuccessful upload, a refused deletion is reported as a failed result.
    QVERIFY(done.isFailed());
    // Looks through the whole log instead of the last entry, since a request for time or
    // credentials would be acceptable but a DELETE at any point would not.
    for (const auto &request : m_server.requests())
        QVERIFY(request.method != "DELETE");
}

QTEST_GUILESS_MAIN(OssUploadTest)
#include "tst_oss_upload.moc"
