/*
 * Reads the server settings and refuses unusable values before they reach a request. apiBaseUrl
 * and requireSecret look the setting up on every call and throw through failConfiguration, which
 * attaches the setting's name so that DioInstance can log it. isAllowedScheme is the shared rule
 * on http and https, applied here and again to the final request address.
 */
#include "common/http/HttpSettings.h"

#include "common/config/AppSettings.h"
#include "common/http/NetFailure.h"

#include <QHostAddress>

namespace net::settings {

namespace {

[[noreturn]] void failConfiguration(const QString &message, const QString &setting)
{
    throw NetException(core::Failure::of(message, failure_code::kConfiguration, QVariantMap{{kSettingDetail, setting}}));
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopbackHost(url.host()));
}

QUrl apiBaseUrl()
{
    const QString host = core::AppSettings::instance().value(kApiHost).trimmed();
    if (host.isEmpty())
        failConfiguration(QStringLiteral("服务器地址未配置（设置项 %1）").arg(kApiHost), kApiHost);
    QUrl url(host.contains(QStringLiteral("://")) ? host : QStringLiteral("https://") + host);
    if (!url.isValid() || url.host().isEmpty() || !isAllowedScheme(url))
        failConfiguration(QStringLiteral("服务器地址无效，必须使用 https（设置项 %1）").arg(kApiHost), kApiHost);
    // Path, query and fragment of the setting are dropped: myhost:8443/v1?x=1 gives https on
    // myhost, port 8443, path "/".
    url.setPath(QStringLiteral("/"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QByteArray requireSecret(const QString &key, int length)
{
    const QString value = core::AppSettings::instance().value(key);
    const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // The size counts UTF-16 units; with ASCII alone each becomes one byte, so 16 characters give
    // the 16 bytes AES-128 needs.
    if (value.size() != length || !ascii)
        failConfiguration(QStringLiteral("安全设置 %1 缺失或无效（需要 %2 个 ASCII 字符）").arg(key).arg(length), key);
    return value.toLatin1();
}

} // namespace net::settings
