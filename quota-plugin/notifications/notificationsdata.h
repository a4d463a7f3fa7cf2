// The notification tasks and the texts of the warnquota files they use.
#pragma once

#include "notificationtask.h"

#include <ovk/elementdata.h>

#include <QList>
#include <QMap>

class NotificationsData : public ElementData
{
public:
    NotificationsData();
    ~NotificationsData() override;

    // In the order of their lines in the schedule file.
    QList<NotificationTask> tasks;
    // Path of a configuration file to its whole text.
    QMap<QString, QString> files;
};
