// Reads the quota of every group and rebuilds the rows of its list container.
#include "readallgroups.h"

#include "abstractelementdata.h"
#include "devicesrecord.h"
#include "groupqelement.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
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
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    data()->insert(DevicesRecord::key(), manager.devices());
    results.append(manager.readAllGroups());
    collector.disconnect();
    collector.finish(*this);
    AbstractTask::run();
}

void ReadAllGroups::afterRun()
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
            auto *row = new GroupQElement(*module, Module::isAdministratorHierarchy, record);
            row->setTitle(record->name);
            rows.append(row);
        }
        results.clear();
        container->clearDelete();
        container->append(rows);
    }
    AbstractReadAllUsersGroupTask::afterRun();
}
