#pragma once

// A small object-storage client: put and delete an object, each request signed by an
// authorisation that the client asks its source for anew every time.

#include "common/http/oss/ServerTimeAuth.h"
#include "core/async/Future.h"

#include <QObject>

class QNetworkAccessManager;

namespace net {

class OssClient : public QObject {
    Q_OBJECT
public:
    using AuthSource = std::function<core::Future<ServerTimeAuth>()>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // `endpoint`: the region's host (and port); a loopback endpoint is spoken to in plain http
    // with the bucket in the path, every other one in https with the bucket as host prefix.
    OssClient(QString endpoint, QString bucket, AuthSource authSource, QObject *parent = nullptr);

    // The HTTP status of the store's answer; fails only when no answer arrived.
    core::Future<int> putObject(const QString &key, const QByteArray &bytes, const Headers &headers);
    core::Future<int> deleteObject(const QString &key);

    const QString &endpoint() const { return m_endpoint; }
    const QString &bucket() const { return m_bucket; }

private:
    core::Future<int> send(OssRequest request, QByteArray body);
    QUrl objectUrl(const QString &key) const;

    QString m_endpoint;
    QString m_bucket;
    AuthSource m_authSource;
    QNetworkAccessManager *m_manager;
};

} // namespace net
