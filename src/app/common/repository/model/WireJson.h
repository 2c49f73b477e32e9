#pragma once

// One reading and writing rule for the records that outside services send and receive.
//
// A record lists its members once, in wire order, with `fields()`. Reading takes a nested
// object or list only when its key is present and not null (otherwise the field stays
// absent), a scalar takes the member's value, and a list of texts reads as empty when it is
// missing. A member of another JSON type than declared fails the whole read with
// `WireError`. Writing keeps the listed order: scalars and lists of texts always (absent ones
// as null), nested objects and lists of records only when present. Numbers keep whether
// they arrived as integers or reals, so 80 is written back as 80 and 79.9 as 79.9.

#include "common/repository/model/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace media::wire {

using Json = nlohmann::ordered_json;

struct WireError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON number as it arrived: an integer or a real.
class Number {
public:
    Number() = default;
    Number(std::int64_t value) : m_value(value) {}
    Number(int value) : m_value(std::int64_t(value)) {}
    Number(double value) : m_value(value) {}

    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    double toDouble() const
    {
        return isInteger() ? double(std::get<std::int64_t>(m_value)) : std::get<double>(m_value);
    }
    // An integer prints without a decimal point, a real with its shortest exact form.
    QString text() const { return QString::fromStdString(toJson().dump()); }

    Json toJson() const
    {
        return isInteger() ? Json(std::get<std::int64_t>(m_value)) : Json(std::get<double>(m_value));
    }
    static Number fromJson(const Json &json)
    {
        if (json.is_number_integer())
            return Number(json.get<std::int64_t>());
        return Number(json.get<double>());
    }

    friend bool operator==(const Number &a, const Number &b) { return a.m_value == b.m_value; }

private:
    std::variant<std::int64_t, double> m_value{std::int64_t(0)};
};

template <typename R, typename M>
struct Field {
    const char *key;
    M R::*member;
};

template <typename R, typename M>
constexpr Field<R, M> field(const char *key, M R::*member)
{
    return {key, member};
}

template <typename T>
concept WireRecord = requires { T::fields(); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <WireRecord R>
R fromJson(const Json &json);
template <WireRecord R>
Json toJson(const R &record);

namespace detail {

[[noreturn]] inline void wrongType(const char *key, const char *expected)
{
    throw WireError(std::string("member \"") + key + "\" is not " + expected);
}

template <typename T>
T readValue(const char *key, const Json &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!value.is_string())
            wrongType(key, "a text");
        return QString::fromStdString(value.get<std::string>());
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (!value.is_number_integer())
            wrongType(key, "an integer");
        return value.get<std::int64_t>();
    } else if constexpr (std::is_same_v<T, Number>) {
        if (!value.is_number())
            wrongType(key, "a number");
        return Number::fromJson(value);
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            wrongType(key, "a list");
        T list;
        for (const Json &element : value)
            list.push_back(readValue<typename T::value_type>(key, element));
        return list;
    } else {
        static_assert(WireRecord<T>, "unsupported wire member type");
        if (!value.is_object())
            wrongType(key, "an object");
        return fromJson<T>(value);
    }
}

template <typename R, typename M>
void readField(const Json &json, R &record, const Field<R, M> &f)
{
    const auto it = json.find(f.key);
    const bool present = it != json.end() && !it->is_null();
    if constexpr (std::is_same_v<M, QStringList>) {
        record.*f.member = {};
        if (present) {
            for (const QString &text : readValue<std::vector<QString>>(f.key, *it))
                (record.*f.member).append(text);
        }
    } else {
        static_assert(IsOptional<M>::value, "wire members are optional");
        record.*f.member = present ? M(readValue<typename M::value_type>(f.key, *it)) : M();
    }
}

template <typename T>
Json writeValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.toStdString();
    else if constexpr (std::is_same_v<T, Number>)
        return value.toJson();
    else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, Json>)
        return Json(value);
    else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const auto &element : value)
            list.push_back(writeValue(element));
        return list;
    } else
        return toJson(value);
}

template <typename T>
constexpr bool isNested()
{
    if constexpr (IsVector<T>::value)
        return WireRecord<typename T::value_type>;
    else
        return WireRecord<T>;
}

template <typename R, typename M>
void writeField(Json &json, const R &record, const Field<R, M> &f)
{
    const M &value = record.*f.member;
    if constexpr (std::is_same_v<M, QStringList>) {
        Json list = Json::array();
        for (const QString &text : value)
            list.push_back(text.toStdString());
        json[f.key] = std::move(list);
    } else if constexpr (isNested<typename M::value_type>()) {
        if (value)
            json[f.key] = writeValue(*value);
    } else {
        json[f.key] = value ? writeValue(*value) : Json(nullptr);
    }
}

} // namespace detail

template <WireRecord R>
R fromJson(const Json &json)
{
    if (!json.is_object())
        throw WireError("not an object");
    R record{};
    std::apply([&](const auto &...fields) { (detail::readField(json, record, fields), ...); }, R::fields());
    return record;
}

template <WireRecord R>
Json toJson(const R &record)
{
    Json json = Json::object();
    std::apply([&](const auto &...fields) { (detail::writeField(json, record, fields), ...); }, R::fields());
    return json;
}

// Parses text into a record; a malformed text fails like a wrong member type.
template <WireRecord R>
R parse(const QByteArray &text)
{
    const Json json = model::json_nesting::parse<Json>(text);
    if (json.is_discarded())
        throw WireError("not JSON");
    return fromJson<R>(json);
}

// Field types of the records, named after their wire types.
using Text = std::optional<QString>;
using Integer = std::optional<std::int64_t>;
using Num = std::optional<Number>;
using AnyJson = std::optional<Json>;
template <typename R>
using Object = std::optional<R>;
template <typename R>
using List = std::optional<std::vector<R>>;

} // namespace media::wire
