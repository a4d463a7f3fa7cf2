// Writes the notification tasks and the warnquota files of an edited record.
#include "updatenotificationsdata.h"

#include "notificationsdata.h"
#include "notificationsmanager.h"

#include <ovk/element.h>
#include <ovk/vieweditelementwidget.h>

#include <taskfinish.h>

#include <QObject>
#include <QStringList>

UpdateNotificationsData::UpdateNotificationsData(Element *element, ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update notifications settings"));
    m_allowed = element && element->isEditable();
}

UpdateNotificationsData::~UpdateNotificationsData() = default;

void UpdateNotificationsData::run()
{
    const auto *record = dynamic_cast<NotificationsData *>(data());
    if (!record)
        return TaskFinish::finish(*this, Failed);
    // The warnquota configuration names the mail command that cron runs as root.
    if (!m_allowed)
        return TaskFinish::finish(
            *this, Failed,
            QObject::tr("Only an administrator can change the notifications settings"));
    NotificationsManager manager;
    QStringList messages;
    QObject::connect(
        &manager, &NotificationsManager::error, &manager,
        [&messages](const QString &message) { messages.append(message); }, Qt::DirectConnection);
    // A task that cannot form a schedule line stops the whole update before anything is written.
    if (manager.checkTasks(record->tasks)) {
        // Which texts changed is settled before anything is written: a file named by two paths
        // (a link, another spelling) must not have its edit undone by the unchanged other name.
        QStringList changed;
        for (auto it = record->files.cbegin(); it != record->files.cend(); ++it) {
            if (!NotificationsManager::holdsText(it.key(), it.value()))
                changed.append(it.key());
        }
        manager.writeTasks(record->tasks);
        for (const QString &path : qAsConst(changed))
            manager.writeFile(path, record->files.value(path));
    }
    if (messages.isEmpty()) {
        setStatus(Done);
    } else {
        setStatus(Failed);
        setMessage(messages.join(QLatin1Char('\n')));
    }
    AbstractTask::run();
}

void UpdateNotificationsData::afterRun()
{
    Element *updated = element();
    if (!updated)
        return;
    if (updated->availableOperations() & ReadOperation)
        updated->performOperation(ReadOperation, nullptr, 0);
    auto *page
        = qobject_cast<ViewEditElementWidget *>(updated->elementWidget(ViewEditElementWidgetRole));
    if (status() != Failed && page) {
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
}
