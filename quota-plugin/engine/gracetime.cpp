// A grace period split into weeks, days, hours, minutes and seconds, with its display text.
#include "gracetime.h"

#include <QObject>
#include <QStringList>

// Converts between a count of seconds and its split into units, dividing the remainder of the
// larger unit at each step. toSeconds adds up the numbers and ignores text.
qint64 GraceTime::toSeconds() const
{
    // Widening before the multiplication avoids a 32-bit wrap: 8000 weeks are 4838400000 seconds,
    // more than quint32 holds.
    return qint64(weeks) * 604800 + qint64(days) * 86400 + qint64(hours) * 3600
           + qint64(minutes) * 60 + qint64(seconds);
}

GraceTime GraceTime::fromSeconds(quint32 seconds)
{
    GraceTime result;
    quint32 rest = seconds;
    result.weeks = rest / 604800;
    rest %= 604800;
    result.days = rest / 86400;
    rest %= 86400;
    result.hours = rest / 3600;
    rest %= 3600;
    result.minutes = rest / 60;
    result.seconds = rest % 60;

    const struct
    {
        quint32 number;
        QString word;
    } parts[] = {
        {result.weeks, QObject::tr("weeks")},     {result.days, QObject::tr("days")},
        {result.hours, QObject::tr("hours")},     {result.minutes, QObject::tr("minutes")},
        {result.seconds, QObject::tr("seconds")},
    };
    QStringList texts;
    for (const auto &part : parts) {
        // Zero parts are left out: 90061 seconds read "1 days 1 hours 1 minutes 1 seconds"
        // untranslated, and 0 seconds give an empty text.
        if (part.number != 0)
            texts.append(QStringLiteral("%1 %2").arg(QString::number(part.number), part.word));
    }
    result.text = texts.join(QLatin1Char(' '));
    return result;
}
