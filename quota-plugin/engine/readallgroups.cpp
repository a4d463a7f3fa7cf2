// Reads the quota of every group and rebuilds the rows of its list container.
#include "readallgroups.h"

#include "abstractelementdata.h"
#include "groupqelement.h"
#include "quotamanager.h"

#include <ovk/module.h>

#include <QObject>

ReadAllGroups::ReadAllGroups(Element *element)
    : AbstractReadAllUsersGroupTask(element)
{
    setDescription(QObject::tr("Read all groups list"));
}

ReadAllGroups::~ReadAllGroups() = default;

void ReadAllGroups::run()
{
    readAllRecords(&QuotaManager::readAllGroups);
    AbstractTask::run();
}

void ReadAllGroups::afterRun()
{
    replaceRows([](Module &module, AbstractElementData *record) -> TreeNode * {
        return new GroupQElement(module, Module::isAdministratorHierarchy, record);
    });
    AbstractReadAllUsersGroupTask::afterRun();
}
