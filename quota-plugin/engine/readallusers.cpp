// Reads the quota of every user and rebuilds the rows of its list container.
#include "readallusers.h"

#include "abstractelementdata.h"
#include "devicesrecord.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"
#include "userelement.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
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
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    data()->insert(DevicesRecord::key(), manager.devices());
    results.append(manager.readAllUsers());
    collector.disconnect();
    collector.finish(*this);
    AbstractTask::run();
}

void ReadAllUsers::afterRun()
{
    Element *container = element();
    if (!container)
        return;
    Module *module = container->module();
    if (module) {
        // The rows take the records over; a failed read still replaces the rows.
        QList<TreeNode *> rows;
        rows.reserve(results.size());
        for (AbstractElementData *record : qAsConst(results)) {
            auto *row = new UserElement(*module, Module::isAdministratorHierarchy, record);
            row->setTitle(record->name);
            rows.append(row);
        }
        results.clear();
        container->clearDelete();
        container->append(rows);
    }
    AbstractReadAllUsersGroupTask::afterRun();
}
