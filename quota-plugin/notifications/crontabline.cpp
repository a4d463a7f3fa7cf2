// One schedule line of a cron table: time fields, user, command and comment.
#include "crontabline.h"

bool CrontabLine::operator==(const CrontabLine &other) const
{
    return CronSchedule::operator==(other) && user == other.user && command == other.command
           && comment == other.comment;
}
