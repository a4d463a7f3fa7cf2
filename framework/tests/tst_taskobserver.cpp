// The task observer: one task at a time, follow-ups in hand-over order, robust against
// deleted elements, incomplete runs and exceptions.
#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>
#include <ovk/tasks.h>
#include <ovktest/recording.h>
#include <ovktest/testmain.h>

#include <QAtomicInt>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <stdexcept>

using Status = TaskDescription::TaskStatus;
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

// Shared by the script tasks and the tests. run() may write from the worker thread, so it takes
// the mutex; the tests read the lists once the observer is idle.
struct Journal
{
    QMutex mutex;
    QStringList afterRuns;
    QStringList runs;
    QList<QThread *> runThreads;
    // Number of tasks currently inside run(). clear() leaves it out because run() takes back its
    // own increment, even when it goes on to throw.
    QAtomicInt running;
    // Stays true once set, until the next clear().
    bool overlapped = false;

    void clear()
    {
        QMutexLocker locker(&mutex);
        afterRuns.clear();
        runs.clear();
        runThreads.clear();
        overlapped = false;
    }
};

Journal journal;

// A task whose follow-up hands over the tasks named in `followUps`; each name maps to more.
class ScriptTask : public ElementTask
{
public:
    // `WithoutBaseRun` returns without calling AbstractTask::run(), and `Throws` leaves run()
    // before a status is set.
    enum Ending { Normal, WithoutBaseRun, Throws };

    // Each task brings one CountedRecord, so the number of destroyed records tells how many tasks
    // were deleted. The name doubles as the description, which the observer's messages quote.
    ScriptTask(const QString &name, Element *element = nullptr, int sleepMs = 0,
               Ending ending = Normal)
        : ElementTask(element, new CountedRecord)
        , m_name(name)
        , m_sleepMs(sleepMs)
        , m_ending(ending)
    {
        setDescription(name);
    }

    void run() override
    {
        // fetchAndAddOrdered() returns the value before the addition. A lone task sees 0; a second
        // one entering while the first sleeps sees 1 and marks the overlap.
        if (journal.running.fetchAndAddOrdered(1) > 0)
            journal.overlapped = true;
        if (m_sleepMs > 0)
            QThread::msleep(static_cast<unsigned long>(m_sleepMs));
        {
            QMutexLocker locker(&journal.mutex);
            journal.runs.append(m_name);
            journal.runThreads.append(QThread::currentThread());
        }
        // Comes before the throw. Otherwise the counter would stay at 1 and the next task would
        // look like an overlap.
        journal.running.fetchAndAddOrdered(-1);
        if (m_ending == Throws)
            throw std::runtime_error("boom");
        // Set even without the base call, which is why the "no base run" rows expect Done together
        // with runCompleted false.
        setStatus(Done);
        if (m_ending == Normal)
            AbstractTask::run();
    }

    // Hands over new tasks while the observer is still busy with this one. A name missing from the
    // map gives an empty list, which ends the chain. The sleep time is passed on, so follow-up
    // tasks can reveal overlaps too.
    void afterRun() override
    {
        journal.afterRuns.append(m_name);
        for (const QString &next : followUps.value(m_name))
            TaskObserver::instance()->performTask(new ScriptTask(next, nullptr, m_sleepMs));
    }

    // Static, because tasks created inside afterRun() need the same map. It outlives a test, so
    // init() clears it.
    static QMap<QString, QStringList> followUps;

private:
    QString m_name;
    int m_sleepMs;
    Ending m_ending;
};

QMap<QString, QStringList> ScriptTask::followUps;

} // namespace

class TestTaskObserver : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followUpsRunInHandOverOrder_data();
    void followUpsRunInHandOverOrder();
    void robustness_data();
    void robustness();
    void collectingKeepsTasksUntilAskedToRunThem();
    void handedOverRecordsAreDeletedUnlessAdopted_data();
    void handedOverRecordsAreDeletedUnlessAdopted();
};

// The observer and these counters outlive a single row, so what earlier rows left in them would
// otherwise be counted again.
void TestTaskObserver::init()
{
    journal.clear();
    CountedRecord::destroyed = 0;
    ScriptTask::followUps.clear();
    TaskObserver::instance()->clearReports();
}

// Waits first, because a row that failed early may still have tasks on the worker thread, and
// these must not reach into the next row.
void TestTaskObserver::cleanup()
{
    TaskObserver::instance()->waitForIdle();
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
}

void TestTaskObserver::followUpsRunInHandOverOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("on the worker thread") << int(TaskObserver::Threaded);
    QTest::newRow("on the calling thread") << int(TaskObserver::Synchronous);
}

// After A the queue holds B and C. B adds D behind C, which gives A, B, C, D. Running a
// follow-up's tasks at once would give A, B, D, C.
void TestTaskObserver::followUpsRunInHandOverOrder()
{
    QFETCH(int, mode);
    TaskObserver *observer = TaskObserver::instance();
    observer->setMode(TaskObserver::Mode(mode));
    QSignalSpy busy(observer, &TaskObserver::busyChanged);
    QSignalSpy started(observer, &TaskObserver::taskStarted);
    // A's follow-up hands over B and C; B's hands over D, which must still wait for C.
    ScriptTask::followUps = {{"A", {"B", "C"}}, {"B", {"D"}}};

    observer->performTask(new ScriptTask(QStringLiteral("A"), nullptr, 20));
    observer->waitForIdle();

    QCOMPARE(journal.afterRuns, (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(journal.runs, journal.afterRuns);
    QVERIFY(!journal.overlapped);
    // Two changes for four tasks: busy at the start, idle after D. The observer must not report
    // idle between a task and those its follow-up handed over.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(started.size(), 4);
    for (QThread *thread : qAsConst(journal.runThreads)) {
        if (mode == TaskObserver::Threaded)
            QVERIFY(thread != QThread::currentThread());
        else
            QCOMPARE(thread, QThread::currentThread());
    }
    QCOMPARE(observer->reports().size(), 4);
    // One record per task, all freed by the time waitForIdle() has returned.
    QCOMPARE(CountedRecord::destroyed, 4);
}

void TestTaskObserver::robustness_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("skipped");
    QTest::addColumn<bool>("runCompleted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("afterRuns");

    // Three kinds of trouble in two modes give six rows. The suffix keeps the row names distinct.
    for (int mode : {int(TaskObserver::Threaded), int(TaskObserver::Synchronous)}) {
        const QByteArray suffix = mode == TaskObserver::Threaded ? " (worker)" : " (synchronous)";
        // The task never starts, so its status stays NotFinished and "broken" is missing from the
        // follow-ups.
        QTest::newRow(("a task whose element was deleted is skipped" + suffix).constData())
            << mode << "deleted element" << Status::NotFinished << true << false << QString()
            << QStringList{"next"};
        // An incomplete run is reported, but its follow-up still takes place.
        QTest::newRow(("a run without the base call is reported incomplete" + suffix).constData())
            << mode << "no base run" << Status::Done << false << false << QString()
            << QStringList{"broken", "next"};
        // The task throws before setting a status, so Failed has to come from the observer. Its
        // follow-up is left out.
        QTest::newRow(
            ("an exception in run fails the task and the queue goes on" + suffix).constData())
            << mode << "exception" << Status::Failed << false << false
            << "Internal error: the task \"broken\" stopped unexpectedly" << QStringList{"next"};
    }
}

void TestTaskObserver::robustness()
{
    QFETCH(int, mode);
    QFETCH(QString, kind);
    QFETCH(Status, status);
    QFETCH(bool, skipped);
    QFETCH(bool, runCompleted);
    QFETCH(QString, message);
    QFETCH(QStringList, afterRuns);

    TaskObserver *observer = TaskObserver::instance();
    // Holding the tasks back leaves a moment between hand-over and run in which the element can be
    // deleted.
    observer->setMode(TaskObserver::Collecting);
    Module module(QStringLiteral("RobustModule"), nullptr);
    auto *element = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    ScriptTask::Ending ending = ScriptTask::Normal;
    if (kind == QLatin1String("no base run")) {
        ending = ScriptTask::WithoutBaseRun;
        // Must be announced before the warning appears. It also fails the test if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Task \"broken\" returned without completing its run");
    } else if (kind == QLatin1String("exception")) {
        ending = ScriptTask::Throws;
        QTest::ignoreMessage(QtWarningMsg, "Task \"broken\" threw: boom");
    }
    observer->performTask(new ScriptTask(QStringLiteral("broken"), element, 0, ending));
    observer->performTask(new ScriptTask(QStringLiteral("next")));
    if (kind == QLatin1String("deleted element"))
        delete element;
    else
        module.elementNodes().append(element);

    const QList<AbstractTask *> tasks = observer->takeCollected();
    // The mode has to change before the tasks are handed over again, or they would just be
    // collected once more.
    observer->setMode(TaskObserver::Mode(mode));
    for (AbstractTask *task : tasks)
        observer->performTask(task);
    observer->waitForIdle();

    const QList<TaskReport> reports = observer->reports();
    // A skipped task gets a report too. The second report belongs to "next" and shows that the
    // queue went on.
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0).status, status);
    QCOMPARE(reports.at(0).skipped, skipped);
    QCOMPARE(reports.at(0).runCompleted, runCompleted);
    QCOMPARE(reports.at(0).message, message);
    QCOMPARE(reports.at(1).status, Status::Done);
    QVERIFY(reports.at(1).runCompleted);
    QCOMPARE(journal.afterRuns, afterRuns);
    // Every task and its record are gone, whatever happened.
    QCOMPARE(CountedRecord::destroyed, 2);
    QVERIFY(!observer->isBusy());
}

void TestTaskObserver::collectingKeepsTasksUntilAskedToRunThem()
{
    TaskObserver *observer = TaskObserver::instance();
    observer->setMode(TaskObserver::Collecting);
    observer->performTask(new ScriptTask(QStringLiteral("first")));
    observer->performTask(nullptr);
    observer->performTask(new ScriptTask(QStringLiteral("second")));
    // Two entries after three calls: the null task was dropped without taking a place.
    QCOMPARE(observer->collectedTasks().size(), 2);
    QCOMPARE(observer->collectedTasks().at(0)->description(), QStringLiteral("first"));
    QCOMPARE(observer->collectedTasks().at(1)->description(), QStringLiteral("second"));
    QVERIFY(journal.runs.isEmpty());
    // Collected tasks are waiting, not running, so they do not make the observer busy.
    QVERIFY(!observer->isBusy());
    // Runs the tasks in the order they were handed over and has finished them on return, since the
    // check follows without waitForIdle(). The mode remains Collecting.
    observer->runCollected();
    QCOMPARE(journal.afterRuns, (QStringList{"first", "second"}));
    QVERIFY(observer->collectedTasks().isEmpty());
    QCOMPARE(observer->mode(), TaskObserver::Collecting);
}

void TestTaskObserver::handedOverRecordsAreDeletedUnlessAdopted_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("adopt");
    QTest::addColumn<int>("destroyedAtScopeEnd");
    QTest::newRow("a record no task took is deleted by the caller")
        << int(TaskObserver::Synchronous) << false << 1;
    QTest::newRow("a record a finished task took was freed once, by the task")
        << int(TaskObserver::Synchronous) << true << 1;
    QTest::newRow("a record a queued task took stays alive for it")
        << int(TaskObserver::Collecting) << true << 0;
}

// RecordHandOver guards the record for the length of the inner scope and deletes it at the end
// unless a task took it over. The three rows cover the possible owners: the guard, a finished task
// and a waiting one.
void TestTaskObserver::handedOverRecordsAreDeletedUnlessAdopted()
{
    QFETCH(int, mode);
    QFETCH(bool, adopt);
    QFETCH(int, destroyedAtScopeEnd);
    TaskObserver *observer = TaskObserver::instance();
    observer->setMode(TaskObserver::Mode(mode));
    {
        auto *record = new CountedRecord;
        RecordHandOver handOver(record);
        // In synchronous mode the task has run and freed its record before the scope ends, so the
        // guard must not free it again.
        if (adopt)
            observer->performTask(new UpdateTask(nullptr, record));
    }
    QCOMPARE(CountedRecord::destroyed, destroyedAtScopeEnd);
    // In the collecting row this deletes the waiting task and, with it, the record. In the other
    // rows the list is empty.
    qDeleteAll(observer->takeCollected());
    // Whoever owned the record, it was freed exactly once: 0 would be a leak, 2 a double delete.
    QCOMPARE(CountedRecord::destroyed, 1);
}

OVK_TEST_MAIN(TestTaskObserver)
#include "tst_taskobserver.moc"
