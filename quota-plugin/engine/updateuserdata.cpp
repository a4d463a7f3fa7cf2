// Applies an edited user quota record to the system.
#include "updateuserdata.h"

#include "quotamanager.h"
#include "taskmessagecollector.h"
#include "userdata.h"

#include <taskfinish.h>

#include <QObject>

// Applies a UserData record through a QuotaManager and reports the outcome by way of a
// TaskMessageCollector; other records fail untouched.
UpdateUserData::UpdateUserData(Element *element, ElementData *data)
    : AbstractUpdateTask(element, data)
{
    setDescription(QObject::tr("Update user settings"));
}

UpdateUserData::~UpdateUserData() = default;

void UpdateUserData::run()
{
    const auto *record = dynamic_cast<const UserData *>(data());
    if (!record)
        return TaskFinish::finish(*this, Failed);
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    manager.updateUserData(*record);
    collector.finish(*this);
    AbstractTask::run();
}
