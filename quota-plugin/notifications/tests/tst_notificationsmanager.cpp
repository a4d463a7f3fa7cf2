// Tests of the warnquota tasks, their schedule lines and the configuration files.
#include "crontabreader.h"
#include "notificationsdata.h"
#include "notificationsmanager.h"

#include <ovk/atomicfilewriter.h>
#include <ovktest/filestamp.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QSignalSpy>
#include <QTextCodec>

#include <memory>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Path as the plugin names it. The fixture redirects it: set-up and readFile() take this form,
// while direct system calls such as stat or mkfifo need root.path(cronPath), the place where the
// file really lies during a test.
const QString cronPath = QStringLiteral("/etc/cron.d/warnquota");

// Takes a real path, so callers pass root.path(...). The mask 07777 keeps the permission bits with
// setuid, setgid and sticky and drops the file type, so the result compares directly with 0600 or
// 0644. A failed stat gives -1, which no mode can equal, so a file that is not there fails the
// comparison.
int modeOf(const QString &realPath)
{
    struct stat info;
    return ::stat(QFile::encodeName(realPath).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                       : -1;
}

// Reads the first argument of each recorded emission, in the order of emission. Tests compare the
// whole list, so an extra, repeated or reordered message fails them too.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages.append(arguments.at(0).toString());
    return messages;
}

// The tasks as the schedule file holds them now.
QList<NotificationTask> currentTasks()
{
    // A throwaway manager does the reading, so its messages do not reach the spy a test sets up
    // later. It also means that the manager under test writes without having read first:
    // writeTasks() has to find out what changed from the file itself. The result is owned here and
    // the list is copied out before it is freed.
    NotificationsManager manager;
    std::unique_ptr<NotificationsData> data(manager.read());
    return data->tasks;
}

// A task as the editor gives it back after showing it: command rebuilt, schedule in normal form.
NotificationTask shownAgain(NotificationTask task)
{
    const CronSchedule schedule = parseSchedule(scheduleToString(task));
    // Assigning through the base class replaces the schedule part alone; the comment, the user and
    // group flags and the three paths stay as they were.
    static_cast<CronSchedule &>(task) = schedule;
    task.user = QStringLiteral("root");
    // An empty command makes the manager build one from the flags and paths. "/usr/sbin/warnquota
    // -g" therefore comes back as "warnquota -g", different in text but equal in meaning.
    task.command.clear();
    return task;
}

// Comment, variables, a foreign command and two tasks, with tabs and an indent.
const QByteArray mixedFile("# warnquota runs\n"
                           "MAILTO=root\n"
                           "\n"
                           "  0\t*/2 * * * root warnquota -u -c /etc/wq.conf # users\n"
                           "15 3 * * * root /usr/local/bin/backup --all\n"
                           "30 6 */3 * * root /usr/sbin/warnquota -g\n"
                           "# end\n");

} // namespace

// Qt Test runs a slot once for each row of the _data slot of the same name. The tests that touch
// files make their own SystemRootFixture in every run, so rows do not see each other's files. The
// fixture is declared before the manager and the spy, so it is destroyed after them. Failures are
// checked twice over: by the returned flag and by the texts of the error signal.
class TestNotificationsManager : public QObject
{
    Q_OBJECT
private slots:
    void taskFromLine_data();
    void taskFromLine();
    void notificationLines_data();
    void notificationLines();
    void readFirstRun();
    void readTasksAndFiles();
    void readUnreadableFiles_data();
    void readUnreadableFiles();
    void writeTasks_data();
    void writeTasks();
    void searchPathBeforeTheFirstTask_data();
    void searchPathBeforeTheFirstTask();
    void unchangedTasksAreNotWritten_data();
    void unchangedTasksAreNotWritten();
    void refusedTasks_data();
    void refusedTasks();
    void writeFile_data();
    void writeFile();
    void unchangedFileIsNotWritten();
    void writeFileFailures_data();
    void writeFileFailures();
    void refusedFiles_data();
    void refusedFiles();
    void binaryDataIsReadUpToTheNul();
    void fileKeepsItsEncoding();
};

// Columns give the command as found on the line, the five values expected from it and the command
// expected when it is built again. The last one is the normal form: flags first as -u -g, then
// --admins-file, --quota-tab and --config, each left out when it equals its default path.
void TestNotificationsManager::taskFromLine_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QString>("quotaTab");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("adminsFile");
    QTest::addColumn<QString>("written");

    const QString tab = QStringLiteral("/etc/quotatab");
    const QString conf = QStringLiteral("/etc/warnquota.conf");
    const QString admins = QStringLiteral("/etc/quotagrpadmins");
    // With neither flag on the line, users is still true, so the rebuilt command says -u
    // explicitly.
    QTest::newRow("a bare command checks users with the default files")
        << "warnquota" << true << false << tab << conf << admins << "warnquota -u";
    QTest::newRow("-g checks groups only")
        << "warnquota -g" << false << true << tab << conf << admins << "warnquota -g";
    QTest::newRow("-ug checks both")
        << "warnquota -ug" << true << true << tab << conf << admins << "warnquota -u -g";
    QTest::newRow("-u -g checks both")
        << "warnquota -u -g" << true << true << tab << conf << admins << "warnquota -u -g";
    // Flags are recognised by the letters in the word: "--group" contains both u and g, so both
    // checks are on. Options that carry a path must stay out of this, as the rows below show:
    // "--config=" has a g and "--quota-tab=" a u, yet neither switches a check on.
    QTest::newRow("--group holds a u and a g")
        << "warnquota --group" << true << true << tab << conf << admins << "warnquota -u -g";
    QTest::newRow("-c names the configuration file")
        << "warnquota -u -c /etc/wq.conf" << true << false << tab << "/etc/wq.conf" << admins
        << "warnquota -u --config=/etc/wq.conf";
    QTest::newRow("--config= names the configuration file")
        << "warnquota -u --config=/etc/wq.conf" << true << false << tab << "/etc/wq.conf" << admins
        << "warnquota -u --config=/etc/wq.conf";
    // The test puts " #note" after the command. That comment must be split off first, or -q would
    // take "#note" as its path here.
    QTest::newRow("-q with nothing after it keeps the default")
        << "warnquota -u -q" << true << false << tab << conf << admins << "warnquota -u";
    QTest::newRow("an empty --quota-tab= keeps the default")
        << "warnquota -u --quota-tab=" << true << false << tab << conf << admins << "warnquota -u";
    // A repeated option is not an error and the later one does not win: /a is kept and /b is gone
    // from the rebuilt command.
    QTest::newRow("the path after the first -q counts")
        << "warnquota -u -q /a -q /b" << true << false << "/a" << conf << admins
        << "warnquota -u --quota-tab=/a";
    QTest::newRow("-a names the group administrators file")
        << "warnquota -u -a /srv/admins" << true << false << tab << conf << "/srv/admins"
        << "warnquota -u --admins-file=/srv/admins";
    QTest::newRow("all three long options, written in their fixed order")
        << "/usr/sbin/warnquota --config=/etc/wq2.conf --quota-tab=/etc/qt2 -g "
           "--admins-file=/srv/admins"
        << false << true << "/etc/qt2"
        << "/etc/wq2.conf"
        << "/srv/admins"
        << "warnquota -g --admins-file=/srv/admins --quota-tab=/etc/qt2 --config=/etc/wq2.conf";
    // Naming a default path explicitly gives the same task as leaving it out, so the two forms
    // count as equal when tasks are compared by their values.
    QTest::newRow("default paths named on the line are not written")
        << "warnquota -u -c /etc/warnquota.conf -q /etc/quotatab" << true << false << tab << conf
        << admins << "warnquota -u";
    QTest::newRow("tabs separate the options")
        << "warnquota\t-g\t-c\t/etc/wq.conf" << false << true << tab << "/etc/wq.conf" << admins
        << "warnquota -g --config=/etc/wq.conf";
}

void TestNotificationsManager::taskFromLine()
{
    QFETCH(QString, command);
    QFETCH(bool, users);
    QFETCH(bool, groups);
    QFETCH(QString, quotaTab);
    QFETCH(QString, config);
    QFETCH(QString, adminsFile);
    QFETCH(QString, written);

    // The indent, the stepped hour and the comment surround the command on purpose: the formatted
    // line at the end must still have all of them around the new command.
    const CrontabLine line
        = CrontabReader::parseLine(QStringLiteral("  5 */2 * * * root %1 #note").arg(command));
    const NotificationTask task = NotificationsManager::taskFromLine(line);
    // The task carries the complete parsed line as its base part. This is what lets an untouched
    // task go back to the file exactly as it was written.
    QVERIFY(static_cast<const CrontabLine &>(task) == line);
    QCOMPARE(task.users, users);
    QCOMPARE(task.groups, groups);
    QCOMPARE(task.quotaTab, quotaTab);
    QCOMPARE(task.config, config);
    QCOMPARE(task.adminsFile, adminsFile);

    // Only the command is put in normal form here. The rest of the line comes back unchanged, even
    // the two leading blanks, because the schedule was not altered.
    const CrontabLine back = NotificationsManager::lineFromTask(task);
    QCOMPARE(back.command, written);
    QCOMPARE(CrontabReader::formatLine(back),
             QStringLiteral("  5 */2 * * * root %1 #note").arg(written));
    // The written command gives the same task again.
    const NotificationTask again = NotificationsManager::taskFromLine(back);
    // Checks that the normal form is stable. If the builder wrote an option that the parser reads
    // differently, a task would change its meaning at each save.
    QCOMPARE(again.users, users);
    QCOMPARE(again.groups, groups);
    QCOMPARE(again.quotaTab, quotaTab);
    QCOMPARE(again.config, config);
    QCOMPARE(again.adminsFile, adminsFile);
}

// The decision rests on the program, the first word of the command, taken without its directory.
// The name must match in full: "warnquotas" is foreign, and so is "echo warnquota", where the name
// is a mere argument. A line wrongly taken as a task could be rewritten or deleted with the task
// list.
void TestNotificationsManager::notificationLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("task");

    QTest::newRow("warnquota by name") << "warnquota -u" << true;
    QTest::newRow("warnquota by path") << "/usr/sbin/warnquota -g" << true;
    QTest::newRow("another program") << "/usr/local/bin/backup --all" << false;
    QTest::newRow("warnquota as an argument of another program") << "echo warnquota" << false;
    QTest::newRow("a program whose name only starts like it") << "warnquotas -u" << false;
}

void TestNotificationsManager::notificationLines()
{
    QFETCH(QString, command);
    QFETCH(bool, task);
    CrontabLine line = CrontabReader::parseLine(QStringLiteral("0 1 * * * root ") + command);
    QCOMPARE(NotificationsManager::isNotificationLine(line), task);
}

void TestNotificationsManager::readFirstRun()
{
    // An empty root stands for a system where nothing has been set up. Files that do not exist are
    // reported but do not make the read fail, so ok must turn true; it starts as false to show
    // that read() really sets it.
    SystemRootFixture root;
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    bool ok = false;
    std::unique_ptr<NotificationsData> data(manager.read(&ok));
    QVERIFY(ok);
    QVERIFY(data->tasks.isEmpty());
    // The three default files have an entry even with no task and no file on disk, each with an
    // empty text, so that an editor has something to show. The keys come in sorted order.
    QCOMPARE(data->files.keys(),
             (QStringList{"/etc/quotagrpadmins", "/etc/quotatab", "/etc/warnquota.conf"}));
    for (const QString &text : qAsConst(data->files))
        QVERIFY(text.isEmpty());
    QVERIFY(data->map().isEmpty());
    // The order of reading shows in the messages: the schedule file first, then the configuration,
    // the quota tab and the administrators file.
    QCOMPARE(
        messagesOf(errors),
        (QStringList{"Can'n open /etc/cron.d/warnquota file", "Can'n open /etc/warnquota.conf file",
                     "Can'n open /etc/quotatab file", "Can'n open /etc/quotagrpadmins file"}));
}

void TestNotificationsManager::readTasksAndFiles()
{
    SystemRootFixture root;
    // Both tasks name /etc/wq.conf, which is not created, and the backup line has a -c option of
    // its own. The set-up thus covers a path shared by two tasks and a path on a line that is no
    // task.
    QVERIFY(root.writeFile(cronPath,
                           "MAILTO=root\n"
                           "0 */2 * * * root warnquota -u -c /etc/wq.conf\n"
                           "5 4 * * * root /usr/local/bin/backup -c /etc/backup.conf\n"
                           "30 6 */3 * * root warnquota -g --config=/etc/wq.conf -q /etc/qt2\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/qt2"), "/dev/sda1: Data disk\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/warnquota.conf"),
                           "MAIL_CMD = \"/usr/sbin/sendmail -t\"\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/quotagrpadmins"), "users: root\n"));
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    bool ok = false;
    std::unique_ptr<NotificationsData> data(manager.read(&ok));
    QVERIFY(ok);
    QCOMPARE(data->tasks.size(), 2);
    // Reading keeps the command as it stands, with the short -c. The normal form appears only when
    // a command is rebuilt.
    QCOMPARE(data->tasks.at(0).command, QStringLiteral("warnquota -u -c /etc/wq.conf"));
    QCOMPARE(data->tasks.at(1).quotaTab, QStringLiteral("/etc/qt2"));
    // Three default paths plus the two that the tasks add, /etc/qt2 and /etc/wq.conf, make five
    // keys. /etc/backup.conf must not be among them.
    QCOMPARE(data->files.keys(), (QStringList{"/etc/qt2", "/etc/quotagrpadmins", "/etc/quotatab",
                                              "/etc/warnquota.conf", "/etc/wq.conf"}));
    QCOMPARE(data->files.value("/etc/qt2"), QStringLiteral("/dev/sda1: Data disk\n"));
    QCOMPARE(data->files.value("/etc/warnquota.conf"),
             QStringLiteral("MAIL_CMD = \"/usr/sbin/sendmail -t\"\n"));
    QCOMPARE(data->files.value("/etc/quotagrpadmins"), QStringLiteral("users: root\n"));
    // The shared missing file is read once; the foreign line's file is not read at all.
    QCOMPARE(messagesOf(errors),
             (QStringList{"Can'n open /etc/quotatab file", "Can'n open /etc/wq.conf file"}));
}

// These paths exist but are not regular files. Unlike a file that is simply absent, such a path
// makes read() report failure through ok, so that a caller can tell "nothing there yet" from
// "something there that can't be read".
void TestNotificationsManager::readUnreadableFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");

    QTest::newRow("a directory in place of the schedule file") << cronPath << "directory";
    QTest::newRow("a FIFO named as a configuration path") << "/etc/wq.fifo"
                                                          << "fifo";
    QTest::newRow("a directory named as a default file") << "/etc/quotatab"
                                                         << "directory";
    QTest::newRow("a link to a device named as a configuration path") << "/etc/wq.fifo"
                                                                      << "device";
}

void TestNotificationsManager::readUnreadableFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    SystemRootFixture root;
    // The default files are filled in so that the path under test is the one that turns ok to
    // false. Where the schedule file is itself replaced by a directory, /etc/quotatab stays
    // absent, which alone would leave ok true, as readFirstRun() shows.
    QVERIFY(root.writeFile(QStringLiteral("/etc/warnquota.conf"), "x\n"));
    QVERIFY(root.writeFile(QStringLiteral("/etc/quotagrpadmins"), "x\n"));
    if (path != cronPath) {
        QVERIFY(root.writeFile(QStringLiteral("/etc/quotatab"), "x\n"));
        // The FIFO and the device are not default files, so a task has to name them or read()
        // would have no reason to look at them.
        QVERIFY(root.writeFile(cronPath, "0 1 * * * root warnquota -u -c /etc/wq.fifo\n"));
    }
    if (kind == QLatin1String("directory")) {
        // For /etc/quotatab the regular file written above is in the way and has to go before a
        // directory can take its name.
        root.remove(path);
        QVERIFY(root.makeDirectory(path));
    } else if (kind == QLatin1String("device")) {
        // Never opened: opening a device can block or act.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), root.path(path)));
    } else {
        QVERIFY(root.makeDirectory(QStringLiteral("/etc")));
        // Opening a FIFO for reading blocks until some process opens it for writing. Nobody does
        // here, so a read() that opened the path without looking at its type first would hang the
        // test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(root.path(path)).constData(), 0644), 0);
    }
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    // Starts as true, so the check below passes only if read() itself sets it to false.
    bool ok = true;
    std::unique_ptr<NotificationsData> data(manager.read(&ok));
    QVERIFY(!ok);
    // Uses contains() because other paths may add messages: in the row with /etc/quotatab, for
    // example, the task's /etc/wq.fifo does not exist and is reported as well.
    QVERIFY(messagesOf(errors).contains(QStringLiteral("Can'n open %1 file").arg(path)));
}

// All rows start from mixedFile and give the complete bytes expected afterwards. A line is
// rewritten only if its task changed; the others keep their tabs, indent and full program path.
// The PATH line appears when a built command goes into the file, since that command is the bare
// name "warnquota" and cron has to find it.
void TestNotificationsManager::writeTasks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("changing one of two tasks rewrites only its line")
        << "change second"
        << QByteArray("# warnquota runs\n"
                      "MAILTO=root\n"
                      "\n"
                      "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                      "  0\t*/2 * * * root warnquota -u -c /etc/wq.conf # users\n"
                      "15 3 * * * root /usr/local/bin/backup --all\n"
                      "30 6 */3 * * root warnquota -u -g\n"
                      "# end\n");
    // The new schedule is written in normal form, so the indent and the tab of the old line are
    // gone, while "# users" stays. The command is built again along with it: -c /etc/wq.conf turns
    // into --config=/etc/wq.conf.
    QTest::newRow("a changed schedule keeps the comment and rebuilds the command")
        << "change first"
        << QByteArray("# warnquota runs\n"
                      "MAILTO=root\n"
                      "\n"
                      "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                      "0 */4 * * * root warnquota -u --config=/etc/wq.conf # users\n"
                      "15 3 * * * root /usr/local/bin/backup --all\n"
                      "30 6 */3 * * root /usr/sbin/warnquota -g\n"
                      "# end\n");
    // No command is built here, so no PATH line is added and the remaining task keeps its
    // /usr/sbin/ prefix.
    QTest::newRow("a deleted task takes only its line away")
        << "delete first"
        << QByteArray("# warnquota runs\n"
                      "MAILTO=root\n"
                      "\n"
                      "15 3 * * * root /usr/local/bin/backup --all\n"
                      "30 6 */3 * * root /usr/sbin/warnquota -g\n"
                      "# end\n");
    // The new line goes after the last task and before "# end". Its configuration and
    // administrators file are the defaults, so only --quota-tab is written.
    QTest::newRow("an added task follows the last task line")
        << "add"
        << QByteArray("# warnquota runs\n"
                      "MAILTO=root\n"
                      "\n"
                      "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
                      "  0\t*/2 * * * root warnquota -u -c /etc/wq.conf # users\n"
                      "15 3 * * * root /usr/local/bin/backup --all\n"
                      "30 6 */3 * * root /usr/sbin/warnquota -g\n"
                      "0 */1 * * * root warnquota -u --quota-tab=/etc/qt2\n"
                      "# end\n");
    QTest::newRow("an empty task list leaves the foreign line and the comments")
        << "delete all"
        << QByteArray("# warnquota runs\n"
                      "MAILTO=root\n"
                      "\n"
                      "15 3 * * * root /usr/local/bin/backup --all\n"
                      "# end\n");
}

void TestNotificationsManager::writeTasks()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, after);
    SystemRootFixture root;
    // Mode 0600 differs from the 0644 a new file gets, so the last check shows that the mode of
    // the old file is carried over when the file is replaced.
    QVERIFY(root.writeFile(cronPath, mixedFile, 0600));
    QList<NotificationTask> tasks = currentTasks();
    QCOMPARE(tasks.size(), 2);
    if (change == QLatin1String("change second")) {
        // Rebuilding the task and then setting users gives "warnquota -u -g" in place of
        // "/usr/sbin/warnquota -g".
        tasks[1] = shownAgain(tasks[1]);
        tasks[1].users = true;
    } else if (change == QLatin1String("change first")) {
        tasks[0] = shownAgain(tasks[0]);
        tasks[0].hour = QStringLiteral("*/4");
    } else if (change == QLatin1String("delete first")) {
        tasks.removeFirst();
    } else if (change == QLatin1String("add")) {
        // No command and no original line exist for a new task: the manager has to make the whole
        // line from these fields. The user must be set as well, for a task without one is refused.
        NotificationTask added;
        added.minute = QStringLiteral("0");
        added.hour = QStringLiteral("*/1");
        added.dayOfMonth = added.month = added.dayOfWeek = QStringLiteral("*");
        added.user = QStringLiteral("root");
        added.users = true;
        added.config = QStringLiteral("/etc/warnquota.conf");
        added.adminsFile = QStringLiteral("/etc/quotagrpadmins");
        added.quotaTab = QStringLiteral("/etc/qt2");
        // The shown task goes back as the editor rebuilds it.
        tasks[0] = shownAgain(tasks[0]);
        tasks.append(added);
    } else {
        tasks.clear();
    }
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(manager.writeTasks(tasks));
    QCOMPARE(messagesOf(errors), QStringList());
    QCOMPARE(root.readFile(cronPath), after);
    QCOMPARE(modeOf(root.path(cronPath)), 0600);
}

// In a cron table a variable holds for the lines after it, not for those before. Where the PATH
// line lands therefore decides which foreign jobs it affects: it goes directly before the first
// task, so jobs above keep the search path they had, and jobs below share the one of the tasks.
void TestNotificationsManager::searchPathBeforeTheFirstTask_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("a foreign job before the tasks keeps cron's own search path")
        << QByteArray("MAILTO=root\n15 3 * * * root backup --all\n0 1 * * * root warnquota -u\n")
        << QByteArray("MAILTO=root\n15 3 * * * root backup --all\n"
                      "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 2 * * * root warnquota -u\n");
    QTest::newRow("a foreign job after the tasks runs with the tasks' search path")
        << QByteArray("0 1 * * * root warnquota -u\n15 3 * * * root backup --all\n")
        << QByteArray("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n0 2 * * * root warnquota -u\n"
                      "15 3 * * * root backup --all\n");
}

void TestNotificationsManager::searchPathBeforeTheFirstTask()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    SystemRootFixture root;
    QVERIFY(root.writeFile(cronPath, before));
    QList<NotificationTask> tasks = currentTasks();
    QCOMPARE(tasks.size(), 1);
    // Clearing the command and moving the hour from 1 to 2 forces the line to be written again,
    // which is what brings in the PATH line.
    tasks[0] = shownAgain(tasks[0]);
    tasks[0].hour = QStringLiteral("2");
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(manager.writeTasks(tasks));
    QCOMPARE(messagesOf(errors), QStringList());
    QCOMPARE(root.readFile(cronPath), after);
}

// Each row hands back tasks that differ in order or in text but run the same commands at the same
// times. The file must then be left alone, which also means that no PATH line is added.
void TestNotificationsManager::unchangedTasksAreNotWritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("textOrder");

    QTest::newRow("the tasks as read, with the shown one rebuilt") << mixedFile << false;
    QByteArray twelve("MAILTO=root\n");
    for (int i = 1; i <= 12; ++i)
        twelve
            += QByteArray::number(i) + " */" + QByteArray::number(i) + " * * * root warnquota -g\n";
    QTest::newRow("twelve tasks handed back in the text order of their names") << twelve << true;
    // The same day name is refused in refusedTasks() when it is put into a task by a change. A
    // line that already had it, and was not touched, must pass the check, or one such line would
    // block saving all the others.
    QTest::newRow("a day name the schedule check would refuse stays as it is")
        << QByteArray("0 1 * * MON root warnquota -u\n") << false;
    QTest::newRow("leading zeros the page drops still run the same")
        << QByteArray("00 */02 * * * root warnquota -u\n") << false;
}

void TestNotificationsManager::unchangedTasksAreNotWritten()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, textOrder);
    SystemRootFixture root;
    QVERIFY(root.writeFile(cronPath, content));
    // Taken before any manager runs. Comparing bytes alone would not notice a file that was
    // written again with the same content; the stamp is there for that case.
    const FileStamp before = stampOf(root.path(cronPath));
    QList<NotificationTask> tasks = currentTasks();
    if (textOrder) {
        QMap<QString, NotificationTask> named;
        for (int i = 0; i < tasks.size(); ++i)
            named.insert(QString::number(i + 1), tasks.at(i));
        tasks = named.values();
        tasks[0] = shownAgain(tasks[0]);
    } else if (tasks.first().minute == QLatin1String("00")) {
        tasks[0] = shownAgain(tasks[0]);
        tasks[0].minute = QStringLiteral("0");
        tasks[0].hour = QStringLiteral("*/2");
    } else if (!tasks.first().dayOfWeek.startsWith(QLatin1Char('M'))) {
        // The row with MON does not come here and goes back exactly as read; the rows that do come
        // here have an empty command to be rebuilt.
        tasks[0] = shownAgain(tasks[0]);
    }
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(manager.checkTasks(tasks));
    QVERIFY(manager.writeTasks(tasks));
    QCOMPARE(messagesOf(errors), QStringList());
    QCOMPARE(root.readFile(cronPath), content);
    QVERIFY(stampOf(root.path(cronPath)) == before);
}

// Each row spoils one field of the group task. Two kinds of refusal have their own wording: a
// schedule that is not valid is quoted as a schedule, and a task that cannot form a proper line is
// quoted by its command. A path to a file that cron reads has a third message, which also names
// the file.
void TestNotificationsManager::refusedTasks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("an empty schedule")
        << "schedule"
        << ""
        << "The schedule \"\" of the task \"warnquota -g\" is not valid";
    QTest::newRow("a minute out of range")
        << "minute"
        << "60"
        << "The schedule \"60 6 */3 * *\" of the task \"warnquota -g\" is not valid";
    QTest::newRow("a day name")
        << "dayOfWeek"
        << "MON"
        << "The schedule \"30 6 */3 * MON\" of the task \"warnquota -g\" is not valid";
    QTest::newRow("a field holding a blank")
        << "hour"
        << "1 2"
        << "The schedule \"30 1 2 */3 * *\" of the task \"warnquota -g\" is not valid";
    // Written as it is, the comment would end the line after "x" and leave the rest as a job of
    // its own, run by root every hour.
    QTest::newRow("a comment holding a new line")
        << "comment"
        << "x\n0 * * * * root rm -rf /"
        << "The task \"warnquota -g\" can not be written to the schedule file";
    // Cron hands the command to a shell, where the semicolon ends one command and starts the next.
    QTest::newRow("a path that the shell would read as a command")
        << "config"
        << "/etc/wq.conf;reboot"
        << "The task \"warnquota -g --config=/etc/wq.conf;reboot\" can not be written to the "
           "schedule file";
    QTest::newRow("a relative path")
        << "quotaTab"
        << "quotatab"
        << "The task \"warnquota -g --quota-tab=quotatab\" can not be written to the schedule file";
    // Lines in /etc/cron.d have a user column before the command. Without it, "warnquota" would be
    // read as the user and "-g" as the command.
    QTest::newRow("no user") << "user"
                             << ""
                             << "The task \"warnquota -g\" can not be written to the schedule file";
    // A final new line would split the written line in two.
    QTest::newRow("a user ending in a new line")
        << "user"
        << "root\n"
        << "The task \"warnquota -g\" can not be written to the schedule file";
    QTest::newRow("a configuration in the cron table directory")
        << "config"
        << "/etc/cron.d/job"
        << "The task \"warnquota -g --config=/etc/cron.d/job\" names the file /etc/cron.d/job, "
           "which cron reads, and is not written";
    QTest::newRow("an administrators file that is the system cron table")
        << "adminsFile"
        << "/etc/crontab"
        << "The task \"warnquota -g --admins-file=/etc/crontab\" names the file /etc/crontab, "
           "which cron reads, and is not written";
    QTest::newRow("a quota tab among the users' cron tables")
        << "quotaTab"
        << "/var/spool/cron/crontabs/root"
        << "The task \"warnquota -g --quota-tab=/var/spool/cron/crontabs/root\" names the file "
           "/var/spool/cron/crontabs/root, which cron reads, and is not written";
    // In Perl-style patterns a closing $ also matches just before a final new line, so a check
    // built on it would let this path through. The message repeats the path as given, new line
    // included.
    QTest::newRow("a path ending in a new line")
        << "quotaTab"
        << "/etc/qt2\n"
        << "The task \"warnquota -g --quota-tab=/etc/qt2\n\" can not be written to the schedule "
           "file";
}

void TestNotificationsManager::refusedTasks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    SystemRootFixture root;
    QVERIFY(root.writeFile(cronPath, mixedFile));
    QList<NotificationTask> tasks = currentTasks();
    // A reference, so the changes below reach the list that is passed to the manager. The first
    // task stays good: one bad task is enough to refuse the whole list.
    NotificationTask &task = tasks[1];
    // Without this the task would still carry its old command. Empty, it is built from the changed
    // fields, which is why the messages quote "warnquota -g" and not the path from the file.
    task.command.clear();
    if (field == QLatin1String("schedule"))
        static_cast<CronSchedule &>(task) = CronSchedule();
    else if (field == QLatin1String("minute"))
        task.minute = value;
    else if (field == QLatin1String("hour"))
        task.hour = value;
    else if (field == QLatin1String("dayOfWeek"))
        task.dayOfWeek = value;
    else if (field == QLatin1String("comment"))
        task.comment = value;
    else if (field == QLatin1String("config"))
        task.config = value;
    else if (field == QLatin1String("quotaTab"))
        task.quotaTab = value;
    else if (field == QLatin1String("adminsFile"))
        task.adminsFile = value;
    else
        task.user = value;
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(!manager.checkTasks(tasks));
    QVERIFY(!manager.writeTasks(tasks));
    // checkTasks() and writeTasks() each report the task once. writeTasks() makes the check
    // itself, so a caller that skips checkTasks() does not get around it, and the file keeps its
    // old bytes.
    QCOMPARE(messagesOf(errors), (QStringList{message, message}));
    QCOMPARE(root.readFile(cronPath), mixedFile);
}

void TestNotificationsManager::writeFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("expectedMode");

    // The mode column is not used when the file does not exist, hence the 0.
    QTest::newRow("a new file gets the text in UTF-8 and mode 0644")
        << false << 0 << QString::fromUtf8("MESSAGE = Größe|\n") << QByteArray("MESSAGE = Größe|\n")
        << 0644;
    // The text goes in as it is: no new line is added at its end.
    QTest::newRow("an existing file keeps its mode")
        << true << 0600 << "users: root" << QByteArray("users: root") << 0600;
    // An empty text for an existing file is a real change. The file is emptied but not deleted,
    // unlike the absent file in unchangedFileIsNotWritten(), which is not created.
    QTest::newRow("an empty text empties an existing file")
        << true << 0644 << "" << QByteArray() << 0644;
}

void TestNotificationsManager::writeFile()
{
    QFETCH(bool, exists);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QByteArray, after);
    QFETCH(int, expectedMode);
    SystemRootFixture root;
    const QString path = QStringLiteral("/etc/quotagrpadmins");
    // The directory has to be there beforehand, since writeFile() does not create one.
    QVERIFY(root.makeDirectory(QStringLiteral("/etc")));
    if (exists)
        QVERIFY(root.writeFile(path, "old text\n", mode));
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(manager.writeFile(path, text));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(root.readFile(path), after);
    QCOMPARE(modeOf(root.path(path)), expectedMode);
}

void TestNotificationsManager::unchangedFileIsNotWritten()
{
    SystemRootFixture root;
    // Latin-1 bytes that do not decode: an unchanged text must keep them.
    const QByteArray latin1("MESSAGE = Gr\xf6\xdf"
                            "e\n");
    QVERIFY(root.writeFile(QStringLiteral("/etc/warnquota.conf"), latin1));
    const FileStamp before = stampOf(root.path(QStringLiteral("/etc/warnquota.conf")));
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    // The text cannot give the old bytes back, but it is the same text that a new read gives, so
    // writeFile() sees no change and returns true without writing. With a changed text, such a
    // file is refused, as refusedFiles() shows.
    const QString text = manager.readFile(QStringLiteral("/etc/warnquota.conf"));
    QVERIFY(manager.writeFile(QStringLiteral("/etc/warnquota.conf"), text));
    // A missing file whose text stays empty is not created.
    QVERIFY(manager.writeFile(QStringLiteral("/etc/quotatab"), QString()));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(root.readFile(QStringLiteral("/etc/warnquota.conf")), latin1);
    QVERIFY(stampOf(root.path(QStringLiteral("/etc/warnquota.conf"))) == before);
    QVERIFY(!root.exists(QStringLiteral("/etc/quotatab")));
}

// A refusal must leave the tree as it was. The first row fails during the write itself; in the
// others the path is unfit: not a regular file, in a directory that is absent, or not absolute. A
// leading ":" marks Qt's built-in resources, not a file on disk.
void TestNotificationsManager::writeFileFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");

    QTest::newRow("a failing write keeps the old bytes") << "failing"
                                                         << "/etc/quotatab";
    QTest::newRow("a FIFO is neither opened nor replaced") << "fifo"
                                                           << "/etc/quotatab";
    QTest::newRow("a directory is left alone") << "directory"
                                               << "/etc/quotatab";
    QTest::newRow("a missing directory is not created") << "none"
                                                        << "/etc/missing/quotatab";
    QTest::newRow("a relative path is refused") << "none"
                                                << "quotatab";
    QTest::newRow("a path in the resource form is refused") << "none"
                                                            << ":quotatab";
}

void TestNotificationsManager::writeFileFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    SystemRootFixture root;
    QVERIFY(root.makeDirectory(QStringLiteral("/etc")));
    if (kind == QLatin1String("failing")) {
        QVERIFY(root.writeFile(path, "old\n"));
        // Armed last in the set-up, so the failure meets the one write that the test is about.
        AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(root.path(path)).constData(), 0644), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(root.makeDirectory(path));
    }
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    // Nothing may land in the working directory either.
    const QString workingDirectory = QDir::currentPath();
    // A relative path would resolve against the working directory. Moving it to the test's /etc
    // makes a stray "quotatab" show up in the listing at the end.
    QVERIFY(QDir::setCurrent(root.path(QStringLiteral("/etc"))));
    // The result is kept and checked later because a failing QVERIFY returns from the function at
    // once. The working directory belongs to the whole process and has to be set back first, or
    // later tests would start in the wrong place.
    const bool written = manager.writeFile(path, QStringLiteral("new\n"));
    QDir::setCurrent(workingDirectory);
    QVERIFY(!written);
    // The message has the path exactly as the caller gave it, without the place of the test root.
    // The injected reason "disk full" is not part of it.
    QCOMPARE(messagesOf(errors), QStringList{QStringLiteral("Can'n create %1 file").arg(path)});
    if (kind == QLatin1String("failing"))
        QCOMPARE(root.readFile(path), QByteArray("old\n"));
    if (kind == QLatin1String("fifo")) {
        // The type is looked up again by stat because replacing the FIFO with a regular file of
        // the same name would be the likely result of an atomic write.
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(root.path(path)).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
    if (kind == QLatin1String("directory"))
        QVERIFY(QFileInfo(root.path(path)).isDir());
    const QStringList entries
        = QDir(root.path(QStringLiteral("/etc")))
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // At most the one entry made by the set-up may be there; a second would be a leftover
    // temporary file or a stray target. Hidden names are listed for this reason. The bound is not
    // an exact number because the last rows set nothing up and Qt lists a FIFO only with
    // QDir::System.
    QVERIFY(entries.size() <= 1);
}

// An empty link means that no link is made. A link starting with "absolute:" points to that path
// inside the test root, and any other is stored as a relative link. An empty "before" means that
// the target does not exist, and it must not exist afterwards either. The message names the path
// as the caller gave it, not the target it leads to.
void TestNotificationsManager::refusedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("message");

    const QString cronMessage = QStringLiteral("The file %1 is read by cron and is not written");
    QTest::newRow("a file holding a NUL byte is left byte-identical")
        << "/etc/warnquota.conf"
        << ""
        << "/etc/warnquota.conf" << QByteArray("A = 1\n\0tail\n", 12)
        << "The file /etc/warnquota.conf holds binary data and is not rewritten";
    QTest::newRow("a file whose bytes do not come back from its text is left alone")
        << "/etc/warnquota.conf"
        << ""
        << "/etc/warnquota.conf" << QByteArray("FROM = \xe9quipe\n")
        << "The file /etc/warnquota.conf does not decode cleanly and is not rewritten";
    // The list includes the plugin's own schedule file: writeFile() refuses it too, so tasks reach
    // it only through writeTasks() with its checks.
    for (const char *path : {"/etc/cron.d/job", "/etc/cron.d/warnquota", "/etc/cron.hourly/job",
                             "/etc/cron.daily/job", "/etc/cron.weekly/job", "/etc/cron.monthly/job",
                             "/var/spool/cron/crontabs/root", "/etc/crontab"}) {
        QTest::addRow("a file at %s is refused", path)
            << path << "" << path << QByteArray("0 * * * * root true\n")
            << cronMessage.arg(QLatin1String(path));
    }
    // Compared as plain text, this path starts with /etc/ssl and looks harmless. It has to be
    // resolved before it is compared.
    QTest::newRow("a path that climbs back into the cron table directory is refused")
        << "/etc/ssl/../cron.d/job"
        << ""
        << "/etc/cron.d/job" << QByteArray() << cronMessage.arg("/etc/ssl/../cron.d/job");
    QTest::newRow("a link into the cron table directory is judged by its target")
        << "/etc/wq.conf"
        << "absolute:/etc/cron.d/job"
        << "/etc/cron.d/job" << QByteArray("0 * * * * root true\n")
        << cronMessage.arg("/etc/wq.conf");
    // The target does not exist, so asking for its canonical path gives nothing. The link has to
    // be followed by its stored text, "cron.daily/job" taken from /etc, to see where a new file
    // would land.
    QTest::newRow("a relative link to a cron table not yet there is refused")
        << "/etc/wq.conf"
        << "cron.daily/job"
        << "/etc/cron.daily/job" << QByteArray() << cronMessage.arg("/etc/wq.conf");
    // Here the link is the parent, /etc/jobs, and not the file: /etc/jobs/new would be created as
    // /etc/cron.d/new.
    QTest::newRow("a linked directory that is the cron table directory is refused")
        << "/etc/jobs/new"
        << "cron.d"
        << "/etc/cron.d/new" << QByteArray() << cronMessage.arg("/etc/jobs/new");
}

void TestNotificationsManager::refusedFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QByteArray, before);
    QFETCH(QString, message);
    SystemRootFixture root;
    // /etc/ssl is made too, as a path through "/etc/ssl/.." can be followed by the system only if
    // that directory exists.
    for (const char *directory :
         {"/etc/ssl", "/etc/cron.d", "/etc/cron.hourly", "/etc/cron.daily", "/etc/cron.weekly",
          "/etc/cron.monthly", "/var/spool/cron/crontabs"})
        QVERIFY(root.makeDirectory(QLatin1String(directory)));
    if (!before.isEmpty())
        QVERIFY(root.writeFile(target, before));
    if (!link.isEmpty()) {
        // For the row with the linked directory the link stands in for the parent of the path; in
        // the others it is the path itself.
        const QString linkPath
            = path.startsWith(QLatin1String("/etc/jobs/")) ? QStringLiteral("/etc/jobs") : path;
        // An absolute link has to lead into the test root. Stored as plain /etc/cron.d/job, it
        // would point to the real directory of the machine running the tests.
        const QString linkTarget = link.startsWith(QLatin1String("absolute:"))
                                       ? root.path(link.mid(int(qstrlen("absolute:"))))
                                       : link;
        QVERIFY(QFile::link(linkTarget, root.path(linkPath)));
    }
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QVERIFY(!manager.writeFile(path, QStringLiteral("0 * * * * root rm -rf /\n")));
    QCOMPARE(messagesOf(errors), QStringList{message});
    if (before.isEmpty())
        QVERIFY(!root.exists(target));
    else
        QCOMPARE(root.readFile(target), before);
}

void TestNotificationsManager::binaryDataIsReadUpToTheNul()
{
    SystemRootFixture root;
    // The length is given because the literal holds a NUL, at which the plain constructor would
    // stop: 16 bytes up to the new line, the NUL and the "x" make 18. The schedule below has 25
    // bytes and its NUL, so 26.
    QVERIFY(
        root.writeFile(QStringLiteral("/etc/quotatab"), QByteArray("/dev/sda1: Home\n\0x", 18)));
    QVERIFY(root.writeFile(cronPath, QByteArray("0 1 * * * root warnquota\n\0", 26)));
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    std::unique_ptr<NotificationsData> data(manager.read());
    // The part before the NUL is still used, both as tasks and as text, with a message for each
    // file. Reading is lenient here, while writeFile() refuses to replace such a file, since
    // everything after the NUL would be lost.
    QCOMPARE(data->tasks.size(), 1);
    QCOMPARE(data->files.value(QStringLiteral("/etc/quotatab")),
             QStringLiteral("/dev/sda1: Home\n"));
    QVERIFY(messagesOf(errors).contains(
        QStringLiteral("The file /etc/cron.d/warnquota holds binary data")));
    QVERIFY(
        messagesOf(errors).contains(QStringLiteral("The file /etc/quotatab holds binary data")));
}

void TestNotificationsManager::fileKeepsItsEncoding()
{
    SystemRootFixture root;
    const QString path = QStringLiteral("/etc/warnquota.conf");
    QVERIFY(root.writeFile(path, "FROM = \xe9quipe\nCC_TO = root\n"));
    // The codec for the locale is global to the process. It is saved here and set back before the
    // first check, because a failing check leaves the function and would leave Latin-1 in force
    // for the tests that follow.
    QTextCodec *previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    NotificationsManager manager;
    QSignalSpy errors(&manager, &NotificationsManager::error);
    QString text = manager.readFile(path);
    // The change is in the second line only. The first one must return to the byte 0xe9 and not
    // become the two bytes that UTF-8 uses for this letter.
    text.replace(QStringLiteral("root"), QStringLiteral("admin"));
    const bool written = manager.writeFile(path, text);
    // Latin-1 has no euro sign. The write has to fail as a whole, with no question mark put in its
    // place, so the file still holds what the first write left there.
    const bool euroWritten = manager.writeFile(path, text + QStringLiteral("SUBJECT = \u20ac\n"));
    QTextCodec::setCodecForLocale(previous);
    QVERIFY(written);
    QCOMPARE(root.readFile(path), QByteArray("FROM = \xe9quipe\nCC_TO = admin\n"));
    QVERIFY(!euroWritten);
    QCOMPARE(messagesOf(errors),
             QStringList{"The text of the file /etc/warnquota.conf can not be written in its "
                         "encoding"});
    QCOMPARE(root.readFile(path), QByteArray("FROM = \xe9quipe\nCC_TO = admin\n"));
}

// The test class is defined in a source file and not in a header, so the generated moc code has to
// be included below; without it the meta-object that Q_OBJECT declares would have no definition.
OVK_TEST_GUILESS_MAIN(TestNotificationsManager)
#include "tst_notificationsmanager.moc"
