#pragma once

// The one client of the API server. Every endpoint routine builds a path and a body, awaits
// get or post, and reads the unwrapped data of the answer. The hooks of Interceptors.h stamp,
// sign, unwrap and decrypt; failures arrive as core::Failure with the codes of NetFailure.h.

#include "common/http/HttpResponse.h"
#include "common/http/Interceptors.h"
#include "common/http/PipelineServices.h"

#include <QObject>

#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

// Per-call time-outs; an empty one takes the default of 20 s.
struct Options {
    std::optional<int> sendTimeoutMs;
    std::optional<int> receiveTimeoutMs;
    // Empty: the client's default connect time-out.
    std::optional<int> connectTimeoutMs;
};

class DioInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 20000;

    static DioInstance &instance();

    // Installs the default options and rebuilds the hook chain (never doubled).
    void initDio();
    // Method GET and 20 s to connect, send and receive; the base URL comes from the
    // "api_host" setting, read per request so a changed setting takes effect at once.
    static RequestOptions buildBaseOptions();

    // `param`, when given, gains the key "login" (the caller sees it after the call).
    core::Future<Response> get(const QString &path, bool login = true, Json *param = nullptr);
    core::Future<Response> post(const QString &path, const RequestBody &data = {}, bool login = true,
                                const std::optional<Options> &options = std::nullopt);

    // The application wires the stored user, logout, toasts and the loading overlay here.
    void setServices(PipelineServices services);
    const PipelineServices &services() const { return *m_services; }
    QStringList interceptorNames() const;
    QNetworkAccessManager *manager() const { return m_manager; }

    // A request that fails before it is sent because a server setting is missing or invalid
    // tells the learner once per run that the server is not configured, and logs the setting's
    // name once (never its value). Tests start the run anew.
    void resetConfigurationNotice();

    // A fresh client for tests: not initialised until initDio runs.
    explicit DioInstance(QObject *parent = nullptr);
    ~DioInstance() override;

private:
    core::Future<Response> request(RequestOptions options);
    using Interceptors = std::vector<std::shared_ptr<Interceptor>>;
    // Sends the request and passes its answer through the response side of `hooks`.
    core::Future<Response> send(const RequestOptions &options, const Interceptors &hooks);
    void noticeConfigurationFailure(const core::Failure &failure);

    QNetworkAccessManager *m_manager;
    std::shared_ptr<PipelineServices> m_services;
    Interceptors m_interceptors;
    RequestOptions m_baseOptions;
    bool m_initialised = false;
    bool m_configurationNoticeShown = false;
    QStringList m_loggedSettings;
};

} // namespace net
