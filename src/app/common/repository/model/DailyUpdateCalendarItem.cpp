/*
 * Builds the entries of a day strip: forDate derives two labels and a key from a date, and
 * olderContent gives one fixed entry.
 */
#include "common/repository/model/DailyUpdateCalendarItem.h"

namespace model::daily_update_calendar_item {

namespace {

const QString kOlderContent = QStringLiteral("往期内容");

QString chineseWeekday(const QDate &date)
{
    // QDate numbers the days from Monday (1) to Sunday (7).
    static const QString kWeekdays[] = {
        QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
        QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日"),
    };
    const int day = date.dayOfWeek();
    // An invalid QDate has day 0, which would index before the array, so it gives empty text;
    // Sunday, 7, takes index 6.
    return day >= 1 ? kWeekdays[day - 1] : QString();
}

} // namespace

DailyUpdateCalendarItem DailyUpdateCalendarItem::forDate(const QDate &date, const QDate &today)
{
    // A Tuesday, 5 March, gives "周二" and "3.5", or "今" if it is today.
    return {
        QStringLiteral("周") + chineseWeekday(date),
        date == today ? QStringLiteral("今") : date.toString(QStringLiteral("M.d")),
        date.toString(QStringLiteral("yyyy-MM-dd")),
    };
}

DailyUpdateCalendarItem DailyUpdateCalendarItem::olderContent()
{
    // As a key this text can't equal a "yyyy-MM-dd" date.
    return {kOlderContent, kOlderContent, kOlderContent};
}

} // namespace model::daily_update_calendar_item
