/*
 * Turns a parsed answer into the envelope that the response hook checks. A code, encrypt or msg
 * that is missing or null leaves its field empty, but a value of the wrong type throws. After
 * those checks data is taken as it is, whatever its type.
 */
#include "common/http/BaseModel.h"

#include "common/http/NetFailure.h"

namespace net {

namespace {

[[noreturn]] void failAnswer(const QString &why)
{
    throw NetException(badAnswer(why));
}

// The pointer looks into json, so it is valid only while json is neither changed nor destroyed.
const Json *present(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

std::optional<qint64> optionalInteger(const Json &json, const char *key)
{
    const Json *value = present(json, key);
    if (!value)
        return std::nullopt;
    // The test is on the JSON type, so 200 passes while 200.0 and "200" are refused.
    if (!value->is_number_integer())
        failAnswer(QStringLiteral("\"%1\" 不是整数").arg(QLatin1String(key)));
    return value->get<qint64>();
}

std::optional<QString> optionalText(const Json &json, const char *key)
{
    const Json *value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        failAnswer(QStringLiteral("\"%1\" 不是文本").arg(QLatin1String(key)));
    return QString::fromStdString(value->get<std::string>());
}

} // namespace

BaseModel BaseModel::fromJson(const Json &json)
{
    Json copy = json;
    // Without std::move the call would choose this same overload and recurse without end.
    return fromJson(std::move(copy));
}

BaseModel BaseModel::fromJson(Json &&json)
{
    if (!json.is_object())
        failAnswer(QStringLiteral("不是 JSON 对象"));
    BaseModel model;
    model.code = optionalInteger(json, "code");
    model.encrypt = optionalInteger(json, "encrypt");
    model.msg = optionalText(json, "msg");
    // A list of thousands of words is moved out of the answer, not copied.
    if (const auto it = json.find("data"); it != json.end() && !it->is_null())
        model.data = std::move(*it);
    return model;
}

} // namespace net
