// Switches the installed system locks with their tools.
#pragma once

#include <ovk/tasks.h>

#include <QString>

class LocalPolicySystemParametersUpdateTask : public UpdateTask
{
public:
    LocalPolicySystemParametersUpdateTask(Element *element, ElementData *data);
    ~LocalPolicySystemParametersUpdateTask() override;

    // Runs the tool of every key the record holds; a key that is absent (its state was not
    // read) leaves its lock alone.
    void run() override;

    // Runs an installed tool with "enable" or "disable" for the key's value; the status of the
    // run, its text in message.
    TaskStatus applyLockTool(const QString &tool, const QString &key, QString &message);
};
