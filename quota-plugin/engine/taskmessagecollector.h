// Gathers the messages a quota manager emits during a task and turns them into its status.
#pragma once

#include <QMetaObject>
#include <QStringList>

class QuotaManager;
class TaskDescription;

class TaskMessageCollector
{
public:
    explicit TaskMessageCollector(QuotaManager &manager);
    ~TaskMessageCollector();
    TaskMessageCollector(const TaskMessageCollector &) = delete;
    TaskMessageCollector &operator=(const TaskMessageCollector &) = delete;

    void disconnect();
    QStringList messages() const { return m_messages; }
    // Done without messages, otherwise failed with the messages joined by newlines.
    void finish(TaskDescription &task) const;

private:
    QMetaObject::Connection m_connection;
    QStringList m_messages;
};
