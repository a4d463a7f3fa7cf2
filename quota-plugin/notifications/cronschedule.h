// The five time fields of a cron schedule line and their text form.
#pragma once

#include <QString>

struct CronSchedule
{
    QString minute;
    QString hour;
    QString dayOfMonth;
    QString month;
    QString dayOfWeek;

    bool operator==(const CronSchedule &other) const;
    bool operator!=(const CronSchedule &other) const { return !(*this == other); }
};

// "minute hour dayOfMonth month dayOfWeek", fields as they stand.
QString scheduleToString(const CronSchedule &schedule);
// The five fields of a schedule text; every field empty when the text is no schedule.
CronSchedule parseSchedule(const QString &text);
// True when the fields form a schedule cron accepts: numbers in range, "*", lists, ranges
// and steps only. The minute may carry the blanks that indent its line.
bool isValidCronSchedule(const CronSchedule &schedule);
