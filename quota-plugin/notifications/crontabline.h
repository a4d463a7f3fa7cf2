// One schedule line of a cron table: time fields, user, command and comment.
#pragma once

#include "cronschedule.h"

struct CrontabLine : CronSchedule
{
    QString user;
    QString command;
    QString comment;

    bool operator==(const CrontabLine &other) const;
    bool operator!=(const CrontabLine &other) const { return !(*this == other); }
};
