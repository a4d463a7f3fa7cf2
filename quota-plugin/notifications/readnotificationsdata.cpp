// Reads the notification tasks and the warnquota files into a record.
#include "readnotificationsdata.h"

#include "notificationsdata.h"
#include "notificationsmanager.h"

#include <QObject>
#include <QStringList>

ReadNotificationsData::ReadNotificationsData(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read notifications settings"));
}

ReadNotificationsData::~ReadNotificationsData() = default;

void ReadNotificationsData::run()
{
    NotificationsManager manager;
    QStringList messages;
    QObject::connect(
        &manager, &NotificationsManager::error, &manager,
        [&messages](const QString &message) { messages.append(message); }, Qt::DirectConnection);
    bool complete = true;
    setData(manager.read(&complete));
    if (!messages.isEmpty())
        setMessage(messages.join(QLatin1Char('\n')));
    // A missing file reads as empty; one that exists but cannot be read must not be shown as
    // empty, or a later save would empty it.
    setStatus(complete ? Done : Failed);
    AbstractTask::run();
}
