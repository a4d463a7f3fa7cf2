// One scheduled warnquota run: its schedule line with the options of its command.
#include "notificationtask.h"

bool NotificationTask::operator==(const NotificationTask &other) const
{
    return CrontabLine::operator==(other) && quotaTab == other.quotaTab && config == other.config
           && adminsFile == other.adminsFile && users == other.users && groups == other.groups;
}
