// Reads the general quota settings of every quota device for its element.
#include "readgeneraldata.h"

#include "generaldata.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <QObject>

ReadGeneralData::ReadGeneralData(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read genaral quota settings"));
}

ReadGeneralData::~ReadGeneralData() = default;

void ReadGeneralData::run()
{
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    setData(manager.readGeneralData());
    collector.finish(*this);
    AbstractTask::run();
}
