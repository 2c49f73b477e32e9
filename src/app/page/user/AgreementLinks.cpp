/*
 * Turns the host setting and a page path into one address, accepting stray spaces and a missing
 * scheme.
 */
#include "AgreementLinks.h"

#include "common/config/AppSettings.h"

namespace usercenter {

QString agreementUrl(const QString &path)
{
    QString host = core::AppSettings::instance().value(kAgreementHostKey).trimmed();
    if (host.isEmpty())
        return {};
    if (!host.contains(QStringLiteral("://")))
        host.prepend(QStringLiteral("https://"));
    // The paths bring their own leading slash.
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + path;
}

} // namespace usercenter
