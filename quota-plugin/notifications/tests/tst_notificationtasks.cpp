// Tests of the notification read and update tasks run through the framework.
#include "notificationsdata.h"
#include "notificationstaskrouting.h"
#include "readnotificationsdata.h"
#include "updatenotificationsdata.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/element.h>
#include <ovk/taskobserver.h>
#include <ovktest/filestamp.h>
#include <ovktest/recording.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

const QString cronPath = QStringLiteral("/etc/cron.d/warnquota");
// Both the page and the element in Console are set up with this one string, so the two cannot
// drift apart when it changes.
const QString notificationsType = QStringLiteral("QuotaNotificationsElement");

// Keeps a copy of every record the page is given.
class CapturingPage : public RecordingPage
{
    Q_OBJECT
public:
    CapturingPage(Module &module)
        : RecordingPage(module, notificationsType)
    {}
    // The base class runs first so that its log entry is made as for a plain RecordingPage. The
    // cast gives null both for a null record and for one of another class, and lastRecord is then
    // emptied, so a test's check on lastRecord fails instead of seeing an older record.
    void afterSuccessfulRead(Element *element, ElementData *data) override
    {
        RecordingPage::afterSuccessfulRead(element, data);
        const auto *record = dynamic_cast<NotificationsData *>(data);
        lastRecord.reset(record ? new NotificationsData(*record) : nullptr);
    }
    // Holds only the latest delivery; each further read frees the previous copy. A reference taken
    // from it is therefore dangling once another read has been delivered, including the re-read
    // that follows an update.
    std::unique_ptr<NotificationsData> lastRecord;
};

// The quota module's routing of the notifications element, with its page.
struct Console
{
    // By default the element offers both operations. updateFollowUp passes UpdateOperation alone
    // to get an element that cannot be re-read.
    explicit Console(int operations = ReadOperation | UpdateOperation)
        : module(QStringLiteral("QuotaGeneralModule"))
    {
        element = new RecordingElement(module, QStringLiteral("notifications"), operations);
        element->setElementType(notificationsType);
        module.elementNodes().append(element);
        page = new CapturingPage(module);
        module.insertElementWidget(page);
        module.taskFactory = notificationsTask;
        // The reports and the log are shared by the whole process. Without clearing them, entries
        // from an earlier test or data row would be found by lastReport() and by the log
        // comparisons.
        TaskObserver::instance()->clearReports();
        RecordingLog::clear();
    }
    // Takes the front entry of the list, so a test has to clear the reports right before the
    // operation it wants to look at. After an update the front entry is expected to be the
    // update's, although a re-read follows it. With no report at all a default one is returned, so
    // the caller's comparison fails rather than first() being called on an empty list.
    TaskReport lastReport() const
    {
        const QList<TaskReport> reports = TaskObserver::instance()->reports();
        return reports.isEmpty() ? TaskReport() : reports.first();
    }
    RecordingModule module;
    RecordingElement *element = nullptr;
    CapturingPage *page = nullptr;
};

// Three job lines, of which two run warnquota, so a read gives two tasks: index 0 is the users job
// and index 1 the groups job. The backup job, the comment and MAILTO are there to show that lines
// which are not tasks survive a save. The path /etc/qt2 is known only through the -q option of the
// last line.
const QByteArray cronFile("# warnquota runs\n"
                          "MAILTO=root\n"
                          "0 */2 * * * root warnquota -u\n"
                          "15 3 * * * root /usr/local/bin/backup --all\n"
                          "30 6 */3 * * root warnquota -g -q /etc/qt2 # groups\n");

// QVERIFY returns only from the function it stands in. If a write fails here, the test is marked
// as failed but the calling test function still goes on.
void writeSystem(SystemRootFixture &root)
{
    QVERIFY(root.writeFile(cronPath, cronFile));
    QVERIFY(root.writeFile(QStringLiteral("/etc/warnquota.conf"),
                           "MAIL_CMD = \"/usr/sbin/sendmail -t\"\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/quotatab"), "/dev/sda1: Home\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/qt2"), "/dev/sdb1: Data\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/quotagrpadmins"), "staff: root\n"));
}

} // namespace

// Needed for the TaskStatus columns of the data tables, since addColumn and QFETCH work on
// registered metatypes. The macro specialises a Qt template and so has to stay outside the
// anonymous namespace.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

class TestNotificationTasks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void descriptions();
    // Qt Test pairs a test with its table by name: read_data() fills the rows, then read() runs
    // once per row. Renaming one slot without the other leaves QFETCH with no data.
    void read_data();
    void read();
    void roundTrip();
    void update_data();
    void update();
    void unchangedRecordWritesNothing();
    void refusedFileLeavesTheOthers_data();
    void refusedFileLeavesTheOthers();
    void fileNamedTwiceKeepsTheEdit_data();
    void fileNamedTwiceKeepsTheEdit();
    void updateFollowUp_data();
    void updateFollowUp();
};

void TestNotificationTasks::initTestCase()
{
    // Updates are taken only from an administrator, whoever runs the tests.
    Module::setAdministratorOverride(1);
}

void TestNotificationTasks::cleanupTestCase()
{
    Module::setAdministratorOverride(-1);
}

// The tasks are only constructed, never run, which is why null elements and a null record will do
// here. The same two texts are compared with the finished reports in read() and roundTrip().
void TestNotificationTasks::descriptions()
{
    ReadNotificationsData read(nullptr);
    UpdateNotificationsData update(nullptr, nullptr);
    QCOMPARE(read.description(), QStringLiteral("Read notifications settings"));
    QCOMPARE(update.description(), QStringLiteral("Update notifications settings"));
}

void TestNotificationTasks::read_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<TaskDescription::TaskStatus>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tasks");

    // Four files are named and /etc/qt2 is not among them: without a schedule file there is no -q
    // option that would name it. The messages are joined by line breaks, with the schedule file
    // first.
    QTest::newRow("a first run without any file is done, with the open messages")
        << "nothing" << TaskDescription::Done
        << "Can'n open /etc/cron.d/warnquota file\nCan'n open /etc/warnquota.conf file\n"
           "Can'n open /etc/quotatab file\nCan'n open /etc/quotagrpadmins file"
        << 0;
    QTest::newRow("all files present is done without a message")
        << "all" << TaskDescription::Done << "" << 2;
    // Only the file is missing, not the job that names it, so both tasks are still expected.
    QTest::newRow("a missing configuration file is read as empty, still done")
        << "no qt2" << TaskDescription::Done << "Can'n open /etc/qt2 file" << 2;
    // Absence is tolerated, but something that exists and is not a regular file is a failure. No
    // schedule can be read from a directory, hence zero tasks.
    QTest::newRow("a directory in place of the schedule file fails the read")
        << "cron directory" << TaskDescription::Failed << "Can'n open /etc/cron.d/warnquota file"
        << 0;
    // The count is three because read() adds a third warnquota line, the one that names the file
    // with -c.
    QTest::newRow("a relative configuration path reads as a missing file")
        << "relative" << TaskDescription::Done << "Can'n open wq.conf file" << 3;
    // Qt takes a file name that starts with a colon as a path into the compiled-in resources, so
    // this form is tested apart from a plain relative name.
    QTest::newRow("a configuration path in the resource form reads as a missing file")
        << "resource" << TaskDescription::Done << "Can'n open :wq.conf file" << 3;
    // Opening a FIFO for reading normally blocks until a writer appears. The row therefore also
    // shows that the read comes back at all; the tasks are still delivered.
    QTest::newRow("a FIFO named as a configuration path fails the read")
        << "qt2 fifo" << TaskDescription::Failed << "Can'n open /etc/qt2 file" << 2;
}

void TestNotificationTasks::read()
{
    QFETCH(QString, setup);
    QFETCH(TaskDescription::TaskStatus, status);
    QFETCH(QString, message);
    QFETCH(int, tasks);
    // The working directory belongs to the process, not to the test. It is kept here and put back
    // straight after the read, before any comparison can leave the function early and let later
    // rows run inside this fixture.
    const QString workingDirectory = QDir::currentPath();
    SystemRootFixture root;
    if (setup != QLatin1String("nothing"))
        writeSystem(root);
    if (setup == QLatin1String("no qt2")) {
        QVERIFY(root.remove(QStringLiteral("/etc/qt2")));
    } else if (setup == QLatin1String("qt2 fifo")) {
        QVERIFY(root.remove(QStringLiteral("/etc/qt2")));
        // mkfifo is a plain C call that knows nothing of the fixture, so it is given the full path
        // under the fixture root, encoded as the file system expects.
        QCOMPARE(::mkfifo(QFile::encodeName(root.path("/etc/qt2")).constData(), 0644), 0);
    } else if (setup == QLatin1String("relative") || setup == QLatin1String("resource")) {
        // A file of that name in the working directory is never read.
        const QByteArray name = setup == QLatin1String("relative") ? "wq.conf" : ":wq.conf";
        // The added line makes the name a configuration path of a third task, for example "0 1 * *
        // * root warnquota -c wq.conf".
        QVERIFY(root.writeFile(cronPath, cronFile + "0 1 * * * root warnquota -c " + name + "\n"));
        QVERIFY(root.writeFile(QStringLiteral("/etc/") + QString::fromLatin1(name), "x\n"));
        // With the fixture's /etc as working directory, opening "wq.conf" as it stands would
        // succeed. The expected open message thus proves that the name was not resolved against
        // the working directory.
        QVERIFY(QDir::setCurrent(root.path(QStringLiteral("/etc"))));
    } else if (setup == QLatin1String("cron directory")) {
        QVERIFY(root.remove(cronPath));
        QVERIFY(root.makeDirectory(cronPath));
    }
    Console console;
    // The report is looked at right after this call without running an event loop, so the test
    // relies on the task being finished when the call returns.
    console.element->performOperation(ReadOperation, nullptr, 0);
    QDir::setCurrent(workingDirectory);
    const TaskReport report = console.lastReport();
    QCOMPARE(report.description, QStringLiteral("Read notifications settings"));
    QCOMPARE(report.status, status);
    QCOMPARE(report.message, message);
    // The record reaches the page whatever the status; a failed one leaves the page blocked.
    QVERIFY(console.page->lastRecord);
    QCOMPARE(console.page->lastRecord->tasks.size(), tasks);
    QVERIFY(RecordingLog::entries().contains(
        QStringLiteral("page.afterSuccessfulRead(notifications,record,status %1)")
            .arg(int(status))));
}

void TestNotificationTasks::roundTrip()
{
    SystemRootFixture root;
    writeSystem(root);
    Console console;
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(console.page->lastRecord);
    // This refers to the page's own copy, which the re-read after the update replaces. It must not
    // be used after the update operation below; the new record is taken as "again".
    const NotificationsData &read = *console.page->lastRecord;
    QCOMPARE(read.tasks.size(), 2);
    QCOMPARE(read.tasks.at(0).command, QStringLiteral("warnquota -u"));
    QVERIFY(read.tasks.at(1).groups && !read.tasks.at(1).users);
    QCOMPARE(read.tasks.at(1).quotaTab, QStringLiteral("/etc/qt2"));
    // The comment is the text after the hash sign with its leading blank kept, so writing it back
    // gives "# groups" again.
    QCOMPARE(read.tasks.at(1).comment, QStringLiteral(" groups"));
    // The keys come out sorted, with "qt2" before "quota..." because t precedes u. The schedule
    // file is not one of them; its content is held as tasks.
    QCOMPARE(read.files.keys(), (QStringList{"/etc/qt2", "/etc/quotagrpadmins", "/etc/quotatab",
                                             "/etc/warnquota.conf"}));

    // Change the second task and one file, then save.
    auto *edited = new NotificationsData(read);
    NotificationTask &task = edited->tasks[1];
    task.minute = QStringLiteral("45");
    task.users = true;
    // With the command text emptied, the command is rebuilt from the fields. That is why the
    // expected line below has "-u -g --quota-tab=/etc/qt2" where the file had "-g -q /etc/qt2".
    task.command.clear();
    edited->files[QStringLiteral("/etc/qt2")] = QStringLiteral("/dev/sdb1: Data disk\n");
    // The record is handed over to the operation and the test does not touch it afterwards, so the
    // texts to compare with are copied first.
    const QMap<QString, QString> savedFiles = edited->files;
    TaskObserver::instance()->clearReports();
    console.element->performOperation(UpdateOperation, edited, 0);
    const TaskReport report = console.lastReport();
    QCOMPARE(report.description, QStringLiteral("Update notifications settings"));
    QCOMPARE(report.status, TaskDescription::Done);
    QCOMPARE(report.message, QString());
    // The minute goes from 30 to 45 and the command is the rebuilt one. A PATH line is added ahead
    // of the first job, while the other lines keep their text and order.
    QCOMPARE(root.readFile(cronPath),
             QByteArray("# warnquota runs\n"
                        "MAILTO=root\n"
                        "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                        "0 */2 * * * root warnquota -u\n"
                        "15 3 * * * root /usr/local/bin/backup --all\n"
                        "45 6 */3 * * root warnquota -u -g --quota-tab=/etc/qt2 # groups\n"));
    QCOMPARE(root.readFile(QStringLiteral("/etc/qt2")), QByteArray("/dev/sdb1: Data disk\n"));

    // The re-read after the update gives back what was saved.
    QVERIFY(console.page->lastRecord);
    const NotificationsData &again = *console.page->lastRecord;
    QCOMPARE(again.tasks.size(), 2);
    QCOMPARE(again.tasks.at(1).minute, QStringLiteral("45"));
    QVERIFY(again.tasks.at(1).users && again.tasks.at(1).groups);
    QCOMPARE(again.tasks.at(1).quotaTab, QStringLiteral("/etc/qt2"));
    QCOMPARE(again.files, savedFiles);
}

void TestNotificationTasks::update_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<TaskDescription::TaskStatus>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("cronAfter");
    QTest::addColumn<QByteArray>("quotaTabAfter");

    const QByteArray quotaTab("/dev/sda1: Home\n");
    const QByteArray newQuotaTab("/dev/sda1: Home directories\n");
    const QByteArray changedCron("# warnquota runs\n"
                                 "MAILTO=root\n"
                                 "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                                 "0 */4 * * * root warnquota -u\n"
                                 "15 3 * * * root /usr/local/bin/backup --all\n"
                                 "30 6 */3 * * root warnquota -g -q /etc/qt2 # groups\n");
    QTest::newRow("no record fails without a message")
        << "no record" << TaskDescription::Failed << "" << cronFile << quotaTab;
    QTest::newRow("a record of another class fails without a message")
        << "other record" << TaskDescription::Failed << "" << cronFile << quotaTab;
    // Month 13 is outside 1 to 12. The quota table is edited in this row too but expected with its
    // old text, so the schedule has to be checked before the first file is written.
    QTest::newRow("an invalid schedule fails naming the task and writes nothing")
        << "invalid schedule" << TaskDescription::Failed
        << "The schedule \"0 */2 * 13 *\" of the task \"warnquota -u\" is not valid" << cronFile
        << quotaTab;
    // The parent directory does not exist and is not to be created, which update() checks at its
    // end. One failed file must not stop the rest from being saved.
    QTest::newRow("a path that cannot be created fails, the other files are written")
        << "bad path" << TaskDescription::Failed << "Can'n create /etc/missing/quotatab file"
        << changedCron << newQuotaTab;
    QTest::newRow("a failed schedule write keeps the old file and still writes the others")
        << "failing schedule" << TaskDescription::Failed
        << "Can'n create /etc/cron.d/warnquota file" << cronFile << newQuotaTab;
    QTest::newRow("a FIFO named as a configuration path is left alone")
        << "fifo" << TaskDescription::Failed << "Can'n create /etc/wq.fifo file" << changedCron
        << newQuotaTab;
    // Both warnquota lines go and no PATH line is added, since no task is left to need it.
    QTest::newRow("an empty task list keeps the other lines")
        << "no tasks" << TaskDescription::Done << ""
        << QByteArray(
               "# warnquota runs\nMAILTO=root\n15 3 * * * root /usr/local/bin/backup --all\n")
        << quotaTab;
}

void TestNotificationTasks::update()
{
    QFETCH(QString, change);
    QFETCH(TaskDescription::TaskStatus, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, cronAfter);
    QFETCH(QByteArray, quotaTabAfter);
    SystemRootFixture root;
    writeSystem(root);
    Console console;
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(console.page->lastRecord);
    auto *edited = new NotificationsData(*console.page->lastRecord);
    // Every row starts from these two edits, one in the schedule and one in a configuration file,
    // so that it can be seen separately whether each was written. Rows that need something else
    // undo or replace them below.
    edited->tasks[0].hour = QStringLiteral("*/4");
    edited->files[QStringLiteral("/etc/quotatab")]
        = QStringLiteral("/dev/sda1: Home directories\n");
    ElementData *record = edited;
    if (change == QLatin1String("no record")) {
        // This record is never handed to an operation, so the test has to free it itself.
        delete edited;
        record = nullptr;
    } else if (change == QLatin1String("other record")) {
        delete edited;
        record = new ElementData;
    } else if (change == QLatin1String("invalid schedule")) {
        edited->tasks[0].hour = QStringLiteral("*/2");
        edited->tasks[0].month = QStringLiteral("13");
    } else if (change == QLatin1String("bad path")) {
        edited->files[QStringLiteral("/etc/missing/quotatab")] = QStringLiteral("x\n");
    } else if (change == QLatin1String("failing schedule")) {
        // Only the next write fails, and the row expects the schedule file to be the one hit while
        // the quota table is saved. It therefore depends on the schedule being the first file
        // written.
        AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    } else if (change == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(root.path("/etc/wq.fifo")).constData(), 0644), 0);
        edited->files[QStringLiteral("/etc/wq.fifo")] = QStringLiteral("x\n");
    } else if (change == QLatin1String("no tasks")) {
        edited->tasks.clear();
        // The expected text for this row is the old one, so this takes back the edit and leaves
        // the removed tasks as the only change.
        edited->files[QStringLiteral("/etc/quotatab")] = QString::fromUtf8(quotaTabAfter);
    }
    // Drops the report of the first read, which would otherwise be the one that lastReport()
    // returns.
    TaskObserver::instance()->clearReports();
    if (record) {
        console.element->performOperation(UpdateOperation, record, 0);
    } else {
        // Without a record the task is built by hand and given to the observer, so that
        // UpdateNotificationsData itself has to deal with the null.
        TaskObserver::instance()->performTask(
            new UpdateNotificationsData(console.element, nullptr));
    }
    const TaskReport report = console.lastReport();
    QCOMPARE(report.status, status);
    QCOMPARE(report.message, message);
    QCOMPARE(root.readFile(cronPath), cronAfter);
    QCOMPARE(root.readFile(QStringLiteral("/etc/quotatab")), quotaTabAfter);
    QCOMPARE(root.readFile(QStringLiteral("/etc/qt2")), QByteArray("/dev/sdb1: Data\n"));
    QVERIFY(!root.exists(QStringLiteral("/etc/missing")));
}

void TestNotificationTasks::refusedFileLeavesTheOthers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("a file holding a NUL byte")
        << "nul"
        << "The file /etc/qt2 holds binary data and is not rewritten";
    QTest::newRow("a file that does not decode cleanly")
        << "undecodable"
        << "The file /etc/qt2 does not decode cleanly and is not rewritten";
    // Here /etc/qt2 is a symbolic link to a file in /etc/cron.d. Text saved under the harmless
    // looking name would end up where cron looks for jobs.
    QTest::newRow("a link into the cron table directory")
        << "cron link"
        << "The file /etc/qt2 is read by cron and is not written";
}

void TestNotificationTasks::refusedFileLeavesTheOthers()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    SystemRootFixture root;
    writeSystem(root);
    QString refused = QStringLiteral("/etc/qt2");
    QByteArray before;
    if (kind == QLatin1String("nul")) {
        // The length is given because the one-argument constructor would stop at the NUL: 16 bytes
        // of text with its line break, the NUL, 0x7f and three letters make 21. The literal is
        // split since E is a hex digit and would be taken into the \x escape.
        before = QByteArray("/dev/sdb1: Data\n\0\x7f"
                            "ELF",
                            21);
    } else if (kind == QLatin1String("undecodable")) {
        // In UTF-8 the byte 0xE9 must be followed by two continuation bytes, and the letter e is
        // not one. The literal is split because that e would otherwise belong to the escape.
        before = QByteArray("/dev/sdb1: Donn\xe9"
                            "es\n");
    } else {
        before = QByteArray("0 * * * * root true\n");
        refused = QStringLiteral("/etc/cron.d/job");
        // A link cannot be created over an existing name, so the regular file has to go first. The
        // link dangles until its target is written below.
        QVERIFY(root.remove(QStringLiteral("/etc/qt2")));
        QVERIFY(QFile::link(root.path(QStringLiteral("/etc/cron.d/job")),
                            root.path(QStringLiteral("/etc/qt2"))));
    }
    QVERIFY(root.writeFile(refused, before));
    Console console;
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(console.page->lastRecord);
    auto *edited = new NotificationsData(*console.page->lastRecord);
    // The new text has the form of a cron job, so it would count as one if it were written through
    // the link. It is only ever data inside the fixture.
    edited->files[QStringLiteral("/etc/qt2")] = QStringLiteral("0 * * * * root rm -rf /\n");
    edited->files[QStringLiteral("/etc/quotatab")] = QStringLiteral("/dev/sda1: Homes\n");
    TaskObserver::instance()->clearReports();
    console.element->performOperation(UpdateOperation, edited, 0);
    const TaskReport report = console.lastReport();
    QCOMPARE(report.status, TaskDescription::Failed);
    QCOMPARE(report.message, message);
    // The refused file must be byte for byte as before, while the quota table edited in the same
    // record is saved.
    QCOMPARE(root.readFile(refused), before);
    QCOMPARE(root.readFile(QStringLiteral("/etc/quotatab")), QByteArray("/dev/sda1: Homes\n"));
    QCOMPARE(root.readFile(cronPath), cronFile);
}

void TestNotificationTasks::unchangedRecordWritesNothing()
{
    SystemRootFixture root;
    writeSystem(root);
    const QStringList paths{cronPath, "/etc/warnquota.conf", "/etc/quotatab", "/etc/qt2",
                            "/etc/quotagrpadmins"};
    // Stamps are taken before the read and compared after the update. Comparing the contents alone
    // would not notice a file that was rewritten with the same bytes.
    QList<FileStamp> before;
    for (const QString &path : paths)
        before.append(stampOf(root.path(path)));
    Console console;
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(console.page->lastRecord);
    // The shown task comes back rebuilt from the page's controls.
    auto *edited = new NotificationsData(*console.page->lastRecord);
    // The first task is rebuilt as "warnquota -u", which is just what its line already says. A
    // rebuilt command that gives the same line must not count as a change, nor bring in a PATH
    // line.
    edited->tasks[0].command.clear();
    TaskObserver::instance()->clearReports();
    console.element->performOperation(UpdateOperation, edited, 0);
    QCOMPARE(console.lastReport().status, TaskDescription::Done);
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY2(stampOf(root.path(paths.at(i))) == before.at(i), qPrintable(paths.at(i)));
    QCOMPARE(root.readFile(cronPath), cronFile);
    QVERIFY(!root.exists(QStringLiteral("/etc/wq.conf")));
}

void TestNotificationTasks::fileNamedTwiceKeepsTheEdit_data()
{
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<bool>("link");

    // The order of the names matters: "/etc/wq-link.conf" and "/etc/x/../warnquota.conf" both sort
    // after "/etc/warnquota.conf". Saving each entry in turn would put the old text of the second
    // name over the edit.
    QTest::newRow("a link sorted after the edited name") << "/etc/wq-link.conf" << true;
    QTest::newRow("another spelling sorted after the edited name")
        << "/etc/x/../warnquota.conf" << false;
}

void TestNotificationTasks::fileNamedTwiceKeepsTheEdit()
{
    QFETCH(QString, otherName);
    QFETCH(bool, link);
    SystemRootFixture root;
    writeSystem(root);
    // The link target is relative, so it resolves to the file beside it in the fixture; an
    // absolute /etc path would lead to the real system. For the other spelling the directory x has
    // to exist, or "x/.." cannot be resolved.
    if (link)
        QVERIFY(QFile::link(QStringLiteral("warnquota.conf"), root.path(otherName)));
    else
        QVERIFY(root.makeDirectory(QStringLiteral("/etc/x")));
    // The added task names the same file a second way, which gives the record two entries for one
    // file.
    QVERIFY(root.writeFile(
        cronPath, cronFile + "0 1 * * * root warnquota -u --config=" + otherName.toUtf8() + "\n"));
    Console console;
    console.element->performOperation(ReadOperation, nullptr, 0);
    QVERIFY(console.page->lastRecord);
    auto *edited = new NotificationsData(*console.page->lastRecord);
    QVERIFY(edited->files.contains(otherName));
    QCOMPARE(edited->files.value(otherName), edited->files.value("/etc/warnquota.conf"));
    // The file is edited under its usual name; its other name still holds the text as read.
    edited->files[QStringLiteral("/etc/warnquota.conf")]
        = QStringLiteral("MAIL_CMD = \"/bin/true\"\n");
    TaskObserver::instance()->clearReports();
    console.element->performOperation(UpdateOperation, edited, 0);
    QCOMPARE(console.lastReport().status, TaskDescription::Done);
    QCOMPARE(root.readFile(QStringLiteral("/etc/warnquota.conf")),
             QByteArray("MAIL_CMD = \"/bin/true\"\n"));
    // Saving must leave a link as a link and not replace it by a regular file. In the row without
    // a link both sides are false.
    QVERIFY(QFileInfo(root.path(otherName)).isSymLink() == link);
}

void TestNotificationTasks::updateFollowUp_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("operations");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("changedAfter");

    // The numbers in the log are the operation values: 64 is UpdateOperation and 32 is
    // ReadOperation.
    const QStringList updateCall{"QuotaGeneralModule.op64(notifications)"};
    const QStringList reread{"notifications.performOperation(32)",
                             "QuotaGeneralModule.op32(notifications)"};
    // The re-read task runs once the update task is finished.
    const QStringList readDelivered{"page.afterSuccessfulRead(notifications,record,status 2)"};
    // The re-read is requested before the page is told of the successful update, but its record is
    // delivered after that.
    QTest::newRow("a successful update re-reads and marks the page unchanged")
        << false << int(ReadOperation | UpdateOperation)
        << (QStringList{"notifications.performOperation(64)"} + updateCall + reread
            + QStringList{"page.afterSuccessfulUpdate"} + readDelivered)
        << false;
    // The page is not told of a success, and the record delivered by the re-read does not clear
    // its changed mark either.
    QTest::newRow("a failed update re-reads and leaves the page changed")
        << true << int(ReadOperation | UpdateOperation)
        << (QStringList{"notifications.performOperation(64)"} + updateCall + reread + readDelivered)
        << true;
    QTest::newRow("an element without a read is not re-read")
        << false << int(UpdateOperation)
        << (QStringList{"notifications.performOperation(64)"} + updateCall
            + QStringList{"page.afterSuccessfulUpdate"})
        << false;
}

void TestNotificationTasks::updateFollowUp()
{
    QFETCH(bool, fails);
    QFETCH(int, operations);
    QFETCH(QStringList, log);
    QFETCH(bool, changedAfter);
    SystemRootFixture root;
    writeSystem(root);
    Console console(operations);
    // The record is built from nothing instead of from a read, so it holds one task and no
    // configuration files. No read is logged before the update this way.
    auto *edited = new NotificationsData;
    NotificationTask task;
    // Minutes run from 0 to 59, so 99 makes the update fail on the schedule check.
    task.minute = fails ? QStringLiteral("99") : QStringLiteral("0");
    task.hour = QStringLiteral("*/3");
    task.dayOfMonth = task.month = task.dayOfWeek = QStringLiteral("*");
    task.user = QStringLiteral("root");
    task.users = true;
    edited->tasks.append(task);
    // The page has to count as changed beforehand, or the final check could not tell a cleared
    // mark from one that was never set.
    console.page->changeContent();
    QVERIFY(console.page->isChanged());
    // Drops what the setup has logged, since the whole log is compared below, with its order and
    // without extra entries.
    RecordingLog::clear();
    console.element->performOperation(UpdateOperation, edited, 0);
    QCOMPARE(RecordingLog::entries(), log);
    QCOMPARE(console.page->isChanged(), changedAfter);
    QCOMPARE(root.readFile(cronPath).contains("0 */3 * * * root warnquota -u\n"), !fails);
}

// Two classes with Q_OBJECT are defined in this source file, so the moc output is included below,
// after both definitions.
OVK_TEST_MAIN(TestNotificationTasks)
#include "tst_notificationtasks.moc"
