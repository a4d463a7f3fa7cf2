// Reads the quota of every user and rebuilds the rows of its list container.
#include "readallusers.h"

#include "abstractelementdata.h"
#include "quotamanager.h"
#include "userelement.h"

#include <ovk/module.h>

#include <QObject>

ReadAllUsers::ReadAllUsers(Element *element)
    : AbstractReadAllUsersGroupTask(element)
{
    setDescription(QObject::tr("Read all users list"));
}

ReadAllUsers::~ReadAllUsers() = default;

void ReadAllUsers::run()
{
    readAllRecords(&QuotaManager::readAllUsers);
    AbstractTask::run();
}

void ReadAllUsers::afterRun()
{
    replaceRows([](Module &module, AbstractElementData *record) -> TreeNode * {
        return new UserElement(module, Module::isAdministratorHierarchy, record);
    });
    AbstractReadAllUsersGroupTask::afterRun();
}
