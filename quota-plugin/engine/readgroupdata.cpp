// Reads the quota of one group on every quota device for its element.
#include "readgroupdata.h"

#include "groupdata.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <ovk/element.h>

#include <QObject>

ReadGroupData::ReadGroupData(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read group quota settings"));
}

ReadGroupData::~ReadGroupData() = default;

void ReadGroupData::run()
{
    // The element's title is the account name, for rows and for the attached pages alike.
    const QString name = element() ? element()->title() : QString();
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    setData(manager.readGroupData(name));
    collector.finish(*this);
    AbstractTask::run();
}
