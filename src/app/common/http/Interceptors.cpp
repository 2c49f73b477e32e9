/*
 * Prepares requests for the API server and turns raw answers into plain data. onRequest waits for
 * the stored user, then stampRequest adds the identifying headers, and a signature when login is
 * asked for. onResponse parses the envelope, decrypts its data where marked and hands on the
 * result. The helpers report trouble by throwing NetException, which the two hooks turn into
 * failed futures. Logout, toasts and the loading overlay go through the functions of
 * PipelineServices, which may be unset.
 */
#include "common/http/Interceptors.h"

#include "common/http/BaseModel.h"
#include "common/http/EncryptUtils.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"
#include "common/http/SettledSteps.h"
#include "common/http/SignUtils.h"
#include "common/repository/model/JsonNesting.h"

#include <QDateTime>

namespace net {

namespace {

const int kPhoneTypeDesktop = 4;
const int kHttpOk = 200;
const QString kLoginInvalidText = QStringLiteral("登录异常");
const QString kRequestFailedText = QStringLiteral("请求失败");

[[noreturn]] void failAnswer(const QString &why)
{
    throw NetException(badAnswer(why));
}

// Calling an empty std::function throws std::bad_function_call, and a service may be left unset.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

Json decryptData(const Json &data)
{
    // On anything but text, get_ref below would throw the JSON library's own type error, which the
    // catch for NetException in onResponse does not take.
    if (!data.is_string())
        failAnswer(QStringLiteral("加密的 \"data\" 不是文本"));
    const QByteArray key = settings::requireSecret(settings::kResponseKey, settings::kResponseKeyLength);
    const QByteArray iv = settings::requireSecret(settings::kResponseIv, settings::kResponseKeyLength);
    const auto &hex = data.get_ref<const std::string &>();
    const QByteArray plain = EncryptUtils::decryptUtf8FromHex(QByteArrayView(hex.data(), qsizetype(hex.size())), key, iv);
    Json decoded = model::json_nesting::parse<Json>(plain);
    if (decoded.is_discarded())
        failAnswer(QStringLiteral("解密后的内容不是 JSON"));
    return decoded;
}

RequestOptions stampRequest(RequestOptions request, const std::optional<StoredUser> &user,
                            const PipelineServices &services)
{
    if (user) {
        request.setHeader("token", user->token);
        request.setHeader("domainId", user->domainId);
    }
    request.setHeader("phoneType", QString::number(kPhoneTypeDesktop));
    request.setHeader("version", services.appVersion ? services.appVersion() : QString());
    request.setHeader("brand", services.appBrand ? services.appBrand() : QString());
    request.setHeader("timeStamp", QString::number(QDateTime::currentMSecsSinceEpoch()));

    const auto login = request.queryParameters.find("login");
    if (login == request.queryParameters.end() || !login->is_boolean())
        throw NetException(core::Failure::of(QStringLiteral("请求缺少 login 标志"), failure_code::kSign));
    // A call with login false goes out unsigned and does not need the salt setting.
    if (login->get<bool>()) {
        const QByteArray salt = settings::requireSecret(settings::kSignSalt, settings::kSignSaltLength);
        // calcParamsSign is given the request with the headers above already set, so this step
        // must stay after them.
        request.setHeader("sign", SignUtils::calcParamsSign(request, salt));
    }
    // Every answer may arrive encrypted, so a request is not sent without a usable key.
    settings::requireSecret(settings::kResponseKey, settings::kResponseKeyLength);
    settings::requireSecret(settings::kResponseIv, settings::kResponseKeyLength);
    return request;
}

} // namespace

core::Future<RequestOptions> RequestInterceptor::onRequest(const RequestOptions &request)
{
    auto services = m_services;
    auto stored = services->readStoredUser ? services->readStoredUser()
                                           : core::Future<std::optional<StoredUser>>::resolved(std::nullopt);
    // The callback may run after onRequest has returned, so it holds the services pointer and the
    // request by value and does not reach back into this hook.
    return followSettled(stored, m_context, [services, request](const std::optional<StoredUser> &user) {
        try {
            return core::Future<RequestOptions>::resolved(stampRequest(request, user, *services));
        } catch (const NetException &e) {
            return core::Future<RequestOptions>::failed(e.failure());
        }
    });
}

core::Future<Response> RspInterceptor::onResponse(const Response &response)
{
    try {
        return core::Future<Response>::resolved(unwrap(response));
    } catch (const NetException &e) {
        return core::Future<Response>::failed(e.failure());
    }
}

Response RspInterceptor::unwrap(const Response &response) const
{
    // Stricter than the 2xx test in DioInstance::send: a 201 ends here, with the status in the
    // details and an empty message.
    if (response.statusCode != kHttpOk) {
        call(m_services->hideLoading);
        throw NetException(core::Failure::of(QString(), failure_code::kBadResponse,
                                             QVariantMap{{QStringLiteral("status"), response.statusCode},
                                                         {QStringLiteral("path"), response.request.path}}));
    }
    Json body = model::json_nesting::parse<Json>(response.rawBody);
    if (body.is_discarded())
        failAnswer(QStringLiteral("不是 JSON"));
    BaseModel envelope = BaseModel::fromJson(std::move(body));
    // An absent code is an empty optional, which never equals 200, so it counts as a failure just
    // as 500 does.
    if (envelope.code != BaseModel::kCodeSuccess)
        failServerCode(response, envelope.code, envelope.msg);

    // The status and raw body are not carried over: statusCode stays 0 and rawBody empty in what
    // the caller receives.
    Response unwrapped;
    unwrapped.request = response.request;
    if (envelope.data.is_null())
        unwrapped.data = true;  // success without a payload
    else if (envelope.encrypt == BaseModel::kEncryptedData)
        unwrapped.data = decryptData(envelope.data);
    else
        unwrapped.data = std::move(envelope.data);
    return unwrapped;
}

// Both paths end in a throw, so unwrap goes on only with code 200. An absent code is put into the
// details as an invalid QVariant.
void RspInterceptor::failServerCode(const Response &response, std::optional<qint64> code,
                                    const std::optional<QString> &msg) const
{
    call(m_services->hideLoading);
    const QVariantMap details{{QStringLiteral("code"), code ? QVariant(*code) : QVariant()},
                              {QStringLiteral("path"), response.request.path}};
    if (code == BaseModel::kCodeLoginInvalid) {
        call(m_services->clearUser);
        if (m_services->showToast)
            m_services->showToast(kLoginInvalidText);
        throw NetException(core::Failure::of(kLoginInvalidText, failure_code::kLoginInvalid, details));
    }
    // A blank toast tells the learner nothing, so an empty msg reads like a missing one.
    if (m_services->showToast)
        m_services->showToast(msg && !msg->isEmpty() ? *msg : kRequestFailedText);
    // The fallback text is for the toast alone: with code 500 and no msg the toast shows it, while
    // the failure carries an empty message.
    throw NetException(core::Failure::of(msg.value_or(QString()), failure_code::kServer, details));
}

} // namespace net
