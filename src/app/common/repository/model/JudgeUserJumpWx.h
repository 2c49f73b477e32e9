/*
 * Declares two classes that hold the prompt settings as optionals, so an unset field can be told
 * from an empty text or a zero. JudgeUserJumpWx owns its KfAppDto by value.
 */
#pragma once

// The customer-service prompt settings of the user page ("/user-info/judgeUserJumpWx").

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace net::judge_user_jump_wx {

class KfAppDto {
public:
    std::optional<QString> pagePath;
    std::optional<QString> type;
    std::optional<QString> userName;

    static KfAppDto fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

class JudgeUserJumpWx {
public:
    // Held as a JSON value instead of a C++ number, as are showJumpWx and showNum; addReal and
    // showAddWxAlert are converted to qint64.
    std::optional<nlohmann::ordered_json> calcDayNum;
    std::optional<QString> addWxSuspensionImgUrl;
    std::optional<KfAppDto> kfAppDto;
    std::optional<QString> kfUrl;
    std::optional<QString> showImagePhone;
    std::optional<nlohmann::ordered_json> showJumpWx;
    std::optional<nlohmann::ordered_json> showNum;
    std::optional<QString> todayTime;
    // 1: the learner has added the customer service; nobody asks again.
    std::optional<qint64> addReal;
    std::optional<qint64> showAddWxAlert;
    std::optional<QString> addWxUrl;

    static JudgeUserJumpWx fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

} // namespace net::judge_user_jump_wx
