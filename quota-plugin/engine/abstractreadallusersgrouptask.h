// Base of the users and groups list tasks: reads every account and hands the device list on.
#pragma once

#include <ovk/tasks.h>

#include <QList>

class AbstractElementData;

class AbstractReadAllUsersGroupTask : public ReadContentTask
{
public:
    explicit AbstractReadAllUsersGroupTask(Element *element);
    ~AbstractReadAllUsersGroupTask() override;

    void run() override = 0;
    void afterRun() override;

    // The records read by run(), one per account; afterRun() of a subclass hands them to rows
    // and empties the list. Records never handed over go with the task.
    QList<AbstractElementData *> results;
};
