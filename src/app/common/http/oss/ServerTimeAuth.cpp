/*
 * Computes the headers that authorise a storage request: a date, a security token and an HMAC-SHA1
 * signature over a text derived from the request. sign writes the date and token into the request,
 * stringToSign then gathers the method, headers and canonicalResource into one text, and the hash
 * of that text becomes the last header. Method, bucket, key, query and signed headers must
 * therefore be final before sign runs. The credentials are set at construction, while the clock is
 * asked again for each signature.
 */
#include "common/http/oss/ServerTimeAuth.h"

#include <QLocale>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace net {

namespace {

// The store's published sub-resources that take part in the signature.
const QStringList kSignedSubResources = {
    "acl", "append", "bucketInfo", "callback", "callback-var", "cname", "comp", "cors", "delete", "encryption",
    "endTime", "img", "inventory", "lifecycle", "live", "location", "logging", "objectMeta", "partNumber",
    "policy", "position", "qos", "referer", "replication", "replicationLocation", "replicationProgress",
    "response-cache-control", "response-content-disposition", "response-content-encoding",
    "response-content-language", "response-content-type", "response-expires", "restore", "security-token",
    "startTime", "stat", "status", "style", "styleName", "symlink", "tagging", "uploadId", "uploads",
    "versionId", "versioning", "versions", "vod", "website", "x-oss-process"};

const QByteArray kOssHeaderPrefix = "x-oss-";

} // namespace

// The first match wins, and an absent header gives the same empty value as an empty one;
// stringToSign relies on that to keep a blank line for a missing field.
QByteArray OssRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Drops every spelling of the name before appending, so signing the same request twice replaces
// the old values instead of leaving duplicates.
void OssRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    headers.removeIf([&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

ServerTimeAuth::ServerTimeAuth(QString accessKeyId, QString accessKeySecret, QString securityToken,
                               QString expiration, std::function<QDateTime()> clock)
    : m_accessKeyId(std::move(accessKeyId)),
      m_accessKeySecret(std::move(accessKeySecret)),
      m_securityToken(std::move(securityToken)),
      m_expiration(std::move(expiration)),
      m_clock(std::move(clock))
{
}

QString ServerTimeAuth::httpDate(const QDateTime &time)
{
    // The C locale keeps day and month names English on any system. The literal GMT is true only
    // after toUTC: 08:05 at UTC+8 is written as 00:05:00 GMT.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

QString ServerTimeAuth::canonicalResource(const OssRequest &request)
{
    QString resource = QStringLiteral("/");
    if (!request.bucket.isEmpty())
        resource += request.bucket + '/';
    resource += request.objectKey;
    QList<QPair<QString, QString>> signedParams;
    for (const auto &[name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (kSignedSubResources.contains(name))
            signedParams.append({name, value});
    }
    if (signedParams.isEmpty())
        return resource;
    // Sorting makes the text independent of the order in the query. Items uploads (no value) and
    // partNumber=2 on key a.png in bucket b give "/b/a.png?partNumber=2&uploads".
    std::sort(signedParams.begin(), signedParams.end());
    QStringList pairs;
    for (const auto &[name, value] : signedParams)
        pairs.append(value.isEmpty() ? name : name + '=' + value);
    return resource + '?' + pairs.join('&');
}

QString ServerTimeAuth::stringToSign(const OssRequest &request)
{
    QList<QPair<QByteArray, QByteArray>> ossHeaders;
    for (const auto &[name, value] : request.headers) {
        // Names are lowered before the prefix test and the sort, so a caller's spelling changes
        // neither the selection nor the order.
        const QByteArray lower = name.toLower();
        if (lower.startsWith(kOssHeaderPrefix))
            ossHeaders.append({lower, value.trimmed()});
    }
    std::sort(ossHeaders.begin(), ossHeaders.end());
    // These four lines keep their positions even when a header is absent. The date appears here
    // and once more among the x-oss- headers below.
    QStringList lines{QString::fromLatin1(request.method), QString::fromUtf8(request.header("content-md5")),
                      QString::fromUtf8(request.header("content-type")),
                      QString::fromUtf8(request.header("x-oss-date"))};
    for (const auto &[name, value] : ossHeaders)
        lines.append(QString::fromLatin1(name) + ':' + QString::fromUtf8(value));
    lines.append(canonicalResource(request));
    return lines.join('\n');
}

void ServerTimeAuth::sign(OssRequest &request) const
{
    // Date and token must be set before the hash, because both are x-oss- headers and so part of
    // the signed text. Authorization is not part of it and can follow.
    request.setHeader("x-oss-date", httpDate(m_clock()).toLatin1());
    request.setHeader("x-oss-security-token", m_securityToken.toUtf8());
    const QByteArray signature = QMessageAuthenticationCode::hash(
        stringToSign(request).toUtf8(), m_accessKeySecret.toUtf8(), QCryptographicHash::Sha1).toBase64();
    request.setHeader("Authorization", "OSS " + m_accessKeyId.toUtf8() + ':' + signature);
}

} // namespace net
