#pragma once

// One outgoing request to the API server as the pipeline and the signature see it: method,
// path, query, headers, body and time-outs. The URL is resolved only when it is sent.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

namespace net {

using Json = nlohmann::ordered_json;

// A request body: none, a JSON value (a map travels as a JSON object) or a text sent unchanged.
using RequestBody = std::variant<std::monostate, Json, QString>;

// Text form of a scalar as it travels in a query or header: texts unchanged, numbers in
// decimal (a real number shortest, whole ones with ".0"), booleans as true/false; any other
// value as its JSON text.
QString jsonValueText(const Json &value);

struct RequestOptions {
    QByteArray method = "GET";
    QUrl baseUrl;
    QString path;          // relative to the base URL; may carry its own query after "?"
    Json queryParameters = Json::object();
    QList<QPair<QByteArray, QString>> headers;
    RequestBody body;
    std::optional<int> connectTimeoutMs;
    std::optional<int> sendTimeoutMs;
    std::optional<int> receiveTimeoutMs;

    // The header's value, or nothing when it is not set.
    std::optional<QString> header(const QByteArray &name) const;
    // Sets a header, replacing an earlier value of the same name; an empty value is not sent.
    void setHeader(const QByteArray &name, const QString &value);
    // Base URL, then the path with its own query, then the query parameters appended.
    QUrl uri() const;
};

} // namespace net
