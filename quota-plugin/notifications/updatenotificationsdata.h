// Writes the notification tasks and the warnquota files of an edited record.
#pragma once

#include <ovk/tasks.h>

class UpdateNotificationsData : public UpdateTask
{
public:
    UpdateNotificationsData(Element *element, ElementData *data);
    ~UpdateNotificationsData() override;

    void run() override;
    void afterRun() override;
};
