// Base of the users and groups list tasks: reads every account and hands the device list on.
#pragma once

#include <ovk/tasks.h>

#include <QList>

class AbstractElementData;
class Module;
class QuotaManager;
class TreeNode;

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

protected:
    using ReadAll = QList<AbstractElementData *> (QuotaManager::*)();
    using CreateRow = TreeNode *(*)(Module &module, AbstractElementData *record);

    // The work of run() before AbstractTask::run(): the devices into the task data, every record
    // of readAll appended to results, the status and message from the engine's messages.
    void readAllRecords(ReadAll readAll);
    // The work of afterRun() before the base's, whatever the status: the children of the element
    // are replaced by one row per record of results, made by createRow and titled with the
    // record's name. The rows take the records over.
    void replaceRows(CreateRow createRow);
};
