// Reads the notification tasks and the warnquota files into a record.
#pragma once

#include <ovk/tasks.h>

class ReadNotificationsData : public ReadPropertyHeavyTask
{
public:
    explicit ReadNotificationsData(Element *element);
    ~ReadNotificationsData() override;

    void run() override;
};
