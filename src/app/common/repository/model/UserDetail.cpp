/*
 * Converts the logged-in user between JSON and UserDetail. Most keys are fixed, but the grade
 * flag's key comes from the application settings, so that one field depends on state outside the
 * JSON.
 */
#include "common/repository/model/UserDetail.h"

#include "common/config/AppSettings.h"
#include "common/repository/model/AccountJson.h"

namespace net::user_detail {

using namespace account_json;

namespace {

// Looks the setting up on every call and caches nothing, so reading and writing agree only while
// the setting stays the same.
std::string gradeFlagKey()
{
    return core::AppSettings::instance().value(QStringLiteral("user_grade_flag_key")).toStdString();
}

} // namespace

UserDetail UserDetail::fromJson(const Json &json)
{
    requireObject(json, "UserDetail");
    UserDetail detail;
    detail.addKf = readInt(json, "addKf");
    detail.avatarUrl = readText(json, "avatarUrl");
    detail.domainId = readText(json, "domainId");
    detail.haveChild = readInt(json, "haveChild");
    detail.nickName = readText(json, "nickName");
    // Without a key the lookup is skipped and the flag stays unset.
    if (const std::string key = gradeFlagKey(); !key.empty())
        detail.chooseGradeFlg = readInt(json, key.c_str());
    detail.token = readText(json, "token");
    detail.userPhone = readText(json, "userPhone");
    return detail;
}

Json UserDetail::toJson() const
{
    Json json = Json::object();
    // The qualifier is needed: inside this method a plain toJson would find the member function,
    // which hides the one from the namespace.
    json["addKf"] = account_json::toJson(addKf);
    json["avatarUrl"] = account_json::toJson(avatarUrl);
    json["domainId"] = account_json::toJson(domainId);
    json["haveChild"] = account_json::toJson(haveChild);
    json["nickName"] = account_json::toJson(nickName);
    // The same test as in fromJson keeps a nameless entry out of the object.
    if (const std::string key = gradeFlagKey(); !key.empty())
        json[key] = account_json::toJson(chooseGradeFlg);
    json["token"] = account_json::toJson(token);
    json["userPhone"] = account_json::toJson(userPhone);
    return json;
}

// Replaces the token even when the argument is empty, so passing nullopt clears it instead of
// keeping the old one. This object is not changed.
UserDetail UserDetail::copyWith(const std::optional<QString> &newToken) const
{
    UserDetail copy = *this;
    copy.token = newToken;
    return copy;
}

} // namespace net::user_detail
