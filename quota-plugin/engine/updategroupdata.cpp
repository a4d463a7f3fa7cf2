// Applies an edited group quota record to the system.
#include "updategroupdata.h"

#include "groupdata.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <taskfinish.h>

#include <QObject>

// Applies a GroupData record through a QuotaManager, whose outcome a TaskMessageCollector passes
// to the task; other records fail at once.
UpdateGroupData::UpdateGroupData(Element *element, ElementData *data)
    : AbstractUpdateTask(element, data)
{
    setDescription(QObject::tr("Update group settings"));
}

UpdateGroupData::~UpdateGroupData() = default;

void UpdateGroupData::run()
{
    const auto *record = dynamic_cast<const GroupData *>(data());
    if (!record)
        return TaskFinish::finish(*this, Failed);
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    manager.updateGroupData(*record);
    collector.finish(*this);
    AbstractTask::run();
}
