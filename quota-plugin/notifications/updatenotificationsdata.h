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

private:
    // Taken when the task is made, on the GUI thread, where the predicate may be asked.
    bool m_allowed = false;
};
