// Ends a task's run(): its status, its message when one is given, then AbstractTask::run().
#include "taskfinish.h"

void TaskFinish::finish(AbstractTask &task, TaskDescription::TaskStatus status)
{
    task.setStatus(status);
    task.AbstractTask::run();
}

void TaskFinish::finish(AbstractTask &task, TaskDescription::TaskStatus status,
                        const QString &message)
{
    task.setStatus(status);
    task.setMessage(message);
    task.AbstractTask::run();
}
