/*
 * Converts one menu entry between JSON and UserMenu, after checking that the input is an object.
 * The six keys are the same in both directions.
 */
#include "common/repository/model/UserMenu.h"

#include "common/repository/model/AccountJson.h"

namespace net::user_menu {

using namespace account_json;

UserMenu UserMenu::fromJson(const Json &json)
{
    requireObject(json, "UserMenu");
    UserMenu menu;
    // This and needLogin are held as JSON values, not as integers like the numbers of UserDetail,
    // so callers work with a JSON number.
    menu.menuType = readNumber(json, "menuType");
    menu.iconUrl = readText(json, "iconUrl");
    menu.menuName = readText(json, "menuName");
    menu.menuUrl = readText(json, "menuUrl");
    menu.noWxKfQrcode = readText(json, "noWxKfQrcode");
    menu.needLogin = readNumber(json, "needLogin");
    return menu;
}

Json UserMenu::toJson() const
{
    Json json = Json::object();
    // As in UserDetail, the qualifier avoids the member toJson. The assignments also set the key
    // order, because the ordered JSON type keeps insertion order.
    json["menuType"] = account_json::toJson(menuType);
    json["iconUrl"] = account_json::toJson(iconUrl);
    json["menuName"] = account_json::toJson(menuName);
    json["menuUrl"] = account_json::toJson(menuUrl);
    json["noWxKfQrcode"] = account_json::toJson(noWxKfQrcode);
    json["needLogin"] = account_json::toJson(needLogin);
    return json;
}

} // namespace net::user_menu
