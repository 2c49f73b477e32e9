#pragma once

// The shared steps of every endpoint routine: send through DioInstance, then turn the
// unwrapped data into the routine's result. A result of the wrong shape throws inside the
// future's step, so the routine's future fails like any other failed request.

#include "common/http/DioInstance.h"
#include "common/repository/model/BeanJson.h"

#include <QList>
#include <QString>

#include <vector>

namespace net::api {

// Percent-encodes one path segment or one query value: everything but letters, digits and
// "-._~", so "+", "&", "#", "/", spaces and non-ASCII text reach the server as written.
QString encoded(const QString &value);
QString encoded(qint64 value);

// The unwrapped data of a request ("true" when the answer had none).
core::Future<Json> getData(DioInstance &dio, const QString &path, bool login, Json *param = nullptr);
core::Future<Json> postData(DioInstance &dio, const QString &path, const RequestBody &body, bool login,
                            const std::optional<Options> &options = std::nullopt);

// Plain results; each throws when the data is of another kind.
bool boolean(const Json &data);
qint64 integer(const Json &data);
// The text under `key` of a data object.
QString textAt(const Json &data, const char *key);
// A text that holds a whole number ("42"), read as that number.
qint64 wholeNumberFromText(const Json &data);

// A bean that reads itself; some (textbook units) are never written back.
template <typename T>
concept ReadableBean = requires(const Json &json) {
    { T::fromJson(json) } -> std::same_as<T>;
};

template <ReadableBean T>
T bean(const Json &data)
{
    return T::fromJson(data);
}

// A data array of bean objects, in order; anything else (an element included) fails.
template <ReadableBean T>
std::vector<T> list(const Json &data)
{
    if (!data.is_array())
        model::BeanReader::fail("data", "array", data);
    std::vector<T> beans;
    beans.reserve(data.size());
    for (const Json &element : data) {
        if (!element.is_object())
            model::BeanReader::fail("data[]", "object", element);
        beans.push_back(T::fromJson(element));
    }
    return beans;
}

// The array under `key` of a data object, one bean per element.
template <ReadableBean T>
std::vector<T> listAt(const Json &data, const char *key)
{
    if (!data.is_object())
        model::BeanReader::fail(key, "array", data);
    const auto it = data.find(key);
    return list<T>(it == data.end() ? Json() : *it);
}

// Runs `convert` on the data when the request succeeded. The client is the step's context:
// it lives as long as the process, so a routine's answer is never dropped on its way.
template <typename F>
auto convert(DioInstance &dio, const core::Future<Json> &data, F convert)
{
    return data.then(&dio, std::move(convert));
}

} // namespace net::api
