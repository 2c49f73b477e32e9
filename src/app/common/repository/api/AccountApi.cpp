/*
 * Turns account calls into HTTP requests through the shared client and their JSON answers into
 * typed futures. Each endpoint builds a path and, for a post, a JSON body, sends it through
 * api::getData or api::postData, and names the converter that checks the returned data. The
 * boolean endpoints differ in what true means: some report only that the request went through,
 * others pass on the server's own answer. The login flag is false for the menu list, the SMS code,
 * the phone login and the version check, and true for the rest.
 */
#include "common/repository/api/AccountApi.h"

#include "common/repository/api/ApiSupport.h"
#include "core/device/DeviceUtil.h"

namespace net {

namespace {

constexpr int kFeedbackPageSize = 16;
constexpr int kPhoneTypeDesktop = 4;

DioInstance &dio() { return DioInstance::instance(); }

// The converter ignores the data and gives true, so a server that answers false inside the data
// still yields true here. Use booleanData where that answer matters.
core::Future<bool> succeeded(const core::Future<Json> &data)
{
    return api::convert(dio(), data, [](const Json &) { return true; });
}

// Passes on the boolean the server put in the data. A 1, a null or the text "true" is not accepted
// in its place, because api::boolean takes only a JSON boolean.
core::Future<bool> booleanData(const core::Future<Json> &data)
{
    return api::convert(dio(), data, &api::boolean);
}

// Json has no conversion from QString, so text goes in as a UTF-8 std::string.
Json textJson(const QString &text) { return text.toStdString(); }

} // namespace

UserApi &UserApi::instance()
{
    static UserApi api;
    return api;
}

core::Future<user_detail::UserDetail> UserApi::getUserDetail()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/user-info/getUserDetail"), true),
                        &api::bean<user_detail::UserDetail>);
}

core::Future<judge_user_jump_wx::JudgeUserJumpWx> UserApi::judgeUserJumpWx()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/user-info/judgeUserJumpWx"), true),
                        &api::bean<judge_user_jump_wx::JudgeUserJumpWx>);
}

core::Future<QList<user_menu::UserMenu>> UserApi::getUserMenuList()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/person-info/userMenu"), false),
                        [](const Json &data) {
                            // The list converter does not return a QList, so the items are copied
                            // into the container the interface promises.
                            const auto menus = api::list<user_menu::UserMenu>(data);
                            return QList<user_menu::UserMenu>(menus.begin(), menus.end());
                        });
}

core::Future<qint64> UserApi::findPageFeedback()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/feedback/findFeedBack"), true), &api::integer);
}

core::Future<bool> UserApi::addSimpleKfRecode(const QString &gradeName, qint64 gradeType, qint64 typeKind)
{
    const Json body{{"gradeName", textJson(gradeName)}, {"gradeType", gradeType}, {"typeKind", typeKind}};
    return succeeded(api::postData(dio(), QStringLiteral("/user-info/addSimpleKfRecode"), body, true));
}

core::Future<bool> UserApi::addFeedBack(const QString &content, const QStringList &contentFile, qint64 type)
{
    // Starting from an explicit array keeps the field a list when there are no screenshots: it is
    // sent as [], where a default Json would be null.
    Json files = Json::array();
    for (const QString &url : contentFile)
        files.push_back(textJson(url));
    const Json body{{"content", textJson(content)}, {"contentFile", files}, {"type", type}};
    return succeeded(api::postData(dio(), QStringLiteral("/feedback/addFeedBack"), body, true));
}

core::Future<page_feedback::PageFeedback> UserApi::pageFeedback(qint64 pageNo)
{
    // The two filters are sent as explicit nulls, so their keys are present in the body of each
    // request; only the page number varies.
    const Json body{{"pageNo", pageNo}, {"pageSize", kFeedbackPageSize}, {"status", nullptr}, {"type", nullptr}};
    return api::convert(dio(), api::postData(dio(), QStringLiteral("/feedback/pageFeedback"), body, true),
                        &api::bean<page_feedback::PageFeedback>);
}

core::Future<bool> UserApi::userLogOffAccount(qint64 type)
{
    return booleanData(api::postData(dio(), QStringLiteral("/user-info/userLogOffAccount"), Json{{"type", type}}, true));
}

core::Future<bool> UserApi::updateUserInfo(const QString &nickName, const std::optional<QString> &avatarUrl)
{
    Json body{{"nickName", textJson(nickName)}};
    // Without a value the key is left out of the body altogether, which differs from sending an
    // empty text: an optional holding "" is still sent.
    if (avatarUrl)
        body["avatarUrl"] = textJson(*avatarUrl);
    return booleanData(api::postData(dio(), QStringLiteral("/user-info/updateUserInfo"), body, true));
}

core::Future<class_list_data::ClassListData> UserApi::getAddClassListData()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/person-info/getAddClassListData"), true),
                        &api::bean<class_list_data::ClassListData>);
}

core::Future<bool> UserApi::addUserReport(const QString &content)
{
    return booleanData(
        api::postData(dio(), QStringLiteral("/user-info/addUserReport"), Json{{"content", textJson(content)}}, true));
}

LoginApi &LoginApi::instance()
{
    static LoginApi api;
    return api;
}

core::Future<bool> LoginApi::getVerificationCode(const QString &phone)
{
    // The phone number is part of the path here, not of a body, so it must be percent-encoded; a
    // leading "+" becomes "%2B".
    return booleanData(
        api::getData(dio(), QStringLiteral("/person-info/getVerificationCode/") + api::encoded(phone), false));
}

core::Future<user_detail::UserDetail> LoginApi::userLogin(const QString &code, const QString &phone)
{
    // The login travels as a JSON text, unsigned: there is no user yet to sign for.
    const Json login{{"phone", textJson(phone)}, {"code", textJson(code)}};
    const QString body = QString::fromStdString(login.dump());
    return api::convert(dio(), api::postData(dio(), QStringLiteral("/person-info/phoneLogin"), body, false),
                        &api::bean<user_detail::UserDetail>);
}

SystemApi &SystemApi::instance()
{
    static SystemApi api;
    return api;
}

core::Future<qint64> SystemApi::getNowTimestamp()
{
    return api::convert(dio(), api::getData(dio(), QStringLiteral("/ability/getNowTimestamp"), true),
                        [](const Json &data) {
                            // The check must come before at(): a missing key is reported by name
                            // with a null value. A key that is present but holds text or a
                            // fraction gets past this check and is refused by api::integer.
                            if (!data.is_object() || !data.contains("timestamp"))
                                model::BeanReader::fail("timestamp", "integer", Json());
                            return api::integer(data.at("timestamp"));
                        });
}

AppVersionApi &AppVersionApi::instance()
{
    static AppVersionApi api;
    return api;
}

// Works in sequence: device type, device model, request body, post, conversion. The body can be
// built only when both device values are known, which is why the model lookup sits inside the step
// that receives the type. That inner future is unwrapped by the chain, so the next step receives
// the finished Json. The client is a reference to the shared instance, not a local, so the steps
// can still use it after this method has returned.
core::Future<app_version::AppVersion> AppVersionApi::appVersionUpdate()
{
    auto &client = dio();
    return core::DeviceUtil::getDeviceType()
        .then(&client,
              [&client](int deviceType) {
                  return core::DeviceUtil::getDeviceModel().then(&client, [deviceType](const QString &model) {
                      return Json{{"appVersionName", textJson(core::DeviceUtil::appVersion)},
                                  {"phoneType", kPhoneTypeDesktop},
                                  {"brand", textJson(core::DeviceUtil::appBrand())},
                                  {"deviceType", deviceType},
                                  {"deviceModal", textJson(model)}};
                  });
              })
        .then(&client,
              [&client](const Json &body) {
                  return api::postData(client, QStringLiteral("/app-version/judgeAppBrandUpdate"), body, false);
              })
        .then(&client, &api::bean<app_version::AppVersion>);
}

} // namespace net
