#pragma once

// The failures of the server channel. Every failure carries a `core::Failure` whose message
// is fit to show and never holds a token, sign, domainId, salt, key or credential.

#include "core/async/Future.h"

#include <stdexcept>

namespace net {

// Failure codes of the server channel, so callers can tell the cases apart.
namespace failure_code {
inline const QString kNotInitialised = QStringLiteral("not_initialised");
inline const QString kConfiguration = QStringLiteral("configuration");
inline const QString kSign = QStringLiteral("sign");
inline const QString kConnectTimeout = QStringLiteral("connect_timeout");
inline const QString kSendTimeout = QStringLiteral("send_timeout");
inline const QString kReceiveTimeout = QStringLiteral("receive_timeout");
inline const QString kConnection = QStringLiteral("connection_error");
inline const QString kBadResponse = QStringLiteral("bad_response");
inline const QString kCancel = QStringLiteral("cancel");
inline const QString kServer = QStringLiteral("server");          // envelope code other than 200
inline const QString kLoginInvalid = QStringLiteral("login_invalid"); // envelope code 444
inline const QString kBadAnswer = QStringLiteral("bad_answer");    // the answer is not a readable envelope
inline const QString kDecrypt = QStringLiteral("decrypt");
} // namespace failure_code

// What the learner is told, once per run, when requests cannot be sent because the server
// settings are missing or invalid.
inline const QString kServerNotConfiguredText = QStringLiteral("服务器未配置，暂时无法联网使用");
// The details key of a configuration failure that names the setting (never its value).
inline const QString kSettingDetail = QStringLiteral("setting");

inline bool isConfigurationFailure(const core::Failure &failure)
{
    return failure.code == failure_code::kConfiguration;
}

// An answer that cannot be read as what the request expects (not JSON, wrong kinds, a bean
// that does not fit). `why` names the part, never a value of a secret.
inline core::Failure badAnswer(const QString &why)
{
    return core::Failure::of(QStringLiteral("服务器返回的数据无法读取：") + why, failure_code::kBadAnswer);
}

// Thrown by the synchronous steps (signing, decryption, settings); the pipeline turns it back
// into the failure of the request.
class NetException : public std::runtime_error {
public:
    explicit NetException(core::Failure failure)
        : std::runtime_error(failure.message.toStdString()), m_failure(std::move(failure))
    {
    }
    const core::Failure &failure() const { return m_failure; }

private:
    core::Failure m_failure;
};

} // namespace net
