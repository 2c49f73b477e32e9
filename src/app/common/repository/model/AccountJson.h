#pragma once

// Field readers for the account beans: an absent key or null leaves the field empty, a value
// of another kind fails the whole parse with a type error naming the key.

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace net::account_json {

using Json = nlohmann::ordered_json;

inline const Json *present(const Json &object, const char *key)
{
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] inline void wrongKind(const char *key, const char *expected)
{
    throw std::runtime_error(std::string("\"") + key + "\" is not " + expected);
}

inline void requireObject(const Json &json, const char *bean)
{
    if (!json.is_object())
        throw std::runtime_error(std::string(bean) + " is not a JSON object");
}

inline std::optional<QString> readText(const Json &object, const char *key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongKind(key, "a text");
    return QString::fromStdString(value->get<std::string>());
}

inline std::optional<qint64> readInt(const Json &object, const char *key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        wrongKind(key, "an integer");
    return value->get<qint64>();
}

// A `number` keeps the value as received, integer or real.
inline std::optional<Json> readNumber(const Json &object, const char *key)
{
    const Json *value = present(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        wrongKind(key, "a number");
    return *value;
}

template <typename T>
Json toJson(const std::optional<T> &field)
{
    if (!field)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return field->toStdString();
    else
        return *field;
}

} // namespace net::account_json
