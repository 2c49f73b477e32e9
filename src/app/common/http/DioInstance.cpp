/*
 * Carries a call to the API server from path and parameters to unwrapped data. get and post fill a
 * copy of the base options and hand it to request, which adds the base URL, runs the request side
 * of the hooks and then send, whose finished handler runs the response side. Failures come back
 * through the returned future, and the last step of request reports them to the hooks. initDio
 * must run before the first request; instance() does this itself. The client and its hooks share
 * one PipelineServices object.
 */
#include "common/http/DioInstance.h"

#include "common/http/AppHttpClient.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"
#include "common/http/SettledSteps.h"
#include "common/http/TransferWatch.h"
#include "core/base/ProcessObjects.h"
#include "core/utils/LogUtils.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <utility>

namespace net {

namespace {

const QByteArray kJsonContentType = "application/json";

template <typename T>
core::Future<T> failedWith(const QString &message, const QString &code, const QVariant &details = {})
{
    return core::Future<T>::failed(core::Failure::of(message, code, details));
}

QByteArray bodyBytes(const RequestBody &body)
{
    // Bytes that are not valid UTF-8 are replaced in the dump; with the default handler they would
    // make dump throw.
    if (const auto *json = std::get_if<Json>(&body))
        return QByteArray::fromStdString(json->dump(-1, ' ', false, Json::error_handler_t::replace));
    if (const auto *text = std::get_if<QString>(&body))
        return text->toUtf8();
    return {};
}

QNetworkRequest networkRequest(const RequestOptions &options)
{
    QNetworkRequest request(options.uri());
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value.toUtf8());
    // Set after the loop, so a request with a body goes out as JSON even when its headers named
    // another content type.
    if (!std::holds_alternative<std::monostate>(options.body))
        request.setHeader(QNetworkRequest::ContentTypeHeader, kJsonContentType);
    return request;
}

// The failure of a reply that did not bring a 2xx answer. Messages are for the learner and
// carry no header or query of the request.
core::Failure transportFailure(QNetworkReply *reply, const QString &expired, const QString &path)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QVariantMap details{{QStringLiteral("path"), path}};
    // An expired time-out comes first and keeps its own code, even when the reply also has a
    // status or a cancel error.
    if (!expired.isEmpty())
        return core::Failure::of(QStringLiteral("网络请求超时"), expired, details);
    // Tested before reply->error(), because Qt also reports an HTTP error status as a reply error:
    // a 404 has to end as a bad response with status 404, not as a failed connection.
    if (status.isValid()) {
        details.insert(QStringLiteral("status"), status.toInt());
        return core::Failure::of(QStringLiteral("服务器响应异常（%1）").arg(status.toInt()),
                                 failure_code::kBadResponse, details);
    }
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
        return core::Failure::of(QStringLiteral("请求已取消"), failure_code::kCancel, details);
    case QNetworkReply::TimeoutError:
        return core::Failure::of(QStringLiteral("网络请求超时"), failure_code::kReceiveTimeout, details);
    default:
        return core::Failure::of(QStringLiteral("网络连接失败"), failure_code::kConnection, details);
    }
}

bool isSuccessStatus(int status) { return status >= 200 && status <= 299; }

} // namespace

DioInstance &DioInstance::instance()
{
    // Created on first use and kept until the application ends.
    static DioInstance *dio = [] {
        auto *created = core::keptUntilApplicationEnds(new DioInstance(nullptr));
        created->setServices(appPipelineServices());
        created->initDio();
        return created;
    }();
    return *dio;
}

DioInstance::DioInstance(QObject *parent)
    : QObject(parent),
      m_manager(AppHttpClient::createHttpClient(this)),
      m_services(std::make_shared<PipelineServices>())
{
}

DioInstance::~DioInstance() = default;

RequestOptions DioInstance::buildBaseOptions()
{
    RequestOptions options;
    options.method = "GET";
    options.connectTimeoutMs = kDefaultTimeoutMs;
    options.sendTimeoutMs = kDefaultTimeoutMs;
    options.receiveTimeoutMs = kDefaultTimeoutMs;
    return options;
}

void DioInstance::initDio()
{
    m_baseOptions = buildBaseOptions();
    m_interceptors.clear();
    m_interceptors.push_back(std::make_shared<ErrorInterceptors>());
    m_interceptors.push_back(std::make_shared<RequestInterceptor>(this, m_services));
    m_interceptors.push_back(std::make_shared<RspInterceptor>(m_services));
    m_initialised = true;
}

// Assigns into the shared object instead of replacing the pointer, so hooks built by an earlier
// initDio see the new services too.
void DioInstance::setServices(PipelineServices services) { *m_services = std::move(services); }

QStringList DioInstance::interceptorNames() const
{
    QStringList names;
    for (const auto &hook : m_interceptors)
        names.append(QString::fromLatin1(hook->name()));
    return names;
}

core::Future<Response> DioInstance::get(const QString &path, bool login, Json *param)
{
    RequestOptions options = m_baseOptions;
    options.method = "GET";
    options.path = path;
    if (param) {
        // The login flag can only be added to an object, so any other JSON value the caller passed
        // is replaced by an empty object and lost.
        if (!param->is_object())
            *param = Json::object();
        (*param)["login"] = login;
        options.queryParameters = *param;
    } else {
        // The request hook refuses a request without a boolean login, so the flag is set even when
        // there are no other parameters.
        options.queryParameters = Json{{"login", login}};
    }
    return request(std::move(options));
}

core::Future<Response> DioInstance::post(const QString &path, const RequestBody &data, bool login,
                                         const std::optional<Options> &callOptions)
{
    RequestOptions options = m_baseOptions;
    options.method = "POST";
    options.path = path;
    options.body = data;
    options.queryParameters = Json{{"login", login}};
    if (callOptions) {
        // Given options without a send or receive value take 20 s, while an empty connect value
        // leaves the base option alone: with only receiveTimeoutMs at 60000, the call gets 20000
        // to send, 60000 to receive and the base 20000 to connect.
        options.sendTimeoutMs = callOptions->sendTimeoutMs.value_or(kDefaultTimeoutMs);
        options.receiveTimeoutMs = callOptions->receiveTimeoutMs.value_or(kDefaultTimeoutMs);
        if (callOptions->connectTimeoutMs)
            options.connectTimeoutMs = callOptions->connectTimeoutMs;
    }
    return request(std::move(options));
}

core::Future<Response> DioInstance::request(RequestOptions options)
{
    if (!m_initialised)
        return failedWith<Response>(QStringLiteral("you should call initDio() first!"), failure_code::kNotInitialised);
    try {
        options.baseUrl = settings::apiBaseUrl();
    } catch (const NetException &e) {
        // This failure comes before the hook chain starts, so the handler at the end of this
        // method does not see it and the notice is given here; onError of the hooks is not called.
        noticeConfigurationFailure(e.failure());
        return core::Future<Response>::failed(e.failure());
    }
    const auto hooks = m_interceptors;  // a later initDio does not change a running request
    const auto onRequest = [](Interceptor &hook, const RequestOptions &o) { return hook.onRequest(o); };
    auto prepared = runHooks(this, hooks, 0, std::move(options), onRequest);
    auto answer = followSettled(prepared, this, [this, hooks](const RequestOptions &o) { return send(o, hooks); });
    return answer.onFailed(this, [this, hooks](const core::Failure &failure) {
        // A missing secret is found only while the hooks run, so the configuration notice is
        // needed here as well.
        noticeConfigurationFailure(failure);
        for (const auto &hook : hooks)
            hook->onError(failure);
    });
}

void DioInstance::resetConfigurationNotice()
{
    m_configurationNoticeShown = false;
    m_loggedSettings.clear();
}

void DioInstance::noticeConfigurationFailure(const core::Failure &failure)
{
    if (!isConfigurationFailure(failure))
        return;
    // Every request fails the same way until the settings are mended: one message for the
    // learner, one log line per setting for whoever deploys the application.
    const QString setting = failure.details.toMap().value(kSettingDetail).toString();
    // Log and toast are remembered apart: if api_host fails twice and then sign_salt once, two
    // lines are logged and one toast is shown.
    if (!m_loggedSettings.contains(setting)) {
        m_loggedSettings.append(setting);
        core::printLog(core::Failure::of(
            QStringLiteral("server not configured: setting \"%1\" is missing or invalid").arg(setting),
            failure.code));
    }
    if (m_configurationNoticeShown)
        return;
    m_configurationNoticeShown = true;
    if (m_services->showToast)
        m_services->showToast(kServerNotConfiguredText);
}

core::Future<Response> DioInstance::send(const RequestOptions &options, const Interceptors &hooks)
{
    const QNetworkRequest request = networkRequest(options);
    // apiBaseUrl has already checked the base URL; this checks the address actually used, after
    // the hooks have run, and before the manager is asked to connect.
    if (!settings::isAllowedScheme(request.url()))
        return failedWith<Response>(QStringLiteral("服务器地址必须使用 https"), failure_code::kConfiguration,
                                    QVariantMap{{kSettingDetail, settings::kApiHost}});
    const QByteArray body = bodyBytes(options.body);
    // A GET without a body takes the manager's own get; a POST, even an empty one, and a GET with
    // a body go out through the custom verb.
    QNetworkReply *reply = options.method == "GET" && body.isEmpty()
                               ? m_manager->get(request)
                               : m_manager->sendCustomRequest(request, options.method, body);
    auto *watch = new TransferWatch(reply, options.connectTimeoutMs.value_or(kDefaultTimeoutMs),
                                    options.sendTimeoutMs.value_or(kDefaultTimeoutMs),
                                    options.receiveTimeoutMs.value_or(kDefaultTimeoutMs));
    core::Promise<Response> promise;
    connect(reply, &QNetworkReply::finished, reply, [this, reply, watch, promise, options, hooks]() mutable {
        // Deletion waits for the event loop, so the reply can still be read in the rest of this
        // handler.
        reply->deleteLater();
        // The reply and this handler live on until the reply is deleted; the answer must not
        // stay reachable through them, or every step after this one would have to copy it.
        const core::Promise<Response> answer = std::exchange(promise, core::Promise<Response>());
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Any 2xx status passes here, but the envelope hook accepts only 200, so a 204 is still
        // refused later.
        if (watch->expired().isEmpty() && status.isValid() && isSuccessStatus(status.toInt())) {
            const auto onResponse = [](Interceptor &hook, const Response &r) { return hook.onResponse(r); };
            // options is moved from in this branch alone, so the return after it must stay: the
            // rejection below still reads options.path.
            settleWith(answer, runHooks(this, hooks, 0, Response{std::move(options), Json(), status.toInt(), reply->readAll()},
                                        onResponse));
            return;
        }
        answer.reject(transportFailure(reply, watch->expired(), options.path));
    });
    return promise.future();
}

} // namespace net
