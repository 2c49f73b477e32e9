#pragma once

// Shared set-up of the server-channel tests: test-only secrets, the API host pointed at a
// loopback fake, the server's encryptor and digest (tools/wirefake, apart from the application's code).

#include "common/config/AppSettings.h"
#include "common/http/HttpSettings.h"

#include "common/http/DioInstance.h"
#include "AsyncTestSupport.h"
#include "wirefake/WireEnvelope.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QTest>

#include <algorithm>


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

inline QString opensslMd5Upper(const QString &text) { return wirefake::md5Upper(text); }

// AES-128-CBC with standard PKCS#7 padding, as the server encrypts.
inline QByteArray opensslEncrypt(const QByteArray &plain, const QByteArray &key = kKey, const QByteArray &iv = kIv)
{
    return wirefake::aesEncrypt(plain, key, iv);
}

// The same, as the hex text the server sends.
inline std::string encryptToHex(const QByteArray &plain)
{
    return opensslEncrypt(plain).toHex().toStdString();
}

} // namespace nettest
