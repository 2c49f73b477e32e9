#pragma once

// Signs each object-storage request by the store's header signature (version 1) with the
// temporary credentials and the server's clock, so signatures follow the API server's time
// whatever the local clock says.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>

namespace net {

// One storage request as the signature sees it.
struct OssRequest {
    QByteArray method;
    QString bucket;
    QString objectKey;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
};

class ServerTimeAuth {
public:
    ServerTimeAuth(QString accessKeyId, QString accessKeySecret, QString securityToken, QString expiration,
                   std::function<QDateTime()> clock);

    // Sets "x-oss-date", "x-oss-security-token" and "Authorization" on `request`.
    void sign(OssRequest &request) const;

    static QString httpDate(const QDateTime &time);
    static QString canonicalResource(const OssRequest &request);
    static QString stringToSign(const OssRequest &request);
    const QString &expiration() const { return m_expiration; }

private:
    QString m_accessKeyId;
    QString m_accessKeySecret;
    QString m_securityToken;
    QString m_expiration;
    std::function<QDateTime()> m_clock;
};

} // namespace net
