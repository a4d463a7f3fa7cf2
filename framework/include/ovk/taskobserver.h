// Runs the tasks handed over by modules, one at a time, and reports their outcome.
#pragma once

#include "ovkcommon_export.h"
#include "tasks.h"

#include <QList>
#include <QObject>
#include <QSet>

// Queues tasks as raw pointers and turns their outcome into TaskReport values, which are stored
// and also sent out by signal. The mode selects between a worker thread, running in place and mere
// collecting. RecordHandOver pairs with the watch calls, so that code offering a record can learn
// whether a task took it over.
class QThread;
class ElementData;
class TaskWorker;

class OVK_COMMON_EXPORT TaskObserver : public QObject
{
    Q_OBJECT
public:
    // An observer starts as Synchronous; see m_mode.
    enum Mode { Threaded, Synchronous, Collecting };

    // The constructor is private, so outside code gets its observer here.
    static TaskObserver *instance(QObject *parent = nullptr);
    ~TaskObserver() override;

    void performTask(AbstractTask *task);
    void setMode(Mode mode);
    Mode mode() const;
    bool isBusy() const;
    void waitForIdle();
    void shutdown();

    QList<AbstractTask *> collectedTasks() const;
    void runCollected();
    // Unlike collectedTasks(), this is not const: the tasks leave the observer's list.
    QList<AbstractTask *> takeCollected();
    // Reports are copies of plain values, so they stay readable after their task is gone.
    QList<TaskReport> reports() const;
    void clearReports();

    // RecordHandOver: watch a record while it is offered; unwatching tells whether a task took it.
    void watchRecord(const ElementData *record);
    bool unwatchRecord(const ElementData *record);

signals:
    void busyChanged(bool busy);
    void taskStarted(const QString &description);
    void taskFinished(const TaskReport &report);

private:
    explicit TaskObserver(QObject *parent);
    void startNext();
    void drain();
    bool beginTask(AbstractTask *task);
    void finishTask(AbstractTask *task, bool runFailed);
    void setBusy(bool busy);
    void onRunFinished();

    Mode m_mode = Synchronous;
    QList<AbstractTask *> m_queue;
    QList<AbstractTask *> m_collected;
    QList<TaskReport> m_reports;
    QSet<const ElementData *> m_watched;
    QSet<const ElementData *> m_adopted;
    AbstractTask *m_current = nullptr;
    bool m_currentFailed = false;
    bool m_draining = false;
    bool m_busy = false;
    QThread *m_thread = nullptr;
    TaskWorker *m_worker = nullptr;

    friend class TaskWorker;
};

// Ties a watch to a scope. It cannot be copied, as a second copy would end the same watch twice.
class OVK_COMMON_EXPORT RecordHandOver
{
public:
    explicit RecordHandOver(ElementData *record);
    ~RecordHandOver();
    RecordHandOver(const RecordHandOver &) = delete;
    RecordHandOver &operator=(const RecordHandOver &) = delete;

private:
    ElementData *m_record = nullptr;
};
