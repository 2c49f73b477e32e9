/*
 * Shared steps of the endpoint classes: sending a request and keeping only the data of its
 * response, then checking that data before it becomes a C++ value. The converters are strict about
 * JSON kinds and hand mismatches to BeanReader::fail, which does not return, so the code after a
 * check can rely on it.
 */
#include "common/repository/api/ApiSupport.h"

#include <QUrl>

namespace net::api {

namespace {

[[noreturn]] void wrongKind(const char *expected, const Json &data)
{
    model::BeanReader::fail("data", expected, data);
}

} // namespace

// Percent-encoding leaves only ASCII, so reading the bytes as Latin-1 loses nothing.
QString encoded(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString encoded(qint64 value) { return QString::number(value); }

// The response is taken by value: when this step is its only reader (as it is for every
// endpoint routine) the data is moved out of it rather than copied.
core::Future<Json> getData(DioInstance &dio, const QString &path, bool login, Json *param)
{
    return dio.get(path, login, param).then(&dio, [](Response response) { return std::move(response.data); });
}

core::Future<Json> postData(DioInstance &dio, const QString &path, const RequestBody &body, bool login,
                            const std::optional<Options> &options)
{
    return dio.post(path, body, login, options).then(&dio, [](Response response) { return std::move(response.data); });
}

bool boolean(const Json &data)
{
    if (!data.is_boolean())
        wrongKind("boolean", data);
    return data.get<bool>();
}

qint64 integer(const Json &data)
{
    if (!data.is_number_integer())
        wrongKind("integer", data);
    return data.get<qint64>();
}

QString textAt(const Json &data, const char *key)
{
    if (!data.is_object())
        wrongKind("object", data);
    const auto it = data.find(key);
    // At end() the iterator must not be dereferenced, so a missing key is reported with a null
    // value.
    if (it == data.end() || !it->is_string())
        model::BeanReader::fail(key, "string", it == data.end() ? Json() : *it);
    return QString::fromStdString(it->get<std::string>());
}

qint64 wholeNumberFromText(const Json &data)
{
    if (!data.is_string())
        wrongKind("text of a whole number", data);
    bool ok = false;
    // Surrounding blanks are dropped, so " 42 " gives 42; "", "42a" and numbers beyond 64 bits
    // leave ok false.
    const qint64 number = QString::fromStdString(data.get<std::string>()).trimmed().toLongLong(&ok);
    if (!ok)
        wrongKind("text of a whole number", data);
    return number;
}

} // namespace net::api
