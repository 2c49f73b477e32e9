#pragma once

// The deployment settings of the server channel (core::AppSettings keys, listed in the README)
// and their checks. A missing or malformed value fails the request before anything is sent;
// the error names the setting, never its value.

#include <QString>
#include <QUrl>

namespace net::settings {

inline const QString kApiHost = QStringLiteral("api_host");
inline const QString kSignSalt = QStringLiteral("sign_salt");
inline const QString kResponseKey = QStringLiteral("response_key");
inline const QString kResponseIv = QStringLiteral("response_iv");
inline const QString kOssCallbackUrl = QStringLiteral("oss_callback_url");

inline constexpr int kSignSaltLength = 27;
inline constexpr int kResponseKeyLength = 16;

// The API server's root URL: "https://" + host + "/". A value with its own scheme is taken as
// it is, but plain http only for a loopback host. Throws NetException when unusable.
QUrl apiBaseUrl();

// The value of a secret setting of exactly `length` ASCII characters. Throws NetException.
QByteArray requireSecret(const QString &key, int length);

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const QString &host);

// Plain http only for loopback hosts; https everywhere else.
bool isAllowedScheme(const QUrl &url);

} // namespace net::settings
