// Gathers the messages a quota manager emits during a task and turns them into its status.
#include "taskmessagecollector.h"

#include "quotamanager.h"

#include <ovk/tasks.h>

TaskMessageCollector::TaskMessageCollector(QuotaManager &manager)
{
    m_connection = QObject::connect(
        &manager, &QuotaManager::error, &manager,
        [this](const QString &message) { m_messages.append(message); }, Qt::DirectConnection);
}

TaskMessageCollector::~TaskMessageCollector()
{
    disconnect();
}

void TaskMessageCollector::disconnect()
{
    if (m_connection)
        QObject::disconnect(m_connection);
}

void TaskMessageCollector::finish(TaskDescription &task) const
{
    if (m_messages.isEmpty()) {
        task.setStatus(TaskDescription::Done);
        return;
    }
    task.setStatus(TaskDescription::Failed);
    task.setMessage(m_messages.join(QLatin1Char('\n')));
}
