/*
 * Sends signed PUT and DELETE requests to an object store. Both go through send, which works out
 * the address, waits for an authorisation, lets it sign the request and passes it to the network
 * manager; the HTTP status comes back through a promise.
 */
#include "common/http/oss/OssClient.h"

#include "common/http/AppHttpClient.h"
#include "common/http/HttpSettings.h"
#include "common/http/NetFailure.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace net {

OssClient::OssClient(QString endpoint, QString bucket, AuthSource authSource, QObject *parent)
    : QObject(parent),
      m_endpoint(std::move(endpoint)),
      m_bucket(std::move(bucket)),
      m_authSource(std::move(authSource)),
      m_manager(AppHttpClient::createHttpClient(this))
{
}

core::Future<int> OssClient::putObject(const QString &key, const QByteArray &bytes, const Headers &headers)
{
    OssRequest request{"PUT", m_bucket, key, {}, headers};
    return send(std::move(request), bytes);
}

core::Future<int> OssClient::deleteObject(const QString &key)
{
    return send(OssRequest{"DELETE", m_bucket, key, {}, {}}, {});
}

QUrl OssClient::objectUrl(const QString &key) const
{
    // The leading // makes QUrl read the text as host and port; without it, localhost:9000 would
    // parse with localhost as the scheme.
    const QUrl endpoint(QStringLiteral("//") + m_endpoint);
    if (settings::isLoopbackHost(endpoint.host()))
        return QUrl(QStringLiteral("http://%1/%2/%3").arg(m_endpoint, m_bucket, key));
    return QUrl(QStringLiteral("https://%1.%2/%3").arg(m_bucket, m_endpoint, key));
}

core::Future<int> OssClient::send(OssRequest request, QByteArray body)
{
    const QUrl url = objectUrl(request.objectKey);
    QNetworkAccessManager *manager = m_manager;
    return m_authSource().then(this, [request, body, url, manager](const ServerTimeAuth &auth) mutable {
        // Signing must precede the copying of the headers, so that any it adds are sent too; the
        // lambda is mutable because its own copy of the request is signed.
        auth.sign(request);
        QNetworkRequest network(url);
        for (const auto &[name, value] : request.headers)
            network.setRawHeader(name, value);
        QNetworkReply *reply = manager->sendCustomRequest(network, request.method, body);
        core::Promise<int> promise;
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise]() {
            reply->deleteLater();
            // The attribute is set only when an HTTP answer arrived, so a 403 resolves just as a
            // 200 does and the caller has to judge it.
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (status.isValid())
                promise.resolve(status.toInt());
            else
                promise.reject(core::Failure::of(QStringLiteral("网络连接失败"), failure_code::kConnection));
        });
        return promise.future();
    });
}

} // namespace net
