#pragma once

// Reading and writing dates, and the server's clock.

#include "core/async/Future.h"

#include <QDateTime>

#include <functional>

namespace core {

class TimeUtils {
public:
    QString formatDate(const QDateTime &dateTime) const;
    // Nothing for an empty or unreadable text; never throws.
    std::optional<QDateTime> parseDate(const QString &text) const;
    QString getWeekdayChinese(const QDateTime &dateTime) const;
};

// The server's clock ("timestamp": 10 digits are seconds, 13 digits milliseconds). The
// server layer installs the request; until then, and on any failure, the local clock answers.
using ServerTimestampRequest = std::function<Future<qint64>()>;
void setServerTimestampRequest(ServerTimestampRequest request);
Future<QDateTime> getServerTime();
// The local date-time of a server timestamp, or nothing when it has neither 10 nor 13 digits.
std::optional<QDateTime> dateTimeFromServerTimestamp(qint64 timestamp);

} // namespace core
