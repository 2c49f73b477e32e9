#pragma once

// Shared set-up of the server-channel tests: test-only secrets, the API host pointed at a
// loopback fake, an OpenSSL encryptor and digest independent of the application's own code.

#include "common/config/AppSettings.h"
#include "common/http/HttpSettings.h"

#include "common/http/DioInstance.h"
#include "AsyncTestSupport.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QTest>

#include <algorithm>

#include <openssl/evp.h>

namespace nettest {

inline const QByteArray kSalt = "abcdefghijklmnopqrstuvwxyz0";  // 27 characters, test-only
inline const QByteArray kKey = "0123456789abcdef";
inline const QByteArray kIv = "fedcba9876543210";

inline void configure(const QString &apiHost)
{
    auto &settings = core::AppSettings::instance();
    settings.clearOverrides();
    settings.setOverride(net::settings::kApiHost, apiHost);
    settings.setOverride(net::settings::kSignSalt, QString::fromLatin1(kSalt));
    settings.setOverride(net::settings::kResponseKey, QString::fromLatin1(kKey));
    settings.setOverride(net::settings::kResponseIv, QString::fromLatin1(kIv));
}

// Waits until the shared HTTP client has no request in flight (a page closed by the test may
// report something on its way out). Qt Network keeps an unfinished request's state alive past
// the application's end, so a test must not leave one behind.
inline bool waitForRequestsToEnd(int timeoutMs = 5000)
{
    if (!QTest::qWaitFor([] { return net::DioInstance::instance().findChildren<QNetworkReply *>().isEmpty(); },
                         timeoutMs))
        return false;
    // The answers have arrived; the steps that hand them on to whoever asked run from the
    // event loop.
    testsupport::runQueuedSteps();
    return true;
}

// Every request made by a network manager under `owner` has ended. Clients other than the
// shared one (an outside service's own manager, a page's download client) are owned by the
// object that made them, and a reply is a child of its manager, so the owner's subtree holds
// every reply still in flight.
inline bool requestsEnded(const QObject *owner)
{
    const auto replies = owner->findChildren<QNetworkReply *>();
    return std::all_of(replies.begin(), replies.end(), [](const QNetworkReply *reply) { return reply->isFinished(); });
}

// Ends what a finished test left on its way to the shared fake server, so that it does not
// arrive in the next test's counts: waits a little for requests to end, then cancels the rest
// (answers a test held on purpose).
inline void endRequests(int timeoutMs = 1000)
{
    if (waitForRequestsToEnd(timeoutMs))
        return;
    for (QNetworkReply *reply : net::DioInstance::instance().findChildren<QNetworkReply *>())
        reply->abort();
    QTest::qWait(10);
}

inline QString opensslMd5Upper(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex().toUpper());
}

// AES-128-CBC with standard PKCS#7 padding, as the server encrypts.
inline QByteArray opensslEncrypt(const QByteArray &plain, const QByteArray &key = kKey, const QByteArray &iv = kIv)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       reinterpret_cast<const unsigned char *>(iv.constData()));
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n1,
                      reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n1 + n2);
    return out;
}

// The same, as the hex text the server sends.
inline std::string encryptToHex(const QByteArray &plain)
{
    return opensslEncrypt(plain).toHex().toStdString();
}

} // namespace nettest
