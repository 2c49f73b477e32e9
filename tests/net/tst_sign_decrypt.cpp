/*
 * Checks the request signature and the decryption of server answers against expected texts written
 * by hand and against digests and ciphertexts from the openssl helpers. The signature tests build
 * a request with signedRequest(), compare its canonical text and then the digest of that text
 * joined to the salt. The decryption tests encrypt a known text, spell the bytes as hex and hand
 * them to EncryptUtils. Refusals arrive as NetException, which failureMessage() turns into a
 * string for the tests to inspect.
 */
#include "common/config/AppSettings.h"
#include "common/http/EncryptUtils.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"
#include "common/http/SignUtils.h"

#include "NetTestSupport.h"

#include <QTest>

#include <openssl/evp.h>

using net::EncryptUtils;
using net::Json;
using net::NetException;
using net::RequestOptions;
using net::SignUtils;

namespace {

using nettest::kSalt;
using nettest::kKey;
using nettest::kIv;
using nettest::opensslEncrypt;

using nettest::opensslMd5Upper;


// A request as the pipeline hands it to the signature: identity headers set, login flag in the query.
RequestOptions signedRequest(const QString &path, const Json &body, bool withUser)
{
    RequestOptions request;
    request.method = "POST";
    request.baseUrl = QUrl(QStringLiteral("https://api.example.test/"));
    request.path = path;
    request.queryParameters = Json{{"login", true}};
    request.body = body;
    if (withUser) {
        request.setHeader("token", QStringLiteral("tk-9"));
        request.setHeader("domainId", QStringLiteral("u42"));
    }
    request.setHeader("phoneType", QStringLiteral("4"));
    request.setHeader("version", QStringLiteral("1.0.0"));
    // No expected text below holds a brand pair, so signing this header would fail every canonical
    // comparison.
    request.setHeader("brand", QStringLiteral("ios"));
    request.setHeader("timeStamp", QStringLiteral("1768435200123"));
    return request;
}

// Gives back the message of the NetException the call throws, or a null string when the call
// returns normally. The !isEmpty() checks rely on that: an empty result means nothing was refused.
QString failureMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const NetException &e) {
        return e.failure().message;
    }
    return {};
}

} // namespace

// QTest columns and QFETCH carry Json through the meta-type system. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Json)

class SignDecryptTest : public QObject {
    Q_OBJECT
private slots:
    void canonicalExampleAndItsDigest();
    // QTest runs the _data slot first, then the slot of the same name once for each row, so
    // columns and QFETCH must agree in name and type.
    void canonicalText_data();
    void canonicalText();
    void refusesBodiesThatCannotBeSigned();
    void secretsMustHaveTheirLength();

    void decryptsServerFixtures_data();
    void decryptsServerFixtures();
    void wholeBlockPaddingIsRemoved();
    void failures_data();
    void failures();
};

void SignDecryptTest::canonicalExampleAndItsDigest()
{
    const auto request = signedRequest(QStringLiteral("/book/list"), Json{{"bookId", 5}, {"pageNo", 1}}, true);
    // Body, query and header values are merged and sorted by key. Method, host and path add
    // nothing.
    const QString expected = QStringLiteral("bookId=5&domainId=u42&login=true&pageNo=1&phoneType=4&"
                                            "timeStamp=1768435200123&token=tk-9&version=1.0.0");
    QCOMPARE(SignUtils::canonicalText(request), expected);
    const QString sign = SignUtils::calcParamsSign(request, kSalt);
    // The salt follows the text after one more ampersand, bare, with no key name of its own.
    QCOMPARE(sign, opensslMd5Upper(expected + '&' + QString::fromLatin1(kSalt)));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(sign).hasMatch());
}

void SignDecryptTest::canonicalText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Json>("body");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<bool>("dropVersion");
    QTest::addColumn<QString>("expected");

    const QString fixed = QStringLiteral("phoneType=4&timeStamp=1768435200123");
    QTest::newRow("no stored user") << "/a" << Json() << false << false
                                    << "login=true&" + fixed + "&version=1.0.0";
    QTest::newRow("missing version header is left out") << "/a" << Json() << false << true << "login=true&" + fixed;
    // JSON null and the text "null" both vanish, while an empty string stays as "c=".
    QTest::newRow("null body value left out, text null kept out")
        << "/a" << Json{{"a", nullptr}, {"b", "null"}, {"c", ""}} << false << false
        << "c=&login=true&" + fixed + "&version=1.0.0";
    // A key gives one pair only: the 9 of the body wins over the 4 of the header.
    QTest::newRow("body key replaces a fixed key") << "/a" << Json{{"phoneType", 9}} << false << false
                                                   << "login=true&phoneType=9&timeStamp=1768435200123&version=1.0.0";
    QTest::newRow("values are not escaped") << "/a" << Json{{"q", "a&b=c 书"}} << false << false
                                            << "login=true&phoneType=4&q=a&b=c 书&timeStamp=1768435200123&version=1.0.0";
    // Lists and maps go in as compact JSON, and 3.0 keeps its fraction; "w=3" would give another
    // digest.
    QTest::newRow("numbers, booleans, lists and maps")
        << "/a" << Json{{"r", 2.5}, {"w", 3.0}, {"f", false}, {"ids", {1, 2, 3}}, {"m", {{"k", "v"}}}} << false << false
        << "f=false&ids=[1,2,3]&login=true&m={\"k\":\"v\"}&phoneType=4&r=2.5&timeStamp=1768435200123&version=1.0.0&w=3.0";
    // The query inside the path is signed too, percent-decoded, with its pairs sorted in among the
    // others.
    QTest::newRow("query of the path, decoded") << "/book/search?bookName=%E4%B9%A6&pageNo=2" << Json() << false
                                                << false << "bookName=书&login=true&pageNo=2&" + fixed + "&version=1.0.0";
    // Sorting goes by character code: Z is 0x5A and a is 0x61, so a sort that ignores case would
    // swap these two.
    QTest::newRow("upper case sorts before lower case") << "/a" << Json{{"alpha", 1}, {"Zeta", 2}} << true << false
                                                        << "Zeta=2&alpha=1&domainId=u42&login=true&" + fixed +
                                                               "&token=tk-9&version=1.0.0";
}

void SignDecryptTest::canonicalText()
{
    QFETCH(QString, path);
    QFETCH(Json, body);
    QFETCH(bool, withUser);
    QFETCH(bool, dropVersion);
    QFETCH(QString, expected);
    auto request = signedRequest(path, body, withUser);
    // JSON null in a row means no body at all, so the request gets the empty alternative instead
    // of a body holding null.
    if (body.is_null())
        request.body = std::monostate{};
    if (dropVersion)
        request.setHeader("version", QString());
    QCOMPARE(SignUtils::canonicalText(request), expected);
    QCOMPARE(SignUtils::calcParamsSign(request, kSalt), opensslMd5Upper(expected + '&' + QString::fromLatin1(kSalt)));
}

// Signing needs named values. An array has no keys, and a ready-made string is refused even though
// its text is a JSON object.
void SignDecryptTest::refusesBodiesThatCannotBeSigned()
{
    auto request = signedRequest(QStringLiteral("/a"), Json::array({1, 2}), false);
    QVERIFY(failureMessage([&] { SignUtils::calcParamsSign(request, kSalt); }).startsWith(QStringLiteral("请求签名失败")));
    request.body = QStringLiteral("{\"phone\":\"1\"}");
    QVERIFY(!failureMessage([&] { SignUtils::calcParamsSign(request, kSalt); }).isEmpty());
}

// Puts three values into one setting: 16 characters where 27 are required, the right salt, and a
// null string. Only the second may be returned.
void SignDecryptTest::secretsMustHaveTheirLength()
{
    auto &settings = core::AppSettings::instance();
    settings.setOverride(net::settings::kSignSalt, QStringLiteral("too-short-secret"));
    const QString message = failureMessage([] { net::settings::requireSecret(net::settings::kSignSalt, 27); });
    QVERIFY(message.contains(net::settings::kSignSalt));
    // The message names the setting but must not repeat its value, which would carry a secret to
    // wherever the message is shown.
    QVERIFY(!message.contains(QStringLiteral("too-short-secret")));
    settings.setOverride(net::settings::kSignSalt, QString::fromLatin1(kSalt));
    QCOMPARE(net::settings::requireSecret(net::settings::kSignSalt, 27), kSalt);
    settings.setOverride(net::settings::kSignSalt, QString());
    QVERIFY(!failureMessage([] { net::settings::requireSecret(net::settings::kSignSalt, 27); }).isEmpty());
    // Overrides sit in the shared settings instance and would outlast this test.
    settings.clearOverrides();
}

void SignDecryptTest::decryptsServerFixtures_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("plain");
    const QString json = QStringLiteral(R"({"word":"apple","meaning":"苹果","ids":[1,2]})");
    const QString hex = QString::fromLatin1(opensslEncrypt(json.toUtf8()).toHex());
    QString spaced;
    // Takes one byte, two digits, at a time. i % 32 is 30 at every sixteenth byte (i = 30, 62),
    // which gets the line break.
    for (int i = 0; i < hex.size(); i += 2)
        spaced += hex.mid(i, 2) + (i % 32 == 30 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    QTest::newRow("lower-case hex") << hex << json;
    QTest::newRow("upper-case hex") << hex.toUpper() << json;
    QTest::newRow("spaces and line breaks") << spaced << json;
    // The hex has an even number of digits, so the added f is half a byte and is dropped.
    QTest::newRow("odd trailing digit ignored") << hex + 'f' << json;
    // The cut after 9 digits falls inside the fifth byte, whose halves must be paired across the
    // skipped characters.
    QTest::newRow("other characters skipped") << hex.left(9) + QStringLiteral("中-x") + hex.mid(9) << json;
}

void SignDecryptTest::decryptsServerFixtures()
{
    QFETCH(QString, hex);
    QFETCH(QString, plain);
    QCOMPARE(EncryptUtils::decryptFromHex(hex, kKey, kIv), plain);
}

void SignDecryptTest::wholeBlockPaddingIsRemoved()
{
    const QByteArray plain = "{\"a\":\"12345678\"}";  // 16 bytes: one whole block of padding
    QCOMPARE(plain.size(), 16);
    const QByteArray cipher = opensslEncrypt(plain);
    QCOMPARE(cipher.size(), 32);
    QCOMPARE(EncryptUtils::decryptFromHex(QString::fromLatin1(cipher.toHex()), kKey, kIv), QString::fromUtf8(plain));
}

void SignDecryptTest::failures_data()
{
    QTest::addColumn<QByteArray>("cipher");
    const QByteArray good = opensslEncrypt("{\"a\":1}");
    // 20 bytes are padded to 32; cutting one leaves a length that is no multiple of the 16-byte
    // block.
    QTest::newRow("31 bytes") << opensslEncrypt(QByteArray(20, 'x')).left(31);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("wrong key gives bad padding or bytes") << opensslEncrypt(QByteArray(5, 'x'), "FFFFFFFFFFFFFFFF");
    // A last byte of 0xff claims more padding than there are bytes.
    QByteArray bigPad(16, '\xff');
    // The first cipher block decrypts alone to sixteen 0xff bytes, so the last one claims 255
    // bytes of padding in a text of 16.
    QTest::newRow("padding longer than the text") << opensslEncrypt(bigPad).left(16);
    // 0xc3 opens a two-byte sequence that 0x28 cannot finish. The padding is right here, so the
    // step from bytes to text has to fail.
    QTest::newRow("malformed UTF-8") << opensslEncrypt(QByteArray("\xc3\x28 bad", 6));
}

void SignDecryptTest::failures()
{
    QFETCH(QByteArray, cipher);
    const QString message = failureMessage(
        [&] { EncryptUtils::decryptFromHex(QString::fromLatin1(cipher.toHex()), kKey, kIv); });
    QVERIFY2(message.startsWith(QStringLiteral("解密失败！原始错误: ")), qPrintable(message));
    // Something must follow the prefix, so a failure that gives no cause does not pass.
    QVERIFY(message.size() > EncryptUtils::kFailurePrefix.size());
}

QTEST_GUILESS_MAIN(SignDecryptTest)
#include "tst_sign_decrypt.moc"
