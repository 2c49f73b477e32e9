#pragma once

// The logged-in user as the server sends it (login and user-detail answers) and as it is kept
// under "userDetail".

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace net::user_detail {

class UserDetail {
public:
    std::optional<qint64> addKf;
    std::optional<QString> avatarUrl;
    std::optional<QString> domainId;
    std::optional<qint64> haveChild;
    std::optional<QString> nickName;
    // 1: the stage and grade choice follows the login. Its JSON key is agreed with the server
    // and set as "user_grade_flag_key"; without that setting the flag is neither read nor written.
    std::optional<qint64> chooseGradeFlg;
    std::optional<QString> token;
    std::optional<QString> userPhone;

    // Throws on a value of the wrong kind (the whole parse fails).
    static UserDetail fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    UserDetail copyWith(const std::optional<QString> &newToken) const;
};

} // namespace net::user_detail
