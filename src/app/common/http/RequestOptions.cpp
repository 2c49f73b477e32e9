#include "common/http/RequestOptions.h"

#include <QUrlQuery>

namespace net {

QString jsonValueText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Numbers: nlohmann writes integers in decimal and reals in the shortest text that reads
    // back to the same number, with ".0" for a whole one; booleans as true/false.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<QString> RequestOptions::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void RequestOptions::setHeader(const QByteArray &name, const QString &value)
{
    headers.removeIf([&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (!value.isEmpty())
        headers.append({name, value});
}

QUrl RequestOptions::uri() const
{
    const QString relative = path.startsWith('/') ? path.mid(1) : path;
    QUrl url = baseUrl.resolved(QUrl(relative));
    QUrlQuery query(url);
    for (const auto &[key, value] : queryParameters.items()) {
        if (!value.is_null())
            query.addQueryItem(QString::fromStdString(key), jsonValueText(value));
    }
    url.setQuery(query);
    return url;
}

} // namespace net
