#pragma once

// One entry of the user centre's menu ("/person-info/userMenu").

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace net::user_menu {

class UserMenu {
public:
    // 2 customer-service QR code, 3 store page, 4 open menuUrl, 5 feedback, 6 more settings.
    std::optional<nlohmann::ordered_json> menuType;
    std::optional<QString> iconUrl;
    std::optional<QString> menuName;
    std::optional<QString> menuUrl;
    std::optional<QString> noWxKfQrcode;
    std::optional<nlohmann::ordered_json> needLogin;

    static UserMenu fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

} // namespace net::user_menu
