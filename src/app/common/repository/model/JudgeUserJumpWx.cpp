/*
 * Converts the customer-service prompt settings between JSON and two classes of optional fields.
 * Reading first requires an object and then fetches the keys one at a time with the account_json
 * helpers. JudgeUserJumpWx hands its nested kfAppDto object to KfAppDto in both directions, and
 * only when there is one.
 */
#include "common/repository/model/JudgeUserJumpWx.h"

#include "common/repository/model/AccountJson.h"

namespace net::judge_user_jump_wx {

using namespace account_json;

KfAppDto KfAppDto::fromJson(const Json &json)
{
    // Comes before the key reads, which all take the value to be an object.
    requireObject(json, "KfAppDto");
    KfAppDto dto;
    dto.pagePath = readText(json, "pagePath");
    dto.type = readText(json, "type");
    dto.userName = readText(json, "userName");
    return dto;
}

Json KfAppDto::toJson() const
{
    Json json = Json::object();
    // The namespace must be spelled out: inside this member function a plain toJson would find the
    // class's own toJson, which takes no argument and hides the helpers.
    json["pagePath"] = account_json::toJson(pagePath);
    json["type"] = account_json::toJson(type);
    json["userName"] = account_json::toJson(userName);
    return json;
}

JudgeUserJumpWx JudgeUserJumpWx::fromJson(const Json &json)
{
    requireObject(json, "JudgeUserJumpWx");
    JudgeUserJumpWx bean;
    bean.calcDayNum = readNumber(json, "calcDayNum");
    bean.addWxSuspensionImgUrl = readText(json, "addWxSuspensionImgUrl");
    // Without a present value the optional stays disengaged, so callers must test kfAppDto before
    // using it.
    if (const Json *dto = present(json, "kfAppDto"))
        bean.kfAppDto = KfAppDto::fromJson(*dto);
    bean.kfUrl = readText(json, "kfUrl");
    bean.showImagePhone = readText(json, "showImagePhone");
    bean.showJumpWx = readNumber(json, "showJumpWx");
    bean.showNum = readNumber(json, "showNum");
    bean.todayTime = readText(json, "todayTime");
    bean.addReal = readInt(json, "addReal");
    bean.showAddWxAlert = readInt(json, "showAddWxAlert");
    bean.addWxUrl = readText(json, "addWxUrl");
    return bean;
}

Json JudgeUserJumpWx::toJson() const
{
    Json json = Json::object();
    json["calcDayNum"] = account_json::toJson(calcDayNum);
    // Leaves the key out when there is no nested object, whereas the other keys are assigned on
    // every call. Being ordered_json, the result keeps the keys in the order of these assignments.
    if (kfAppDto)
        json["kfAppDto"] = kfAppDto->toJson();
    json["kfUrl"] = account_json::toJson(kfUrl);
    json["addWxSuspensionImgUrl"] = account_json::toJson(addWxSuspensionImgUrl);
    json["showImagePhone"] = account_json::toJson(showImagePhone);
    json["showJumpWx"] = account_json::toJson(showJumpWx);
    json["showNum"] = account_json::toJson(showNum);
    json["todayTime"] = account_json::toJson(todayTime);
    json["addReal"] = account_json::toJson(addReal);
    json["showAddWxAlert"] = account_json::toJson(showAddWxAlert);
    json["addWxUrl"] = account_json::toJson(addWxUrl);
    return json;
}

} // namespace net::judge_user_jump_wx
