// What the content-bean tests share: one edge case is an input and what a caller would see of
// its decoded bean at one place, or the key at which the decoding fails.
#pragma once

#include "BeanTestSupport.h"

#include <QTest>

namespace contentbeans {

// The compact JSON at `pointer` (e.g. "/sentenceDtoList/0/words") of the bean's toJson,
// "absent" when nothing stands there, or "fail:" and the failing key's path.
template<model::JsonBean T>
QString outcomeAt(const QString &input, const QString &pointer)
{
    const QString outcome = testsupport::decodeOutcome<T>(input);
    if (outcome.startsWith(QLatin1String("fail:")))
        return outcome;
    const model::Json written = testsupport::parseJson(outcome);
    const model::Json::json_pointer at(pointer.toStdString());
    return written.contains(at) ? testsupport::jsonText(written.at(at)) : QStringLiteral("absent");
}

// A fixture in the bean's own key order and number forms comes back byte for byte.
template<model::JsonBean T>
void verifyRoundTrip(const char *fixture)
{
    const QString input = testsupport::jsonText(model::Json::parse(fixture));
    QCOMPARE(testsupport::roundTrip<T>(input), input);
}

} // namespace contentbeans
