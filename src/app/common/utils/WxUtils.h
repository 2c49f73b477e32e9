#pragma once

// The WeChat sharing settings the PDF-sharing dialogs register with before they share.

#include <QString>

namespace core {

class WxUtils {
public:
    static WxUtils &instance();

    // The "wechat_app_id" setting.
    QString appId() const;
    // "https://" + the "wechat_link_host" setting + "/ios/".
    QString universalLink() const;

private:
    WxUtils() = default;
};

} // namespace core
