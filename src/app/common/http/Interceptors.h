#pragma once

// The fixed chain of hooks that every request of DioInstance passes, in this order:
// ErrorInterceptors, RequestInterceptor, RspInterceptor. Request hooks may change the request;
// response hooks turn the answer into what the caller receives; error hooks see failures.

#include "common/http/HttpResponse.h"
#include "common/http/PipelineServices.h"

#include <QObject>

namespace net {

class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual const char *name() const = 0;
    virtual core::Future<RequestOptions> onRequest(const RequestOptions &request)
    {
        return core::Future<RequestOptions>::resolved(request);
    }
    virtual core::Future<Response> onResponse(const Response &response)
    {
        return core::Future<Response>::resolved(response);
    }
    virtual void onError(const core::Failure &) {}
};

// Sees errors and passes them on unchanged; the place where a uniform reaction to transport
// errors would go.
class ErrorInterceptors : public Interceptor {
public:
    const char *name() const override { return "ErrorInterceptors"; }
};

// Stamps the stored user's identity and the device data on every request and signs the
// requests whose query flag "login" is true.
class RequestInterceptor : public Interceptor {
public:
    RequestInterceptor(QObject *context, std::shared_ptr<const PipelineServices> services)
        : m_context(context), m_services(std::move(services))
    {
    }
    const char *name() const override { return "RequestInterceptor"; }
    core::Future<RequestOptions> onRequest(const RequestOptions &request) override;

private:
    RequestOptions stamp(RequestOptions request, const std::optional<StoredUser> &user) const;
    QObject *m_context;
    std::shared_ptr<const PipelineServices> m_services;
};

// Unwraps the server's envelope {code, data, encrypt, msg}, decrypts encrypted data, reports
// server errors once and logs the user out on code 444.
class RspInterceptor : public Interceptor {
public:
    explicit RspInterceptor(std::shared_ptr<const PipelineServices> services) : m_services(std::move(services)) {}
    const char *name() const override { return "RspInterceptor"; }
    core::Future<Response> onResponse(const Response &response) override;

private:
    Response unwrap(const Response &response) const;
    [[noreturn]] void failServerCode(const Response &response, std::optional<qint64> code,
                                     const std::optional<QString> &msg) const;
    std::shared_ptr<const PipelineServices> m_services;
};

} // namespace net
