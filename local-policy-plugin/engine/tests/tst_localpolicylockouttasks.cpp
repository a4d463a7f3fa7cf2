// Tests of the account lockout read and update tasks over a fixture PAM tree.
#include "localpolicylockoutreadtask.h"
#include "localpolicylockoutupdatetask.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/elementdata.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

using Status = TaskDescription::TaskStatus;
// Qt Test keeps column values in QVariant, so the enum has to be a known metatype before the data
// functions can use it as a column.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

// The path as the tasks name it. Fixture calls take it in this form, while direct calls such as
// QFileInfo and stat need the real location from fixture.path().
const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
const QString profile = QStringLiteral("/usr/share/pam-configs/tally");
// Both tasks are expected to give this text. The read test gets it too, although it lays out only
// common-auth, so the message names the profile whichever file lacked the line.
const QString notContain
    = QStringLiteral("\"/usr/share/pam-configs/tally\" not contain \"pam_tally\"");
// A file that is a directory cannot be read.
const QByteArray directoryMark = QByteArrayLiteral("<directory>");

// Ends with the "Auth:" field, so a row only has to append an indented module line. Nothing in it
// contains "pam_tally", so a match can come only from the appended lines.
const QByteArray profileHead = "Name: Tally lockout\n"
                               "Default: yes\n"
                               "Priority: 0\n"
                               "Auth-Type: Primary\n"
                               "Auth:\n";

// All three keys are present even when false. The maps are compared whole, so a flag missing from
// a record would differ from a flag that is false. Numbers are different: they are added with
// with() only where a value is set.
QVariantMap flags(bool perUser, bool magicRoot, bool noReset)
{
    return QVariantMap{{QStringLiteral("per_user"), perUser},
                       {QStringLiteral("magic_root"), magicRoot},
                       {QStringLiteral("no_reset"), noReset}};
}

// Works on its own copy of the map, so the argument of the caller stays as it was. For a key
// present in both, the value from more wins.
QVariantMap with(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// One update: the files and program before, what the task is given, and what must follow.
struct UpdateCase
{
    QByteArray profileBefore;
    // Null: no common-auth; directoryMark: a directory in its place.
    QByteArray commonAuthBefore;
    // Given to the task as its data and compared again after the run, so the task must not change
    // it.
    QVariantMap record;
    int exitCode = 0;
    // What the fake program writes to standard error. The rows show it as the whole message, as
    // the first part of one, or quoted after an exit code.
    QByteArray errorOutput;
    // The reason the next atomic write fails with, or empty.
    QString failWrite;
    QByteArray profileAfter;
    // Follows the same convention as commonAuthBefore: null means the file must not exist
    // afterwards, and directoryMark means the directory must still be there.
    QByteArray commonAuthAfter;
    // True expects exactly one call with the single argument --package. False expects no call at
    // all.
    bool programRuns = true;
    TaskDescription::TaskStatus status = TaskDescription::Done;
    QString message;
};

// Takes a real path, not one relative to the fixture tree. The result of stat is not checked, but
// the struct starts zeroed, so a path that cannot be examined gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace and after
// the complete struct.
Q_DECLARE_METATYPE(UpdateCase)

class TestLocalPolicyLockoutTasks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there. The last two slots have no such partner and run once.
    void read_data();
    void read();
    void update_data();
    void update();
    void correctionReplacesTheFileKeepingItsMode();
    void programRunsWithoutDebconfQuestions();
};

void TestLocalPolicyLockoutTasks::read_data()
{
    // Values are streamed into a row in the order of these columns and must have exactly their
    // types. That is why rows pass QString() for an empty message and not a plain literal.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // The first line gives deny 3, per_user and lock_time 10, the second deny 5, no_reset and
    // unlock_time 60. The result has deny 5, but lock_time stays 10 because the second line does
    // not mention it. A later line therefore overrides single values and does not start a new
    // record.
    QTest::newRow("two pam_tally lines: the later numbers win, flags come from either line")
        << QByteArray("auth required pam_tally.so onerr=fail deny=3 per_user lock_time=10\n"
                      "auth\trequired\tpam_unix.so nullok_secure\n"
                      "auth required pam_tally.so deny=5 no_reset unlock_time=60\n")
        << with(flags(true, false, true), {{QStringLiteral("deny"), 5},
                                           {QStringLiteral("lock_time"), 10},
                                           {QStringLiteral("unlock_time"), 60}})
        << TaskDescription::Done << QString();
    // The comment sign counts both in the first column and after leading blanks. Reading either
    // line would show up as magic_root, lock_time or unlock_time in the record.
    QTest::newRow("a commented-out pam_tally line is ignored")
        << QByteArray("# auth required pam_tally.so deny=9 magic_root lock_time=1\n"
                      "  #auth required pam_tally.so unlock_time=7\n"
                      "auth required pam_tally.so deny=2\n")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 2}}) << TaskDescription::Done
        << QString();
    // The flag is the last word before the blanks, so a reader that took the blanks as part of it
    // would miss per_user.
    QTest::newRow("trailing blanks after the options")
        << QByteArray("auth required pam_tally.so deny=4 per_user \t \n")
        << with(flags(true, false, false), {{QStringLiteral("deny"), 4}}) << TaskDescription::Done
        << QString();
    // Foreign options of pam_tally whose names contain a lockout key set nothing.
    QTest::newRow("foreign options are not read as lockout options")
        << QByteArray("auth required pam_tally.so even_deny_root_account no_lock_time "
                      "root_unlock_time=600 no_magic_root deny=3\n")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 3}}) << TaskDescription::Done
        << QString();
    // An unset number must be absent from the map, not 0. The next row covers the case where 0 is
    // correct.
    QTest::newRow("foreign options alone leave every number unset")
        << QByteArray("auth required pam_tally.so even_deny_root_account no_lock_time\n")
        << flags(false, false, false) << TaskDescription::Done << QString();
    QTest::newRow("a bare deny reads as 0")
        << QByteArray("auth required pam_tally.so deny magic_root\n")
        << with(flags(false, true, false), {{QStringLiteral("deny"), 0}}) << TaskDescription::Done
        << QString();
    // Finding the line is enough for success. The options may be empty, and the end of the file
    // closes a line as well as a line end does.
    QTest::newRow("a pam_tally line without options and without a final line end")
        << QByteArray("auth required pam_tally.so") << flags(false, false, false)
        << TaskDescription::Done << QString();
    // The name pam_tally2.so begins with the same letters but is another module, so its deny=3
    // must not be read. The record of a failed read still holds the three flags as false.
    QTest::newRow("no pam_tally line fails with the not contain message")
        << QByteArray("auth required pam_unix.so\nauth required pam_tally2.so deny=3\n")
        << flags(false, false, false) << TaskDescription::Failed << notContain;
    QTest::newRow("an empty common-auth fails with the not contain message")
        << QByteArray("") << flags(false, false, false) << TaskDescription::Failed << notContain;
}

void TestLocalPolicyLockoutTasks::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QVariantMap, record);
    QFETCH(Status, status);
    QFETCH(QString, message);

    // A new tree for each row, so files from one row cannot be seen by the next.
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(commonAuth, content));
    LocalPolicyLockoutReadTask task(nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read default lockout account policy"));
    task.run();
    // Holds for the failing rows as well: completion says that run() came to its end, and the
    // status says how.
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    // Compares the whole map, so an extra key fails the row just as a wrong value does.
    QCOMPARE(task.data()->map(), record);
    // Reading must leave the file byte for byte as it was.
    QCOMPARE(fixture.readFile(commonAuth), content);
}

// The task rewrites two files by different rules. In the profile it rebuilds the lockout options
// of the pam_tally lines from the record. In common-auth, after the program has run, it corrects
// nothing but deny. The rows check the exact bytes of both, blanks included.
void TestLocalPolicyLockoutTasks::update_data()
{
    QTest::addColumn<UpdateCase>("row");

    const QByteArray commonAuthDeny3 = "# generated\n"
                                       "auth\t[success=1 default=ignore]\tpam_unix.so nullok\n"
                                       "auth required pam_tally.so onerr=fail deny=3\n";
    const QVariantMap deny5 = with(flags(false, false, false), {{QStringLiteral("deny"), 5}});
    UpdateCase row;

    // Each row starts from a fresh value, so a field set for the row before, such as an exit code
    // or an expected message, cannot carry over.
    row = UpdateCase();
    row.profileBefore = profileHead + "\trequired\tpam_tally.so onerr=fail deny=3 per_user\n";
    row.commonAuthBefore = commonAuthDeny3;
    row.record = with(flags(false, false, true), {{QStringLiteral("deny"), 5}});
    // The record has per_user false and no_reset true, so the one goes and the other is added. The
    // old deny=3 is taken out and deny=5 put at the end, while onerr=fail and the tabs before the
    // module keep their place.
    row.profileAfter = profileHead + "\trequired\tpam_tally.so onerr=fail no_reset deny=5\n";
    // The two blanks are expected. Removing deny=3 leaves the blank before it, and the new option
    // is appended with a blank of its own. The flag no_reset is not carried over to this file.
    row.commonAuthAfter = "# generated\n"
                          "auth\t[success=1 default=ignore]\tpam_unix.so nullok\n"
                          "auth required pam_tally.so onerr=fail  deny=5\n";
    QTest::newRow("the profile line is rewritten and common-auth gets the new deny") << row;

    row = UpdateCase();
    row.profileBefore = "  auth required pam_tally.so even_deny_root_account deny "
                        "root_unlock_time=600 no_lock_time lock_time=5 unlock_time=9 no_magic_root "
                        "per_user magic_root\nAccount:\n\trequired pam_tally.so\n";
    row.record = with(flags(true, true, false),
                      {{QStringLiteral("lock_time"), 30}, {QStringLiteral("unlock_time"), 600}});
    // Both pam_tally lines are rewritten, the one under "Account:" too, though it had no options
    // before. The bare deny goes because the record has none. Options such as no_lock_time and
    // root_unlock_time=600 stay, since only whole option names count.
    row.profileAfter = "  auth required pam_tally.so even_deny_root_account root_unlock_time=600 "
                       "no_lock_time no_magic_root per_user magic_root lock_time=30 "
                       "unlock_time=600\n"
                       "Account:\n"
                       "\trequired pam_tally.so per_user magic_root lock_time=30 unlock_time=600\n";
    QTest::newRow("foreign options stay in their order, bare deny is dropped, numbers go last")
        << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=3 magic_root   \n";
    row.commonAuthBefore = "auth required pam_tally.so deny=3\nauth required pam_deny.so deny=3\n";
    row.record = flags(false, false, false);
    // With magic_root false and no number set, no option is left, and the blanks at the end of the
    // line go too.
    row.profileAfter = "\trequired pam_tally.so\n";
    // A missing deny counts as 0 here, whereas the profile simply loses the option. The
    // pam_deny.so line also has deny=3 but belongs to another module and stays.
    row.commonAuthAfter = "auth required pam_tally.so  deny=0\nauth required pam_deny.so deny=3\n";
    QTest::newRow("a record without deny removes it and corrects common-auth to deny=0") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=0\n";
    row.commonAuthBefore = "auth required pam_tally.so deny=0 onerr=fail";
    row.record = flags(false, false, false);
    row.profileAfter = "\trequired pam_tally.so\n";
    // The wanted value is 0, as the record has no deny, and the line already says so. The option
    // therefore keeps its place before onerr=fail, and no final line end is added.
    row.commonAuthAfter = "auth required pam_tally.so deny=0 onerr=fail";
    QTest::newRow("a common-auth line that already has the wanted deny once is left alone") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=5\n";
    row.commonAuthBefore = "auth required pam_tally.so deny=5 onerr=fail deny=5\n\n";
    row.record = deny5;
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    // Both deny options are removed before one is appended, which leaves a double blank at each of
    // the two places. The empty last line survives.
    row.commonAuthAfter = "auth required pam_tally.so  onerr=fail  deny=5\n\n";
    QTest::newRow("a doubled deny with the wanted value is rewritten to a single one at the end")
        << row;

    // Lines that are not corrected keep their bytes, also when they are not UTF-8.
    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=5\n";
    row.commonAuthBefore = "# caf\xe9 \r\nauth required pam_tally.so deny=3\n\xff\xfe";
    row.record = deny5;
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    // The byte e9, the carriage return and the unfinished last line must come through unchanged.
    // Decoding the file as UTF-8 and encoding it again would replace the invalid bytes.
    row.commonAuthAfter = "# caf\xe9 \r\nauth required pam_tally.so  deny=5\n\xff\xfe";
    QTest::newRow("lines around a corrected one keep their bytes") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so\n";
    // No common-auth is laid out, so no correction takes part and the message is the program's
    // output alone, with its line end.
    row.record = with(flags(true, false, false), {{QStringLiteral("deny"), 3}});
    row.errorOutput = "pam-auth-update: profile conflict\n";
    row.profileAfter = "\trequired pam_tally.so per_user deny=3\n";
    row.message = QStringLiteral("pam-auth-update: profile conflict\n");
    QTest::newRow("error output of a successful program is the message of a done update") << row;

    row = UpdateCase();
    row.profileBefore = profileHead + "\t# required pam_tally.so deny=3\n\trequired pam_unix.so\n";
    row.commonAuthBefore = commonAuthDeny3;
    row.record = deny5;
    // The commented-out line does not count as a match. The failure comes before anything is
    // written or started, so both files keep their content.
    row.profileAfter = row.profileBefore;
    row.commonAuthAfter = commonAuthDeny3;
    row.programRuns = false;
    row.status = TaskDescription::Failed;
    row.message = notContain;
    QTest::newRow("a profile without a pam_tally line fails and the program does not run") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=3\n";
    row.commonAuthBefore = commonAuthDeny3;
    row.record = deny5;
    row.exitCode = 2;
    row.errorOutput = "cannot lock\n";
    // The profile is written before the program runs and is not put back when the program fails.
    // Common-auth keeps deny=3, so the correction is made only after a successful run.
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    row.commonAuthAfter = commonAuthDeny3;
    row.status = TaskDescription::Failed;
    row.message = QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 2.\n\"cannot "
                                 "lock\n\"");
    QTest::newRow("a failing program fails the update with its exit code and error output") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so\n";
    row.record = deny5;
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    QTest::newRow("a missing common-auth is left missing and the update is done") << row;

    // Debian's pam-auth-update drops a pam_tally profile and still exits 0.
    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=3\n";
    // The first line names the module but is commented out, so the file counts as having no
    // pam_tally line.
    row.commonAuthBefore = "# auth required pam_tally.so\nauth required pam_unix.so nullok\n";
    row.record = deny5;
    row.errorOutput = "note\n";
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    row.commonAuthAfter = row.commonAuthBefore;
    row.status = TaskDescription::Failed;
    // The program's output comes first, followed by a line end and the task's own text. As "note"
    // already ends its line, an empty line stands between them.
    row.message = QStringLiteral("note\n\npam-auth-update left pam_tally.so out of "
                                 "\"/etc/pam.d/common-auth\": the policy is not in force");
    QTest::newRow("a common-auth the program left without pam_tally fails the update") << row;

    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=5\n";
    row.commonAuthBefore = directoryMark;
    row.record = deny5;
    row.errorOutput = "note\n";
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    row.commonAuthAfter = directoryMark;
    // By then the profile is written and the program has succeeded, so an unreadable common-auth
    // lowers the result to a warning and does not fail the update.
    row.status = TaskDescription::DoneWithWarnings;
    row.message
        = QStringLiteral("note\n\nUnable to read file \"/etc/pam.d/common-auth\": Is a directory");
    QTest::newRow("a common-auth that cannot be read gives a warning naming it") << row;

    // The profile is already as wanted, so the one write is the correction's.
    row = UpdateCase();
    row.profileBefore = "\trequired pam_tally.so deny=5\n";
    row.commonAuthBefore = commonAuthDeny3;
    row.record = deny5;
    row.failWrite = QStringLiteral("No space left on device");
    row.profileAfter = "\trequired pam_tally.so deny=5\n";
    row.commonAuthAfter = commonAuthDeny3;
    row.status = TaskDescription::DoneWithWarnings;
    // The program printed nothing in this row, so the message starts directly with the write
    // error, without a leading line end.
    row.message = QStringLiteral(
        "Unable to write file \"/etc/pam.d/common-auth\": No space left on device");
    QTest::newRow("a common-auth that cannot be written gives a warning and stays as it was")
        << row;
}

void TestLocalPolicyLockoutTasks::update()
{
    QFETCH(UpdateCase, row);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, row.profileBefore));
    // The mark is tested first, since it is itself a non-null value and would otherwise be written
    // as file content.
    if (row.commonAuthBefore == directoryMark)
        QVERIFY(fixture.makeDirectory(commonAuth));
    else if (!row.commonAuthBefore.isNull())
        QVERIFY(fixture.writeFile(commonAuth, row.commonAuthBefore));
    FakeProgramBehaviour behaviour;
    behaviour.exitCode = row.exitCode;
    behaviour.standardError = row.errorOutput;
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));
    // Armed only after the fixture's files are laid out, so that the write it hits is one made by
    // the task.
    if (!row.failWrite.isEmpty())
        AtomicFileWriter::failNextWriteForTesting(row.failWrite);

    // Handed to the task as a raw pointer and not deleted by the test.
    auto *data = new ElementData;
    data->map() = row.record;
    LocalPolicyLockoutUpdateTask task(nullptr, data);
    QCOMPARE(task.description(), QStringLiteral("Update default lockout account policy"));
    task.run();
    // The setting is static and outlives this row, so it is cleared in case no write used it up.
    // This comes before the checks because a failed QVERIFY or QCOMPARE leaves the function at
    // once.
    AtomicFileWriter::failNextWriteForTesting(QString());

    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), row.status);
    QCOMPARE(task.message(), row.message);
    QCOMPARE(fixture.readFile(profile), row.profileAfter);
    if (row.commonAuthAfter == directoryMark)
        QVERIFY(QFileInfo(fixture.path(commonAuth)).isDir());
    else if (row.commonAuthAfter.isNull())
        QVERIFY(!fixture.exists(commonAuth));
    else
        QCOMPARE(fixture.readFile(commonAuth), row.commonAuthAfter);
    // Compares the complete list of calls, so a second run or an extra argument fails the row too.
    QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
             row.programRuns ? QList<QStringList>{{QStringLiteral("--package")}}
                             : QList<QStringList>());
    QCOMPARE(task.data()->map(), row.record);
}

void TestLocalPolicyLockoutTasks::correctionReplacesTheFileKeepingItsMode()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, "\trequired pam_tally.so deny=3\n"));
    // The mode 0640 is given explicitly so that a new file created with default permissions would
    // be noticed.
    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_tally.so deny=3\n", 0640));
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));
    // Has to be taken before the run, since the check below compares it with the inode found at
    // the same path afterwards.
    const ino_t before = inodeOf(fixture.path(commonAuth));

    auto *data = new ElementData;
    // The record holds only deny, without the flag keys, and the update must still succeed.
    data->insert(QStringLiteral("deny"), 4);
    LocalPolicyLockoutUpdateTask task(nullptr, data);
    task.run();

    QCOMPARE(task.status(), TaskDescription::Done);
    QCOMPARE(fixture.readFile(commonAuth), QByteArray("auth required pam_tally.so  deny=4\n"));
    // Written through a new file put in place, never truncated in place.
    QVERIFY(inodeOf(fixture.path(commonAuth)) != before);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(fixture.path(commonAuth)).constData(), &status), 0);
    // The mask drops the file type bits and keeps the permissions together with the setuid, setgid
    // and sticky bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

void TestLocalPolicyLockoutTasks::programRunsWithoutDebconfQuestions()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, "\trequired pam_tally.so deny=3\n"));
    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_tally.so deny=3\n"));
    FakeProgramBehaviour behaviour;
    // Names the variables the fake program is to record. Both are looked up below.
    behaviour.recordedEnvironment = QStringList{"DEBIAN_FRONTEND", "PATH"};
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));

    // An empty record is enough here: the update is still done, and only the environment of the
    // call matters.
    LocalPolicyLockoutUpdateTask task(nullptr, new ElementData);
    task.run();

    QCOMPARE(task.status(), TaskDescription::Done);
    const QList<QMap<QString, QString>> environments
        = fixture.callEnvironments(QStringLiteral("pam-auth-update"));
    // Checked before first() is used, which must not be called on an empty list.
    QCOMPARE(environments.size(), 1);
    QCOMPARE(environments.first().value(QStringLiteral("DEBIAN_FRONTEND")),
             QStringLiteral("noninteractive"));
    // The rest of the environment is inherited.
    QCOMPARE(environments.first().value(QStringLiteral("PATH")), qEnvironmentVariable("PATH"));
}

// The .moc file included after this line holds the meta-object code for the test class. It is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
OVK_TEST_GUILESS_MAIN(TestLocalPolicyLockoutTasks)
#include "tst_localpolicylockouttasks.moc"
