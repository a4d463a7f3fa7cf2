// Applies an edited general quota record to the system.
#include "updategeneraldata.h"

#include "generaldata.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <taskfinish.h>

#include <QObject>

// Checks in run() that the record is a GeneralData, lets a QuotaManager apply it and has a
// TaskMessageCollector hand the outcome to the task.
UpdateGeneralData::UpdateGeneralData(Element *element, ElementData *data)
    : AbstractUpdateTask(element, data)
{
    setDescription(QObject::tr("Update general settings"));
}

UpdateGeneralData::~UpdateGeneralData() = default;

void UpdateGeneralData::run()
{
    const auto *record = dynamic_cast<const GeneralData *>(data());
    if (!record)
        return TaskFinish::finish(*this, Failed);
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    manager.updateGeneralData(*record);
    collector.finish(*this);
    AbstractTask::run();
}
