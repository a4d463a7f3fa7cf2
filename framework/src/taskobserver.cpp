// Runs the tasks handed over by modules, one at a time, and reports their outcome.
#include "ovk/taskobserver.h"

#include "ovk/elementdata.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QtDebug>

#include <exception>

// Lives on the worker thread and runs one task's run() per call.
class TaskWorker : public QObject
{
public:
    explicit TaskWorker(TaskObserver *observer)
        : m_observer(observer)
    {}

    // Runs on the worker thread. The outcome is posted back as a queued call, so m_currentFailed
    // and the rest of the observer's state are changed on the observer's own thread.
    void runTask(AbstractTask *task)
    {
        const bool failed = !TaskWorker::safeRun(task);
        QMetaObject::invokeMethod(
            m_observer,
            [observer = m_observer, failed]() {
                observer->m_currentFailed = failed;
                observer->onRunFinished();
            },
            Qt::QueuedConnection);
    }

    // Returns false when run() let an exception escape.
    static bool safeRun(AbstractTask *task)
    {
        // An exception must not leave run(): on the worker thread it would pass through Qt's event
        // loop. Here it becomes a false result that finishTask() reports.
        try {
            task->run();
            return true;
        } catch (const std::exception &exception) {
            qWarning("Task \"%s\" threw: %s", qPrintable(task->description()), exception.what());
        } catch (...) {
            qWarning("Task \"%s\" threw an unknown exception", qPrintable(task->description()));
        }
        return false;
    }

private:
    TaskObserver *m_observer;
};

namespace {

// The guarded pointer turns null when a parent destroys the observer, and instance() then makes a
// new one.
QPointer<TaskObserver> &observerInstance()
{
    static QPointer<TaskObserver> observer;
    return observer;
}

ElementData *handedOverRecord(AbstractTask *task)
{
    auto *elementTask = dynamic_cast<ElementTask *>(task);
    return elementTask ? elementTask->data() : nullptr;
}

QString internalError(const AbstractTask *task)
{
    return QCoreApplication::translate("TaskObserver",
                                       "Internal error: the task \"%1\" stopped unexpectedly")
        .arg(task->description());
}

} // namespace

TaskObserver::TaskObserver(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<TaskReport>();
}

TaskObserver::~TaskObserver()
{
    // The thread must have ended before the worker is deleted, since the worker lives on it. Tasks
    // still queued or collected are deleted without being run.
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
        delete m_thread;
    }
    qDeleteAll(m_queue);
    qDeleteAll(m_collected);
}

TaskObserver *TaskObserver::instance(QObject *parent)
{
    QPointer<TaskObserver> &observer = observerInstance();
    if (!observer)
        observer = new TaskObserver(parent);
    return observer.data();
}

// Takes ownership of the task. Depending on the mode the task is stored, run before the call
// returns, or queued for the worker thread.
void TaskObserver::performTask(AbstractTask *task)
{
    if (!task)
        return;
    // Adoption is noted before anything runs, because a synchronous run may delete the task and
    // its record before this call returns.
    if (ElementData *record = handedOverRecord(task)) {
        if (m_watched.contains(record))
            m_adopted.insert(record);
    }
    if (m_mode == Collecting) {
        m_collected.append(task);
        return;
    }
    m_queue.append(task);
    setBusy(true);
    if (m_mode == Synchronous) {
        // A task posted from within a follow-up is only queued; the loop already in drain() picks
        // it up. If the worker still has a task, onRunFinished() continues the queue.
        if (!m_draining && !m_current)
            drain();
    } else {
        startNext();
    }
}

void TaskObserver::setMode(Mode mode)
{
    m_mode = mode;
}

TaskObserver::Mode TaskObserver::mode() const
{
    return m_mode;
}

bool TaskObserver::isBusy() const
{
    return m_busy;
}

// Runs a nested event loop until the queue is empty. The loop is needed because the worker's
// results arrive as queued calls, and other events are handled meanwhile.
void TaskObserver::waitForIdle()
{
    if (!m_busy)
        return;
    QEventLoop loop;
    connect(this, &TaskObserver::busyChanged, &loop, [&loop](bool busy) {
        if (!busy)
            loop.quit();
    });
    if (m_busy)
        loop.exec();
}

void TaskObserver::shutdown()
{
    waitForIdle();
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
        // The pointers are reset so that startNext() creates a new thread if another task arrives
        // later.
        m_worker = nullptr;
        delete m_thread;
        m_thread = nullptr;
    }
}

QList<AbstractTask *> TaskObserver::collectedTasks() const
{
    return m_collected;
}

// Switches to synchronous mode so that performTask() runs each task at once, along with tasks
// their follow-ups post. The list is emptied first and the earlier mode restored at the end.
void TaskObserver::runCollected()
{
    const Mode previous = m_mode;
    m_mode = Synchronous;
    const QList<AbstractTask *> tasks = takeCollected();
    for (AbstractTask *task : tasks)
        performTask(task);
    m_mode = previous;
}

// The caller becomes the owner of the returned tasks.
QList<AbstractTask *> TaskObserver::takeCollected()
{
    QList<AbstractTask *> tasks = m_collected;
    m_collected.clear();
    return tasks;
}

QList<TaskReport> TaskObserver::reports() const
{
    return m_reports;
}

void TaskObserver::clearReports()
{
    m_reports.clear();
}

void TaskObserver::watchRecord(const ElementData *record)
{
    if (record)
        m_watched.insert(record);
}

// Returns true when a task carrying the record was handed over while it was watched. Both sets
// forget the pointer, so a later record at the same address starts afresh.
bool TaskObserver::unwatchRecord(const ElementData *record)
{
    m_watched.remove(record);
    return m_adopted.remove(record);
}

void TaskObserver::drain()
{
    m_draining = true;
    while (!m_queue.isEmpty()) {
        AbstractTask *task = m_queue.takeFirst();
        if (!beginTask(task))
            continue;
        const bool failed = !TaskWorker::safeRun(task);
        finishTask(task, failed);
    }
    m_draining = false;
    setBusy(false);
}

// Hands at most one task to the worker; m_current blocks further ones until onRunFinished(). The
// thread is created with the first task that needs it.
void TaskObserver::startNext()
{
    while (!m_current && !m_queue.isEmpty()) {
        AbstractTask *task = m_queue.takeFirst();
        if (!beginTask(task))
            continue;
        if (!m_thread) {
            m_thread = new QThread;
            m_thread->setObjectName(QStringLiteral("ovk-task-worker"));
            m_worker = new TaskWorker(this);
            m_worker->moveToThread(m_thread);
            m_thread->start();
        }
        // The lambda captures a copy of the pointer so that the worker thread does not read the
        // observer's member.
        TaskWorker *worker = m_worker;
        QMetaObject::invokeMethod(
            m_worker, [worker, task]() { worker->runTask(task); }, Qt::QueuedConnection);
        return;
    }
    // A slot reached from beginTask() may have posted and started another task, so the state is
    // tested again before reporting idle.
    if (!m_current && m_queue.isEmpty())
        setBusy(false);
}

void TaskObserver::onRunFinished()
{
    AbstractTask *task = m_current;
    if (task)
        finishTask(task, m_currentFailed);
    startNext();
}

// Returns false when the task's element died while the task waited. The task is then already
// reported as skipped and deleted, so the caller must not touch it.
bool TaskObserver::beginTask(AbstractTask *task)
{
    if (task->hasElement() && !task->elementAlive()) {
        TaskReport report;
        report.description = task->description();
        report.status = task->status();
        report.message = task->message();
        report.skipped = true;
        delete task;
        m_reports.append(report);
        emit taskFinished(report);
        return false;
    }
    m_current = task;
    emit taskStarted(task->description());
    return true;
}

// Runs the follow-up on the observer's thread, unless run() threw or the element died during the
// run. The report is filled afterwards because afterRun() may change status and message.
void TaskObserver::finishTask(AbstractTask *task, bool runFailed)
{
    TaskReport report;
    if (runFailed) {
        task->setStatus(TaskDescription::Failed);
        task->setMessage(internalError(task));
    } else if (task->hasElement() && !task->elementAlive()) {
        report.skipped = true;
    } else {
        try {
            task->afterRun();
        } catch (...) {
            qWarning("Task \"%s\" threw in its follow-up", qPrintable(task->description()));
            task->setStatus(TaskDescription::Failed);
            task->setMessage(internalError(task));
        }
    }
    report.description = task->description();
    report.status = task->status();
    report.message = task->message();
    report.runCompleted = task->runCompleted();
    if (!report.runCompleted && !runFailed)
        qWarning("Task \"%s\" returned without completing its run", qPrintable(report.description));
    // Cleared before the signal, so a slot of taskFinished can post a task and have it started at
    // once.
    m_current = nullptr;
    delete task;
    m_reports.append(report);
    emit taskFinished(report);
}

void TaskObserver::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

RecordHandOver::RecordHandOver(ElementData *record)
    : m_record(record)
{
    TaskObserver::instance()->watchRecord(record);
}

// Deletes the record unless a task took it over, in which case the task owns it. The guard must
// therefore exist before the task is handed to performTask().
RecordHandOver::~RecordHandOver()
{
    if (!m_record)
        return;
    if (!TaskObserver::instance()->unwatchRecord(m_record))
        delete m_record;
}
