// A grace period split into weeks, days, hours, minutes and seconds, with its display text.
#pragma once

#include <QString>

struct GraceTime
{
    quint32 seconds = 0;
    quint32 minutes = 0;
    quint32 hours = 0;
    quint32 days = 0;
    quint32 weeks = 0;
    QString text;

    qint64 toSeconds() const;
    static GraceTime fromSeconds(quint32 seconds);
};
