// One day of the day strip on the daily-update page. Made by the page, never read from JSON.
#pragma once

#include <QDate>
#include <QString>

namespace model::daily_update_calendar_item {

struct DailyUpdateCalendarItem
{
    QString weekLabel; // "周" and the Chinese weekday
    QString dayLabel;  // "今" for today, else "M.d"
    QString dateKey;   // "yyyy-MM-dd": finds the list section of the day

    // The entry for `date`, labelled relative to `today`.
    static DailyUpdateCalendarItem forDate(const QDate &date, const QDate &today);
    // The strip's extra entry that leads to older content.
    static DailyUpdateCalendarItem olderContent();
};

} // namespace model::daily_update_calendar_item
