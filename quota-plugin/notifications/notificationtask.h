// One scheduled warnquota run: its schedule line with the options of its command.
#pragma once

#include "crontabline.h"

struct NotificationTask : CrontabLine
{
    QString quotaTab;
    QString config;
    QString adminsFile;
    bool users = false;
    bool groups = false;

    bool operator==(const NotificationTask &other) const;
    bool operator!=(const NotificationTask &other) const { return !(*this == other); }
};
