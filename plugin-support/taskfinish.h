// Ends a task's run(): its status, its message when one is given, then AbstractTask::run().
#pragma once

#include <ovk/tasks.h>

#include <QString>

class TaskFinish
{
public:
    TaskFinish() = delete;

    static void finish(AbstractTask &task, TaskDescription::TaskStatus status);
    static void finish(AbstractTask &task, TaskDescription::TaskStatus status,
                       const QString &message);
};
