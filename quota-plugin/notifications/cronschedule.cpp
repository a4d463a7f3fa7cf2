// The five time fields of a cron schedule line and their text form.
#include "cronschedule.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Splits a schedule text into five fields, joins them again and checks them against cron's number
// ranges. Parsing is loose, since the pattern only tests which characters a field holds: "99 * * *
// *" parses, and isValidCronSchedule is what turns it down. That check goes from the field to its
// comma-separated items and then to single numbers.
const QRegularExpression
    scheduleRegExp(QStringLiteral("^\\s*([\\d\\/*,-]+)\\s+([\\d\\/*,-]+)\\s+([\\d\\/"
                                  "*,-]+)\\s+([\\d\\/*,-]+)\\s+([\\d\\/*,-]+)\\s*$"));

bool parseNumber(const QString &text, int low, int high, int *value)
{
    // Two digits cover the ranges used here and keep toInt from overflowing.
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    *value = text.toInt();
    return *value >= low && *value <= high;
}

// One list item: "*", "n" or "n-m", the first two optionally followed by "/step".
bool isValidItem(const QString &item, int low, int high)
{
    const int slash = item.indexOf(QLatin1Char('/'));
    const QString range = slash < 0 ? item : item.left(slash);
    if (slash >= 0) {
        int step = 0;
        if (!parseNumber(item.mid(slash + 1), 1, high, &step))
            return false;
    }
    if (range == QLatin1String("*"))
        return true;
    const int dash = range.indexOf(QLatin1Char('-'));
    int first = 0;
    // A lone number takes no step: "5/10" fails, while "5-20/10" has a dash and goes on to the
    // range check below.
    if (dash < 0)
        return slash < 0 && parseNumber(range, low, high, &first);
    int last = 0;
    return parseNumber(range.left(dash), low, high, &first)
           && parseNumber(range.mid(dash + 1), low, high, &last) && first <= last;
}

bool isValidField(const QString &field, int low, int high)
{
    if (field.isEmpty())
        return false;
    // split keeps empty parts, so "1,,2" yields an empty item, which parseNumber rejects.
    const QStringList items = field.split(QLatin1Char(','));
    for (const QString &item : items) {
        if (!isValidItem(item, low, high))
            return false;
    }
    return true;
}

// CrontabReader's pattern captures the blanks that indent a line together with the minute, so they
// have to go before the number check.
QString withoutIndent(const QString &field)
{
    int start = 0;
    while (start < field.size()
           && (field.at(start) == QLatin1Char(' ') || field.at(start) == QLatin1Char('\t')))
        ++start;
    return field.mid(start);
}

} // namespace

bool CronSchedule::operator==(const CronSchedule &other) const
{
    return minute == other.minute && hour == other.hour && dayOfMonth == other.dayOfMonth
           && month == other.month && dayOfWeek == other.dayOfWeek;
}

QString scheduleToString(const CronSchedule &schedule)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(schedule.minute, schedule.hour, schedule.dayOfMonth, schedule.month,
             schedule.dayOfWeek);
}

CronSchedule parseSchedule(const QString &text)
{
    CronSchedule schedule;
    const QRegularExpressionMatch match = scheduleRegExp.match(text);
    if (!match.hasMatch())
        return schedule;
    schedule.minute = match.captured(1);
    schedule.hour = match.captured(2);
    schedule.dayOfMonth = match.captured(3);
    schedule.month = match.captured(4);
    schedule.dayOfWeek = match.captured(5);
    return schedule;
}

bool isValidCronSchedule(const CronSchedule &schedule)
{
    return isValidField(withoutIndent(schedule.minute), 0, 59) && isValidField(schedule.hour, 0, 23)
           && isValidField(schedule.dayOfMonth, 1, 31) && isValidField(schedule.month, 1, 12)
           && isValidField(schedule.dayOfWeek, 0, 7);
}
