/*
 * Supplies the WeChat sharing values through one shared instance, looking each setting up in
 * AppSettings on every call and keeping no copy here.
 */
#include "common/utils/WxUtils.h"

#include "common/config/AppSettings.h"

namespace core {

WxUtils &WxUtils::instance()
{
    static WxUtils utils;
    return utils;
}

QString WxUtils::appId() const { return AppSettings::instance().value(QStringLiteral("wechat_app_id")); }

QString WxUtils::universalLink() const
{
    return QStringLiteral("https://") + AppSettings::instance().value(QStringLiteral("wechat_link_host")) +
           QStringLiteral("/ios/");
}

} // namespace core
