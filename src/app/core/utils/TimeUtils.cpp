/*
 * Reads and writes dates and supplies the current time from a server when a request is installed.
 * parseDate() tries the ISO form first and then a list of patterns; both readers fill a Fields
 * value, whose toLocal() turns the numbers into a local date-time. getServerTime() runs the
 * installed request and converts its timestamp by digit count, falling back to the local clock.
 */
#include "core/utils/TimeUtils.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimeZone>

namespace core {

namespace {

// Tried in this order after the ISO reading; the first that reads the text wins.
const QStringList kDatePatterns = {
    QStringLiteral("yyyy年M月d日"),           QStringLiteral("yyyy年M月dd日"),
    QStringLiteral("yyyy年MM月d日"),          QStringLiteral("yyyy年MM月dd日"),
    QStringLiteral("yyyy-MM-dd"),             QStringLiteral("yyyy/MM/dd"),
    QStringLiteral("yyyy.MM.dd"),             QStringLiteral("MM/dd/yyyy"),
    QStringLiteral("dd/MM/yyyy"),             QStringLiteral("yyyy年M月d日 HH:mm"),
    QStringLiteral("yyyy年M月d日 HH:mm:ss"),  QStringLiteral("yyyy-MM-dd HH:mm:ss"),
    QStringLiteral("yyyy/MM/dd HH:mm:ss"),    QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
    QStringLiteral("yyyy-MM-ddTHH:mm:ss.SSS"),
};

const QString kFieldLetters = QStringLiteral("yMdHmsS");

// Collects the numbers of one reading. Fields that the text does not supply keep their defaults,
// so a bare date means midnight.
struct Fields {
    qint64 year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;

    void set(QChar letter, qint64 value)
    {
        switch (letter.unicode()) {
        case 'y': year = value; break;
        case 'M': month = value; break;
        case 'd': day = value; break;
        case 'H': hour = value; break;
        case 'm': minute = value; break;
        case 's': second = value; break;
        // Only 'S' is left here, as readLeniently() passes on no letter outside kFieldLetters.
        default: millis = value; break;
        }
    }

    // Values out of range roll over into the next field, as the date constructor does.
    std::optional<QDateTime> toLocal(const QTimeZone *zone = nullptr) const
    {
        if (year < -9999 || year > 99999)
            return std::nullopt;
        // Months are added to 1 January and days last, because addMonths() would shorten a day
        // that the target month lacks. Month 13 of 2024 becomes January 2025, and 2024-02-30
        // becomes 1 February plus 29 days, 1 March.
        const QDate date = QDate(int(year), 1, 1).addMonths(int(month - 1)).addDays(day - 1);
        const qint64 offset = ((hour * 60 + minute) * 60 + second) * 1000 + millis;
        // Without a zone the numbers are local wall time; with one they are wall time in that
        // zone, converted to local time on return.
        QDateTime dateTime = zone ? QDateTime(date, QTime(0, 0), *zone) : QDateTime(date, QTime(0, 0));
        dateTime = dateTime.addMSecs(offset);
        if (!dateTime.isValid())
            return std::nullopt;
        return dateTime.toLocalTime();
    }
};

// Lenient reading: a numeric field takes all the digits that follow, every other pattern
// character must match exactly, and text after the last field is ignored.
std::optional<QDateTime> readLeniently(const QString &text, const QString &pattern)
{
    Fields fields;
    qsizetype at = 0;
    for (qsizetype p = 0; p < pattern.size();) {
        const QChar letter = pattern[p];
        if (!kFieldLetters.contains(letter)) {
            if (at >= text.size() || text[at] != letter)
                return std::nullopt;
            ++at;
            ++p;
            continue;
        }
        // The run of equal letters is skipped as one field and its length does not limit the
        // digits, so "yyyy/MM/dd" also reads "2024/3/5".
        while (p < pattern.size() && pattern[p] == letter)
            ++p;
        const qsizetype start = at;
        // isDigit() also accepts digits of other scripts; the second test keeps to ASCII.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128)
            ++at;
        bool ok = false;
        const qint64 value = text.mid(start, at - start).toLongLong(&ok);
        // Fails when no digit stood at the field's place or the number does not fit into 64 bits.
        if (!ok)
            return std::nullopt;
        fields.set(letter, value);
    }
    return fields.toLocal();
}

// The standard ISO 8601 reading: date with optional time, fraction and zone.
std::optional<QDateTime> readIso(const QString &text)
{
    // The separators are optional and the anchors force the split, so "20240305" reads as 2024,
    // 03, 05. A zone can follow only when an hour is present.
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const auto match = iso.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Fields fields;
    fields.year = match.captured(1).toLongLong();
    fields.month = match.captured(2).toLongLong();
    fields.day = match.captured(3).toLongLong();
    // Groups that did not take part in the match are empty and convert to 0.
    fields.hour = match.captured(4).toLongLong();
    fields.minute = match.captured(5).toLongLong();
    fields.second = match.captured(6).toLongLong();
    // The fraction is padded or cut to three digits: "5" gives 500, "123456" gives 123, and a
    // missing one gives 0.
    fields.millis = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toLongLong();
    if (match.captured(8).isEmpty())
        return fields.toLocal();
    int offsetSeconds = 0;
    // A "Z" fills group 8 but leaves the sign empty, so the offset stays 0 for UTC. "+05:30" gives
    // 5 * 3600 + 30 * 60 = 19800 seconds.
    if (!match.captured(9).isEmpty()) {
        offsetSeconds = int(match.captured(10).toInt() * 3600 + match.captured(11).toInt() * 60);
        if (match.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    const QTimeZone zone(offsetSeconds);
    return fields.toLocal(&zone);
}

ServerTimestampRequest &serverTimestampRequest()
{
    // Built on first use, so installing a request does not depend on the order in which static
    // objects are initialised.
    static ServerTimestampRequest request;
    return request;
}

constexpr int kSecondsDigits = 10;
constexpr int kMillisecondsDigits = 13;

} // namespace

QString TimeUtils::formatDate(const QDateTime &dateTime) const
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDateTime> TimeUtils::parseDate(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto iso = readIso(trimmed))
        return iso;
    for (const QString &pattern : kDatePatterns)
        if (auto read = readLeniently(trimmed, pattern))
            return read;
    return std::nullopt;
}

QString TimeUtils::getWeekdayChinese(const QDateTime &dateTime) const
{
    static const QStringList kWeekdays = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                          QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                          QStringLiteral("日")};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. An invalid date gives 0, hence index -1,
    // for which value() returns an empty string.
    return kWeekdays.value(dateTime.date().dayOfWeek() - 1);
}

void setServerTimestampRequest(ServerTimestampRequest request) { serverTimestampRequest() = std::move(request); }

std::optional<QDateTime> dateTimeFromServerTimestamp(qint64 timestamp)
{
    // The length decides the unit: 1700000000 is taken as seconds and 1700000000000 as
    // milliseconds, both the same moment.
    const auto digits = QString::number(timestamp).size();
    if (digits == kSecondsDigits)
        return QDateTime::fromSecsSinceEpoch(timestamp);
    if (digits == kMillisecondsDigits)
        return QDateTime::fromMSecsSinceEpoch(timestamp);
    return std::nullopt;
}

Future<QDateTime> getServerTime()
{
    const auto &request = serverTimestampRequest();
    if (!request)
        return Future<QDateTime>::resolved(QDateTime::currentDateTime());
    QObject *context = QCoreApplication::instance();
    return request()
        .then(context,
              [](qint64 timestamp) {
                  // An unexpected digit count is not a failure that recover() would see, so the
                  // local clock is put in here.
                  return dateTimeFromServerTimestamp(timestamp).value_or(QDateTime::currentDateTime());
              })
        .recover(context, [](const Failure &) { return QDateTime::currentDateTime(); });
}

} // namespace core
