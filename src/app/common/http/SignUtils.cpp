/*
 * Computes a request's signature by merging its headers, query, login flag and body fields into
 * one sorted map, joining that as key=value text, adding the salt and hashing the result. Headers
 * must be set before signing, and a later source replaces an earlier entry of the same key. A text
 * or list body ends in a NetException.
 */
#include "common/http/SignUtils.h"

#include "common/http/NetFailure.h"

#include <QCryptographicHash>
#include <QUrlQuery>

namespace net {

namespace {

// The text a missing header contributes; entries with it stay out of the canonical text.
const QString kNullText = QStringLiteral("null");

const QByteArray kIdentityHeaders[] = {"phoneType", "version", "timeStamp"};
const QByteArray kUserHeaders[] = {"token", "domainId"};

[[noreturn]] void failSign(const QString &why)
{
    throw NetException(core::Failure::of(QStringLiteral("请求签名失败：") + why, failure_code::kSign));
}

} // namespace

QString SignUtils::calcParamsSign(const RequestOptions &request, const QByteArray &salt)
{
    const QString text = canonicalText(request) + '&' + QString::fromLatin1(salt);
    return _generateMd5(text).toUpper();
}

QString SignUtils::canonicalText(const RequestOptions &request) { return _getPamStr(collectParams(request)); }

SignUtils::ParamMap SignUtils::collectParams(const RequestOptions &request)
{
    ParamMap params;
    // A missing header is entered as "null", which _getPamStr drops unless a query or body field
    // of the same name has replaced it.
    for (const QByteArray &name : kIdentityHeaders)
        params.insert(QString::fromLatin1(name), request.header(name).value_or(kNullText));
    for (const QByteArray &name : kUserHeaders) {
        if (const auto value = request.header(name); value && !value->isEmpty())
            params.insert(QString::fromLatin1(name), *value);
    }
    // Reading the query from the resolved URL also covers parameters written in the path itself;
    // values are signed decoded, so a space counts as a space and not as %20.
    const QUrlQuery query(request.uri());
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        params.insert(key, value);
    // Entered after the query to replace its text: only the JSON boolean true signs as true, while
    // the string "true", the number 1 or no flag sign as false.
    const Json &login = request.queryParameters.contains("login") ? request.queryParameters["login"] : Json();
    params.insert(QStringLiteral("login"), login.is_boolean() && login.get<bool>() ? QStringLiteral("true")
                                                                                    : QStringLiteral("false"));
    if (const auto *text = std::get_if<QString>(&request.body); text)
        failSign(QStringLiteral("文本请求体不能签名"));
    if (const auto *body = std::get_if<Json>(&request.body); body && !body->is_null()) {
        if (!body->is_object())
            failSign(QStringLiteral("请求体不是键值表"));
        for (const auto &[key, value] : body->items()) {
            if (!value.is_null())
                params.insert(QString::fromStdString(key), _convertParamValue(value));
        }
    }
    return params;
}

QString SignUtils::_getPamStr(const ParamMap &params)
{
    // QMap iterates in ascending key order, so the order of insertion does not matter:
    // login=true&token=t&version=2.
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.value() != kNullText)
            pairs.append(it.key() + '=' + it.value());
    }
    return pairs.join('&');
}

QString SignUtils::_convertParamValue(const Json &value) { return jsonValueText(value); }

QString SignUtils::_generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace net
