/*
 * Plays the server's part of a signed and encrypted channel. For a request, the headers, query and
 * JSON body are merged into one sorted map, joined to a text, salted, hashed and compared with the
 * sign header. For an answer, JSON is dumped, encrypted, written as hex and wrapped in an
 * envelope. The functions keep no state between calls; the caller passes in the salt, key and IV.
 */
#include "WireEnvelope.h"

#include <QMap>
#include <QRandomGenerator>

#include <openssl/evp.h>

namespace wirefake {

namespace {

using Json = nlohmann::ordered_json;

// Stands for an absent header and marks what the final join drops, so a real value spelled "null"
// is left out as well.
const QString kNullText = QStringLiteral("null");

QByteArray randomText(int length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text;
    // sizeof counts the closing NUL, hence the - 1; bounded() excludes its limit, so the index
    // runs from 0 to 61.
    for (int i = 0; i < length; ++i)
        text.append(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof(kAlphabet) - 1))]);
    return text;
}

// A body value as the signature writes it: text as it is, anything else as compact JSON.
QString valueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Invalid UTF-8 is replaced rather than making dump() throw.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

WireSecrets WireSecrets::random() { return {randomText(27), randomText(16), randomText(16)}; }

QString md5Upper(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex().toUpper());
}

QByteArray aesEncrypt(const QByteArray &plain, const QByteArray &key, const QByteArray &iv)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    // OpenSSL reads 16 bytes from each pointer and can't see the array sizes, so key and IV must
    // be that long.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    // Padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n1,
                      reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n1 + n2);
    return out;
}

FakeReply encryptedEnvelope(const Json &data, const WireSecrets &secrets)
{
    const QByteArray plain = QByteArray::fromStdString(data.dump());
    return FakeReply::envelope(Json(aesEncrypt(plain, secrets.key, secrets.iv).toHex().toStdString()), 200, 2);
}

QString canonicalText(const RecordedRequest &request)
{
    // insert() replaces, so the body wins over the query and the query over the headers.
    QMap<QString, QString> params;
    for (const char *name : {"phoneType", "version", "timeStamp"}) {
        const QByteArray value = request.header(name);
        params.insert(QString::fromLatin1(name), request.hasHeader(name) && !value.isEmpty() ? QString::fromUtf8(value) : kNullText);
    }
    for (const char *name : {"token", "domainId"}) {
        const QByteArray value = request.header(name);
        if (!value.isEmpty())
            params.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        params.insert(key, value);
    const Json body = request.json();
    if (body.is_object()) {
        for (const auto &[key, value] : body.items()) {
            // A JSON null leaves an earlier value alone: with a=1 in the query, {"a":null} keeps
            // a=1, while {"a":"null"} replaces it and a drops out below.
            if (!value.is_null())
                params.insert(QString::fromStdString(key), valueText(value));
        }
    }
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.value() != kNullText)
            pairs.append(it.key() + '=' + it.value());
    }
    return pairs.join('&');
}

QString signatureProblem(const RecordedRequest &request, const QByteArray &salt)
{
    const QString login = request.queryValue(QStringLiteral("login"));
    if (login == QLatin1String("false"))
        return {};
    if (login != QLatin1String("true"))
        return QStringLiteral("no login flag in the query");
    const QByteArray sign = request.header("sign");
    if (sign.isEmpty())
        return QStringLiteral("no sign header");
    // The login flag is part of the signed text, as it comes from the query. The comparison is
    // case-sensitive, so a lower-case digest fails.
    const QString expected = md5Upper(canonicalText(request) + '&' + QString::fromLatin1(salt));
    if (QString::fromLatin1(sign) != expected)
        return QStringLiteral("sign %1 is not %2 (of \"%3\")").arg(QString::fromLatin1(sign), expected, canonicalText(request));
    return {};
}

} // namespace wirefake
