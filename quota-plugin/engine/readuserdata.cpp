// Reads the quota of one user on every quota device for its element.
#include "readuserdata.h"

#include "quotamanager.h"
#include "taskmessagecollector.h"
#include "userdata.h"

#include <ovk/element.h>

#include <QObject>

ReadUserData::ReadUserData(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read user quota settings"));
}

ReadUserData::~ReadUserData() = default;

void ReadUserData::run()
{
    // The element's title is the account name, for rows and for the attached pages alike.
    const QString name = element() ? element()->title() : QString();
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    setData(manager.readUserData(name));
    collector.finish(*this);
    AbstractTask::run();
}
