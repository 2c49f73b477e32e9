/*
 * Sends GET, POST and multipart form requests and hands each reply back as a future. The three
 * senders build their request in one helper, which sets the time-out and headers, and pass the
 * reply to track(), which settles the future and disposes of the reply.
 */
#include "common/service/ServiceHttp.h"

#include "common/http/AppHttpClient.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace media {

namespace {

QNetworkRequest requestFor(const QUrl &url, const HttpHeaders &headers)
{
    QNetworkRequest request(url);
    // Qt aborts the transfer when no bytes move for this long; it is not a limit on the total
    // duration.
    request.setTransferTimeout(ServiceHttp::kTimeoutMs);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

} // namespace

ServiceHttp::ServiceHttp(QObject *parent) : QObject(parent), m_network(net::AppHttpClient::createHttpClient(this)) {}

bool ServiceHttp::isAllowedServiceUrl(const QUrl &url)
{
    // The senders do not apply this check themselves, so callers holding an address from outside
    // run it first.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

core::Future<HttpAnswer> ServiceHttp::get(const QUrl &url, const HttpHeaders &headers)
{
    return track(m_network->get(requestFor(url, headers)));
}

core::Future<HttpAnswer> ServiceHttp::post(const QUrl &url, const QByteArray &body, const HttpHeaders &headers)
{
    return track(m_network->post(requestFor(url, headers), body));
}

core::Future<HttpAnswer> ServiceHttp::postForm(const QUrl &url, const QList<FormPart> &parts,
                                               const HttpHeaders &headers)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &part : parts) {
        QHttpPart field;
        // A file part ends up as form-data; name="audio"; filename="rec.wav", a plain field stops
        // after the name.
        QByteArray disposition = "form-data; name=\"" + part.name + "\"";
        if (!part.fileName.isEmpty()) {
            // The name is the recording's own; quotes and line breaks would break the header.
            QByteArray fileName = part.fileName.toUtf8();
            fileName.replace('"', '_').replace('\r', '_').replace('\n', '_');
            disposition += "; filename=\"" + fileName + "\"";
            field.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        }
        field.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        field.setBody(part.body);
        form->append(field);
    }
    QNetworkReply *reply = m_network->post(requestFor(url, headers), form);
    // post() does not take ownership of the form, which must live until the upload is done. As a
    // child of the reply it is deleted along with it.
    form->setParent(reply);
    return track(reply);
}

core::Future<HttpAnswer> ServiceHttp::track(QNetworkReply *reply)
{
    core::Promise<HttpAnswer> promise;
    connect(reply, &QNetworkReply::finished, reply, [reply, promise]() {
        // Deletion waits for the event loop, so both branches free the reply and can still read
        // from it below.
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is missing when no HTTP response came. With a response, even a 404 or 500,
        // the future resolves.
        if (!status.isValid()) {
            // The message names the failure kind only: the URL may carry a credential.
            promise.reject(core::Failure::of(QStringLiteral("网络请求失败"), kNetworkCode,
                                             int(reply->error())));
            return;
        }
        promise.resolve(HttpAnswer{status.toInt(), reply->readAll()});
    });
    return promise.future();
}

} // namespace media
