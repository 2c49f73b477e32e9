#pragma once

#include "common/repository/model/BeanJson.h"

#include <QString>

namespace testsupport {

// Bean tests compare JSON as compact text, which shows key order and number forms (1 vs 1.0).
inline QString jsonText(const model::Json &json)
{
    return QString::fromStdString(json.dump());
}

inline model::Json parseJson(const QString &text)
{
    return model::Json::parse(text.toStdString());
}

// fromJson then toJson of `input`, as compact JSON text.
template <model::JsonBean T>
QString roundTrip(const QString &input)
{
    return jsonText(T::fromJson(parseJson(input)).toJson());
}

// One edge-case row: the input and either the expected toJson text or, when it starts with
// "fail:", the path of the key at which the parse fails.
template <model::JsonBean T>
QString decodeOutcome(const QString &input)
{
    try {
        return roundTrip<T>(input);
    } catch (const model::BeanError &error) {
        return QStringLiteral("fail:") + QString::fromStdString(error.path());
    }
}

} // namespace testsupport
