// The notification tasks on a real system: the cron schedule file as the real cron reads it.
#include "capturepage.h"
#include "vmguest.h"

#include <notificationpaths.h>
#include <notificationsdata.h>
#include <notificationselement.h>
#include <notificationswidget.h>
#include <readnotificationsdata.h>
#include <updatenotificationsdata.h>

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

namespace {

// Runs the notification read and update tasks, the page and a real cron against the actual system
// files. The test slots run in declaration order and share state: pageSchedulesARun leaves the
// every-minute line that cronRunsTheSchedule waits for, so these two cannot be swapped or run
// apart. Reads pass through a CapturePage whose callback copies the record for the test to
// inspect. The tests rewrite files under /etc, add a group and set the clock, so they need root
// rights on a disposable machine.
const QString elementType = QStringLiteral("QuotaNotificationsElement");
const QString cronRoot = QStringLiteral("/tmp/ovk-cron");
const QString cronLog = QStringLiteral("/tmp/ovk-cron.log");

// Splits the schedule at single blanks: "30 1 * * 1-5" gives minute 30, hour 1, any day, any month
// and weekdays 1-5. A doubled blank would shift the fields, and a missing field stays empty. The
// command is left unset, because only a read fills it.
NotificationTask task(const QString &schedule, bool users, bool groups,
                      const QString &config = warnquotaConfFilePath,
                      const QString &comment = QString())
{
    NotificationTask task;
    const QStringList fields = schedule.split(QLatin1Char(' '));
    task.minute = fields.value(0);
    task.hour = fields.value(1);
    task.dayOfMonth = fields.value(2);
    task.month = fields.value(3);
    task.dayOfWeek = fields.value(4);
    task.user = QStringLiteral("root");
    task.comment = comment;
    task.users = users;
    task.groups = groups;
    task.config = config;
    task.quotaTab = quotaTabFilePath;
    task.adminsFile = quotaGrpAdminsFilePath;
    return task;
}

// One line per task for failure messages; the brackets make a trailing blank in the command
// visible.
QString describeTasks(const QList<NotificationTask> &tasks)
{
    QStringList lines;
    // Each arg call fills the lowest markers still open, here %1 to %7, then %8, %9 and the rest,
    // so the values must stay in marker order.
    for (const NotificationTask &task : tasks)
        lines.append(QStringLiteral("%1 %2 %3 %4 %5 %6 [%7] u=%8 g=%9 %10 %11 %12 #%13")
                         .arg(task.minute, task.hour, task.dayOfMonth, task.month, task.dayOfWeek,
                              task.user, task.command)
                         .arg(task.users)
                         .arg(task.groups)
                         .arg(task.config, task.quotaTab, task.adminsFile, task.comment));
    return lines.join(QLatin1Char('\n'));
}

// Routes the notifications element's read and update to their tasks, as the quota module does.
class NotificationsModule : public Module
{
public:
    NotificationsModule()
        : Module(QStringLiteral("VmNotificationsPageModule"), nullptr)
    {}
    // Only a read or update with an element gets a task; anything else just reaches the base
    // class. The record goes to the update task, and the base call receives null in its place.
    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override
    {
        Element *element = context ? context->elementContext() : nullptr;
        AbstractTask *task = nullptr;
        if (element && operation == ReadOperation)
            task = new ReadNotificationsData(element);
        else if (element && operation == UpdateOperation)
            task = new UpdateNotificationsData(element, data);
        // The base class handles the operation before the task starts, so the task cannot report
        // ahead of it.
        Module::performOperation(context, operation, nullptr, flag);
        if (task)
            TaskObserver::instance()->performTask(task);
    }
};

} // namespace

class TestNotificationsSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readWithoutScheduleFile();
    void scheduleWrittenAndReadBack();
    void pageSchedulesARun();
    void cronRunsTheSchedule();
    void cleanupTestCase();

private:
    // The result belongs to _lastRead and is valid only until the next read, which deletes it.
    // Null means that no notifications record arrived.
    NotificationsData *read(TaskReport *report);
    // Fills the reason only when it returns false.
    bool startCron(QString *why);

    Module _module{QStringLiteral("VmNotificationsModule"), nullptr};
    OrdinaryElement *_element = nullptr;
    CapturePage *_page = nullptr;
    // Owns the test's copy of the record from the latest read.
    QScopedPointer<NotificationsData> _lastRead;
    QProcess _syslog;
    QProcess _cron;
};

void TestNotificationsSystem::initTestCase()
{
    _element = new OrdinaryElement(_module, Module::isAdministratorHierarchy);
    _element->setElementType(elementType);
    _module.elementNodes().append(_element);
    _page = new CapturePage(_module, elementType);
    _module.insertElementWidget(_page);
    _page->element = _element;
    // The delivered record belongs to the task, so it is copied to outlast it. A null record or
    // one of another type clears the copy.
    _page->onRead = [this](const ElementData *data) {
        const auto *record = dynamic_cast<const NotificationsData *>(data);
        _lastRead.reset(record ? new NotificationsData(*record) : nullptr);
    };
}

NotificationsData *TestNotificationsSystem::read(TaskReport *report)
{
    // Cleared first, so a read that delivers nothing cannot pass off the previous record as its
    // own.
    _lastRead.reset();
    *report = VmGuest::perform(new ReadNotificationsData(_element));
    return _lastRead.data();
}

// A missing schedule file is no failure: the read ends as Done, names the file in its message and
// returns no tasks, while the configuration files are still delivered.
void TestNotificationsSystem::readWithoutScheduleFile()
{
    // The result is ignored because the file may not exist yet.
    QFile::remove(cronFilePath);
    TaskReport report;
    const NotificationsData *record = read(&report);
    QVERIFY(record);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY2(report.message.contains(cronFilePath), qPrintable(report.message));
    QVERIFY(record->tasks.isEmpty());
    // The quota package installs the three warnquota files.
    QCOMPARE(record->files.keys(),
             QStringList({quotaGrpAdminsFilePath, quotaTabFilePath, warnquotaConfFilePath}));
    for (const QString &path : defaultNotificationFiles)
        QCOMPARE(record->files.value(path), QString::fromLocal8Bit(VmGuest::readFile(path)));
}

// Writes three tasks, checks the exact file text, then reads them back. They cover a step value, a
// weekday range with its own configuration and comment, and the plain every-minute form.
void TestNotificationsSystem::scheduleWrittenAndReadBack()
{
    const QString otherConfig = QStringLiteral("/etc/warnquota-groups.conf");
    const QString otherConfigText = QStringLiteral("MAIL_CMD = \"/usr/sbin/sendmail -t\"\n"
                                                   "FROM = \"quota@localhost\"\n");
    auto *record = new NotificationsData;
    record->tasks = {
        task(QStringLiteral("0 */2 * * *"), true, false),
        task(QStringLiteral("30 1 * * 1-5"), true, true, otherConfig, QStringLiteral("weekdays")),
        task(QStringLiteral("* * * * *"), true, false)};
    record->files.insert(otherConfig, otherConfigText);
    // Copied before the record is handed to the update task; the test does not use the record
    // after that.
    QList<NotificationTask> expected = record->tasks;
    const TaskReport update = VmGuest::perform(new UpdateNotificationsData(_element, record));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    // Users and groups become -u and -g. Only the second task names a configuration other than the
    // default, so only its line carries --config; the default quota table and admins file add
    // nothing.
    QCOMPARE(QString::fromUtf8(VmGuest::readFile(cronFilePath)),
             QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                            "0 */2 * * * root warnquota -u\n"
                            "30 1 * * 1-5 root warnquota -u -g --config=/etc/warnquota-groups.conf "
                            "#weekdays\n"
                            "* * * * * root warnquota -u\n"));
    QCOMPARE(QString::fromUtf8(VmGuest::readFile(otherConfig)), otherConfigText);
    // cron ignores a table that is writable by group or others, or not owned by root.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(cronFilePath).constData(), &status), 0);
    // The mask removes the file type but keeps setuid, setgid and sticky, so a stray special bit
    // fails the comparison too.
    QCOMPARE(status.st_mode & 07777, mode_t(0644));
    QCOMPARE(status.st_uid, uid_t(0));

    TaskReport report;
    const NotificationsData *readBack = read(&report);
    QVERIFY(readBack);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY2(report.message.isEmpty(), qPrintable(report.message));
    // A read fills the command as the line holds it; the comment keeps the blank before "#".
    expected[0].command = QStringLiteral("warnquota -u");
    // The blank at the end matters: the line reads "...groups.conf #weekdays", and everything
    // before the "#" counts as command.
    expected[1].command = QStringLiteral("warnquota -u -g --config=/etc/warnquota-groups.conf ");
    expected[2].command = QStringLiteral("warnquota -u");
    QVERIFY2(
        readBack->tasks == expected,
        qPrintable(describeTasks(readBack->tasks) + "\n--- expected\n" + describeTasks(expected)));
    QCOMPARE(readBack->files.value(otherConfig), otherConfigText);
}

void TestNotificationsSystem::pageSchedulesARun()
{
    // The page bound as the console binds it: read, add a task, give it a free schedule, apply.
    QFile::remove(cronFilePath);
    // This module starts the real tasks; the plain Module used by the other slots has no such
    // routing.
    NotificationsModule module;
    auto *element = new NotificationsElement(module, Module::isAdministratorHierarchy);
    module.elementNodes().append(element);
    NotificationsWidget page(module, Module::isAdministratorHierarchy);
    module.insertElementWidget(&page);
    // Blocked by hand first, so the check after the read shows that the read itself released the
    // page.
    page.blockEditWidget(true);
    page.element = element;
    page.role = ViewEditElementWidgetRole;
    element->performOperation(ReadOperation, nullptr, 0);
    // The task runs through the observer, so the page is ready only once the observer is idle.
    TaskObserver::instance()->waitForIdle();
    QVERIFY(!page.editBlocked);

    // The order counts: the task must exist before its schedule can be edited, and the expert
    // choice comes before the free text is entered.
    page.findChild<QPushButton *>(QStringLiteral("_addedTaskPushButton"))->click();
    page.findChild<QRadioButton *>(QStringLiteral("_expertRadioButton"))->click();
    page.findChild<QLineEdit *>(QStringLiteral("_expertLineEdit"))
        ->setText(QStringLiteral("* * * * *"));
    QVERIFY(page.isContentValid());
    // Drops the report of the read above, so the first report checked below belongs to the apply.
    TaskObserver::instance()->clearReports();
    page.applyContentChanges();
    TaskObserver::instance()->waitForIdle();
    const QList<TaskReport> reports = TaskObserver::instance()->reports();
    QVERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().status == TaskDescription::Done,
             qPrintable(VmGuest::describe(reports.first())));
    // The file was removed at the start, so this single line comes from the page alone and not
    // from the previous slot. It stays in place for the cron test.
    QCOMPARE(QString::fromUtf8(VmGuest::readFile(cronFilePath)),
             QStringLiteral("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                            "* * * * * root warnquota -u\n"));
    QVERIFY(!page.isChanged());
    // Deleted while the page and the module still exist; both are locals that go at the end of the
    // slot, the page first.
    delete element;
}

// Unpacks cron, starts a syslog daemon, moves the clock and starts cron, in that order. A false
// result makes the caller skip, and daemons already started are left to cleanupTestCase.
bool TestNotificationsSystem::startCron(QString *why)
{
    // Debian's cron, unpacked into the guest: the package is downloaded, never installed on the
    // host.
    const QStringList debs = QDir(qEnvironmentVariable("OVK_VM_DEBS"))
                                 .entryList({QStringLiteral("cron*.deb")}, QDir::Files);
    // Cron comes in more than one package here, so a single match counts as an incomplete
    // download.
    if (debs.size() < 2) {
        *why = QStringLiteral("the cron packages were not downloaded");
        return false;
    }
    QDir().mkpath(cronRoot);
    for (const QString &deb : debs) {
        const VmGuest::ProcessResult unpacked = VmGuest::run(
            QStringLiteral("dpkg-deb"),
            {QStringLiteral("-x"), qEnvironmentVariable("OVK_VM_DEBS") + QLatin1Char('/') + deb,
             cronRoot});
        if (unpacked.exitCode != 0) {
            *why = unpacked.text();
            return false;
        }
    }
    // What the packages' maintainer scripts would set up.
    VmGuest::run(QStringLiteral("groupadd"),
                 {QStringLiteral("--system"), QStringLiteral("crontab")});
    QDir().mkpath(QStringLiteral("/var/spool/cron/crontabs"));
    // With -n the daemon stays in the foreground, so _syslog controls the real process and not a
    // parent that has already exited.
    _syslog.start(QStringLiteral("busybox"),
                  {QStringLiteral("syslogd"), QStringLiteral("-n"), QStringLiteral("-O"), cronLog});
    if (!_syslog.waitForStarted(10000)) {
        *why = QStringLiteral("no syslog daemon: ") + _syslog.errorString();
        return false;
    }
    // A started process may not be listening yet, and messages cron sent before then would be
    // missing from the log.
    QThread::msleep(500);
    // Jump to just before a minute starts, so the every-minute task runs soon.
    const QDateTime now = QDateTime::currentDateTime();
    // Keeps hour and minute and sets the seconds to 50: 10:15:20 becomes 10:15:50, and 10:15:55
    // goes back five seconds. Either way about ten seconds remain to the next minute. The clock is
    // set before cron starts, so cron never sees the jump.
    const QString soon = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(":50");
    VmGuest::run(QStringLiteral("date"), {QStringLiteral("-s"), soon});
    // Runs from the unpacked tree and in the foreground. The log level must include job ends and
    // failures, because the caller looks for "END (" and for an exit status.
    _cron.start(cronRoot + QStringLiteral("/usr/sbin/cron"),
                {QStringLiteral("-f"), QStringLiteral("-L"), QStringLiteral("15")});
    if (!_cron.waitForStarted(10000)) {
        *why = QStringLiteral("cron did not start: ") + _cron.errorString();
        return false;
    }
    return true;
}

void TestNotificationsSystem::cronRunsTheSchedule()
{
    QString why;
    // Missing packages or a daemon that does not start say nothing about the schedule file, so the
    // test is skipped and not failed.
    if (!startCron(&why))
        QSKIP(qPrintable(why));

    // Wait for the every-minute line the page wrote to have run once. Under emulation on a busy
    // host cron may start after the minute it was set up for, so allow two more.
    QString log;
    // The timer does not follow the wall clock, so the date set in startCron cannot distort the
    // wait.
    QElapsedTimer timer;
    timer.start();
    // 150 seconds cover a first run after about 10 seconds and two later chances at about 70 and
    // 130.
    while (timer.elapsed() < 150000) {
        log = QString::fromLocal8Bit(VmGuest::readFile(cronLog));
        // Both texts are required, since an end entry alone could stem from another cron job.
        if (log.contains(QLatin1String("END (")) && log.contains(QLatin1String("warnquota")))
            break;
        QThread::msleep(500);
    }
    // Printed on success as well, so the test output keeps what cron logged.
    qInfo("%s", qPrintable(log));
    QVERIFY2(_cron.state() == QProcess::Running, "cron stopped");
    // cron's own parser took the file: no syntax, mode or owner complaint about it.
    QVERIFY2(!log.contains(QLatin1String("*system*warnquota")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("while reading /etc/cron.d/warnquota")), qPrintable(log));
    // Checked in two pieces because cron may put a process number between the bracket and the
    // command. The closing bracket after -u ties the match to a command that ends there.
    QVERIFY2(log.contains(QLatin1String("(root) CMD ("))
                 && log.contains(QLatin1String("warnquota -u)")),
             qPrintable(log));

    // cron's own search path lacks /usr/sbin, where warnquota lives: the schedule sets its own.
    QVERIFY2(!log.contains(QLatin1String("failed with exit status 127")), qPrintable(log));
}

// Also runs after a skip or a partial start, hence the state check. Cron is stopped before the
// syslog daemon, so its last messages still have a receiver.
void TestNotificationsSystem::cleanupTestCase()
{
    for (QProcess *process : {&_cron, &_syslog}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            // A process that ignores the request for five seconds is killed; the wait below then
            // collects it, and returns at once if it had already ended.
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
}

OVK_VM_TEST_MAIN(TestNotificationsSystem)

#include "tst_notificationssystem.moc"
