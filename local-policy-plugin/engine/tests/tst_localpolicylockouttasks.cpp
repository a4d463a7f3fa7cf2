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
// QTest keeps column values by meta type, so the enum has to be declared before
// addColumn<Status>() and QFETCH(Status, ...) can carry it.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

// Paths are written as the tasks name them in messages. The files themselves lie in the fixture's
// tree, so a direct stat() or QFileInfo has to go through fixture.path().
const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
const QString profile = QStringLiteral("/usr/share/pam-configs/tally");
// Both tasks are expected to give this text. It names the profile even in the read rows, where
// common-auth is the only file the test writes.
const QString notContain
    = QStringLiteral("\"/usr/share/pam-configs/tally\" not contain \"pam_tally\"");
// A file that is a directory cannot be read.
const QByteArray directoryMark = QByteArrayLiteral("<directory>");

// Rows put this head before the pam_tally line in both the old and the expected profile, so a
// rewrite that touches a byte of it fails the comparison.
const QByteArray profileHead = "Name: Tally lockout\n"
                               "Default: yes\n"
                               "Priority: 0\n"
                               "Auth-Type: Primary\n"
                               "Auth:\n";

// The three flags are present in a record even when false, while a number that is not set has no
// key at all. The tests compare whole maps, so the difference between false, 0 and absent counts.
QVariantMap flags(bool perUser, bool magicRoot, bool noReset)
{
    return QVariantMap{{QStringLiteral("per_user"), perUser},
                       {QStringLiteral("magic_root"), magicRoot},
                       {QStringLiteral("no_reset"), noReset}};
}

// Works on its own copy of the map, so the caller's is unchanged. For a key found in both, the
// value from the second map wins.
QVariantMap with(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Expects a path on the real file system, so callers pass fixture.path(). The result stays 0 when
// stat() fails, because the structure starts zeroed.
ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

} // namespace

// QTest runs read() and update() once for each row of the function with the same name plus _data,
// so renaming one of a pair cuts it off from its rows. The last two tests stand alone: they check
// the inode and mode of the corrected file and the environment of the program, which do not fit
// the table.
class TestLocalPolicyLockoutTasks : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void update_data();
    void update();
    void correctionReplacesTheFileKeepingItsMode();
    void programRunsWithoutDebconfQuestions();
};

// The values of a row are streamed in the order of these columns, and QTest checks their types
// while the test runs. A new column therefore needs a value at the same place in every row.
void TestLocalPolicyLockoutTasks::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // deny goes from 3 to 5, unlock_time comes from the second line, and lock_time=10 stays
    // because the second line does not mention it. per_user is set by the first line and no_reset
    // by the second, so a later line without a flag does not clear it.
    QTest::newRow("two pam_tally lines: the later numbers win, flags come from either line")
        << QByteArray("auth required pam_tally.so onerr=fail deny=3 per_user lock_time=10\n"
                      "auth\trequired\tpam_unix.so nullok_secure\n"
                      "auth required pam_tally.so deny=5 no_reset unlock_time=60\n")
        << with(flags(true, false, true), {{QStringLiteral("deny"), 5},
                                           {QStringLiteral("lock_time"), 10},
                                           {QStringLiteral("unlock_time"), 60}})
        << TaskDescription::Done << QString();
    // Neither the hash at the line start nor the one after blanks lets an option through: deny is
    // 2, not 9, magic_root stays false, and lock_time and unlock_time have no key.
    QTest::newRow("a commented-out pam_tally line is ignored")
        << QByteArray("# auth required pam_tally.so deny=9 magic_root lock_time=1\n"
                      "  #auth required pam_tally.so unlock_time=7\n"
                      "auth required pam_tally.so deny=2\n")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 2}}) << TaskDescription::Done
        << QString();
    // Blanks and tabs between the last option and the line end must neither hide per_user nor add
    // an entry to the record.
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
    // The record has no deny, lock_time or unlock_time key here. A reader that filled in 0 for
    // them would fail this row.
    QTest::newRow("foreign options alone leave every number unset")
        << QByteArray("auth required pam_tally.so even_deny_root_account no_lock_time\n")
        << flags(false, false, false) << TaskDescription::Done << QString();
    // In contrast to the row above, deny without a value does put a key into the record, with the
    // value 0.
    QTest::newRow("a bare deny reads as 0")
        << QByteArray("auth required pam_tally.so deny magic_root\n")
        << with(flags(false, true, false), {{QStringLiteral("deny"), 0}}) << TaskDescription::Done
        << QString();
    // The module name is the last thing in the file, so the match must not depend on a blank or a
    // line end after it. Finding the line is enough for Done, even with nothing set.
    QTest::newRow("a pam_tally line without options and without a final line end")
        << QByteArray("auth required pam_tally.so") << flags(false, false, false)
        << TaskDescription::Done << QString();
    // pam_tally2.so begins with the same letters but is another module, so its deny=3 must not
    // reach the record. The three flags are in the record even though the read fails.
    QTest::newRow("no pam_tally line fails with the not contain message")
        << QByteArray("auth required pam_unix.so\nauth required pam_tally2.so deny=3\n")
        << flags(false, false, false) << TaskDescription::Failed << notContain;
    // The file exists with zero bytes, so it can be read, and the failure comes from the line that
    // was not found.
    QTest::newRow("an empty common-auth fails with the not contain message")
        << QByteArray("") << flags(false, false, false) << TaskDescription::Failed << notContain;
}

void TestLocalPolicyLockoutTasks::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QVariantMap, record);
    QFETCH(Status, status);
    QFETCH(QString, message);

    // The fixture is local to the function, so a row starts from a new tree and not from the files
    // of the row before.
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(commonAuth, content));
    // The task gets no element and run() is called directly, so its result can be checked at once
    // without waiting for a task queue.
    LocalPolicyLockoutReadTask task(nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read default lockout account policy"));
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(task.data()->map(), record);
    // Reading must leave the file as it was, byte for byte.
    QCOMPARE(fixture.readFile(commonAuth), content);
}

// The fake program does not edit common-auth, so commonAuthBefore stands for what pam-auth-update
// left behind, and commonAuthAfter shows the task's own correction. A null array means that the
// file does not exist, and directoryMark puts a directory in its place. A failWrite that is not
// empty is the error given to the next atomic write.
void TestLocalPolicyLockoutTasks::update_data()
{
    QTest::addColumn<QByteArray>("profileBefore");
    QTest::addColumn<QByteArray>("commonAuthBefore");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<QString>("failWrite");
    QTest::addColumn<QByteArray>("profileAfter");
    QTest::addColumn<QByteArray>("commonAuthAfter");
    QTest::addColumn<bool>("programRuns");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // Also used as the expected text in rows where common-auth must not be corrected, so a stray
    // correction to deny=5 shows up there.
    const QByteArray commonAuthDeny3 = "# generated\n"
                                       "auth\t[success=1 default=ignore]\tpam_unix.so nullok\n"
                                       "auth required pam_tally.so onerr=fail deny=3\n";
    // In the profile, per_user and deny=3 are taken out, onerr=fail stays, and no_reset and deny=5
    // are appended. In common-auth only deny is corrected: cutting deny=3 leaves the blank before
    // it, and " deny=5" is added at the end, which gives the two blanks. no_reset is not added
    // there.
    QTest::newRow("the profile line is rewritten and common-auth gets the new deny")
        << profileHead + "\trequired\tpam_tally.so onerr=fail deny=3 per_user\n"
        << commonAuthDeny3 << with(flags(false, false, true), {{QStringLiteral("deny"), 5}}) << 0
        << QByteArray() << QString()
        << profileHead + "\trequired\tpam_tally.so onerr=fail no_reset deny=5\n"
        << QByteArray("# generated\n"
                      "auth\t[success=1 default=ignore]\tpam_unix.so nullok\n"
                      "auth required pam_tally.so onerr=fail  deny=5\n")
        << true << TaskDescription::Done << QString();
    // Both pam_tally lines are rewritten, the one under Account as well, and their indents stay.
    // Bare deny goes because the record has no deny, and lock_time=5 and unlock_time=9 make way
    // for 30 and 600. root_unlock_time, no_lock_time and no_magic_root only contain a key of the
    // record, so they are kept as foreign options.
    QTest::newRow("foreign options stay in their order, bare deny is dropped, numbers go last")
        << QByteArray("  auth required pam_tally.so even_deny_root_account deny "
                      "root_unlock_time=600 no_lock_time lock_time=5 unlock_time=9 no_magic_root "
                      "per_user magic_root\nAccount:\n\trequired pam_tally.so\n")
        << QByteArray()
        << with(flags(true, true, false),
                {{QStringLiteral("lock_time"), 30}, {QStringLiteral("unlock_time"), 600}})
        << 0 << QByteArray() << QString()
        << QByteArray("  auth required pam_tally.so even_deny_root_account root_unlock_time=600 "
                      "no_lock_time no_magic_root per_user magic_root lock_time=30 "
                      "unlock_time=600\n"
                      "Account:\n"
                      "\trequired pam_tally.so per_user magic_root lock_time=30 unlock_time=600\n")
        << QByteArray() << true << TaskDescription::Done << QString();
    // An absent deny means two things: the option leaves the profile, but common-auth is set to an
    // explicit deny=0. The pam_deny.so line keeps its deny=3, as the correction looks for the
    // module and not just for the word deny. Blanks at the end of the profile line are dropped.
    QTest::newRow("a record without deny removes it and corrects common-auth to deny=0")
        << QByteArray("\trequired pam_tally.so deny=3 magic_root   \n")
        << QByteArray("auth required pam_tally.so deny=3\nauth required pam_deny.so deny=3\n")
        << flags(false, false, false) << 0 << QByteArray() << QString()
        << QByteArray("\trequired pam_tally.so\n")
        << QByteArray("auth required pam_tally.so  deny=0\nauth required pam_deny.so deny=3\n")
        << true << TaskDescription::Done << QString();
    // A rewrite would move deny=0 behind onerr=fail and leave an extra blank, so the unchanged
    // text shows that none took place. The missing final line end is kept too.
    QTest::newRow("a common-auth line that already has the wanted deny once is left alone")
        << QByteArray("\trequired pam_tally.so deny=0\n")
        << QByteArray("auth required pam_tally.so deny=0 onerr=fail") << flags(false, false, false)
        << 0 << QByteArray() << QString() << QByteArray("\trequired pam_tally.so\n")
        << QByteArray("auth required pam_tally.so deny=0 onerr=fail") << true
        << TaskDescription::Done << QString();
    // The right value is not enough, it must also stand there once. Both deny=5 are cut, each
    // leaving its blanks, and one is appended, hence the double blanks on both sides of
    // onerr=fail. The empty line at the end survives.
    QTest::newRow("a doubled deny with the wanted value is rewritten to a single one at the end")
        << QByteArray("\trequired pam_tally.so deny=5\n")
        << QByteArray("auth required pam_tally.so deny=5 onerr=fail deny=5\n\n")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0 << QByteArray()
        << QString() << QByteArray("\trequired pam_tally.so deny=5\n")
        << QByteArray("auth required pam_tally.so  onerr=fail  deny=5\n\n") << true
        << TaskDescription::Done << QString();
    // Lines that are not corrected keep their bytes, also when they are not UTF-8.
    QTest::newRow("lines around a corrected one keep their bytes")
        << QByteArray("\trequired pam_tally.so deny=5\n")
        << QByteArray("# caf\xe9 \r\nauth required pam_tally.so deny=3\n\xff\xfe")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0 << QByteArray()
        << QString() << QByteArray("\trequired pam_tally.so deny=5\n")
        << QByteArray("# caf\xe9 \r\nauth required pam_tally.so  deny=5\n\xff\xfe") << true
        << TaskDescription::Done << QString();
    // The text is passed on with its line end, not trimmed, and does not lower the status, because
    // the exit code is 0.
    QTest::newRow("error output of a successful program is the message of a done update")
        << QByteArray("\trequired pam_tally.so\n") << QByteArray()
        << with(flags(true, false, false), {{QStringLiteral("deny"), 3}}) << 0
        << QByteArray("pam-auth-update: profile conflict\n") << QString()
        << QByteArray("\trequired pam_tally.so per_user deny=3\n") << QByteArray() << true
        << TaskDescription::Done << QStringLiteral("pam-auth-update: profile conflict\n");
    // A commented-out line does not count as a pam_tally line. The task must stop before it starts
    // the program, so neither file changes.
    QTest::newRow("a profile without a pam_tally line fails and the program does not run")
        << profileHead + "\t# required pam_tally.so deny=3\n\trequired pam_unix.so\n"
        << commonAuthDeny3 << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0
        << QByteArray() << QString()
        << profileHead + "\t# required pam_tally.so deny=3\n\trequired pam_unix.so\n"
        << commonAuthDeny3 << false << TaskDescription::Failed << notContain;
    // The profile is written before the program runs and is not put back when it fails, so it
    // already holds deny=5. common-auth is corrected only after a successful run and keeps deny=3.
    // The message quotes the error output with its line end inside the quotes.
    QTest::newRow("a failing program fails the update with its exit code and error output")
        << QByteArray("\trequired pam_tally.so deny=3\n") << commonAuthDeny3
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 2
        << QByteArray("cannot lock\n") << QString()
        << QByteArray("\trequired pam_tally.so deny=5\n") << commonAuthDeny3 << true
        << TaskDescription::Failed
        << QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 2.\n\"cannot "
                          "lock\n\"");
    // The correction must not create common-auth. Its absence is no error and gives no message.
    QTest::newRow("a missing common-auth is left missing and the update is done")
        << QByteArray("\trequired pam_tally.so\n") << QByteArray()
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0 << QByteArray()
        << QString() << QByteArray("\trequired pam_tally.so deny=5\n") << QByteArray() << true
        << TaskDescription::Done << QString();
    // Debian's pam-auth-update drops a pam_tally profile and still exits 0.
    QTest::newRow("a common-auth the program left without pam_tally fails the update")
        << QByteArray("\trequired pam_tally.so deny=3\n")
        << QByteArray("# auth required pam_tally.so\nauth required pam_unix.so nullok\n")
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0
        << QByteArray("note\n") << QString() << QByteArray("\trequired pam_tally.so deny=5\n")
        << QByteArray("# auth required pam_tally.so\nauth required pam_unix.so nullok\n") << true
        << TaskDescription::Failed
        << QStringLiteral("note\n\npam-auth-update left pam_tally.so out of "
                          "\"/etc/pam.d/common-auth\": the policy is not in force");
    // The profile and the program are done by the time the read fails, so the result is a warning
    // and not a failure. The error output comes first with its own line end, then another line
    // end, which makes the empty line in the message.
    QTest::newRow("a common-auth that cannot be read gives a warning naming it")
        << QByteArray("\trequired pam_tally.so deny=5\n") << directoryMark
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0
        << QByteArray("note\n") << QString() << QByteArray("\trequired pam_tally.so deny=5\n")
        << directoryMark << true << TaskDescription::DoneWithWarnings
        << QStringLiteral("note\n\nUnable to read file \"/etc/pam.d/common-auth\": Is a directory");
    // The profile is already as wanted, so the one write is the correction's.
    QTest::newRow("a common-auth that cannot be written gives a warning and stays as it was")
        << QByteArray("\trequired pam_tally.so deny=5\n") << commonAuthDeny3
        << with(flags(false, false, false), {{QStringLiteral("deny"), 5}}) << 0 << QByteArray()
        << QStringLiteral("No space left on device")
        << QByteArray("\trequired pam_tally.so deny=5\n") << commonAuthDeny3 << true
        << TaskDescription::DoneWithWarnings
        << QStringLiteral(
               "Unable to write file \"/etc/pam.d/common-auth\": No space left on device");
}

void TestLocalPolicyLockoutTasks::update()
{
    QFETCH(QByteArray, profileBefore);
    QFETCH(QByteArray, commonAuthBefore);
    QFETCH(QVariantMap, record);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errorOutput);
    QFETCH(QString, failWrite);
    QFETCH(QByteArray, profileAfter);
    QFETCH(QByteArray, commonAuthAfter);
    QFETCH(bool, programRuns);
    QFETCH(Status, status);
    QFETCH(QString, message);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, profileBefore));
    // The test is for null and not for empty: QByteArray() leaves the file out, while
    // QByteArray("") would create an empty one.
    if (commonAuthBefore == directoryMark)
        QVERIFY(fixture.makeDirectory(commonAuth));
    else if (!commonAuthBefore.isNull())
        QVERIFY(fixture.writeFile(commonAuth, commonAuthBefore));
    FakeProgramSpec spec;
    spec.exitCode = exitCode;
    spec.standardError = errorOutput;
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), spec));
    // Set after the fixture has written its files, so that the failure is there for the task's
    // write and not used up by the preparation.
    if (!failWrite.isEmpty())
        AtomicFileWriter::failNextWriteForTesting(failWrite);

    // The record is handed to the task and not deleted here. The check at the end reads it back
    // through the task.
    auto *data = new ElementData;
    data->map() = record;
    LocalPolicyLockoutUpdateTask task(nullptr, data);
    QCOMPARE(task.description(), QStringLiteral("Update default lockout account policy"));
    task.run();
    // Cleared before the checks, because a failing QVERIFY or QCOMPARE returns at once, and a
    // failure that was not used up would then hit a write in a later row.
    AtomicFileWriter::failNextWriteForTesting(QString());

    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(fixture.readFile(profile), profileAfter);
    if (commonAuthAfter == directoryMark)
        QVERIFY(QFileInfo(fixture.path(commonAuth)).isDir());
    else if (commonAuthAfter.isNull())
        QVERIFY(!fixture.exists(commonAuth));
    else
        QCOMPARE(fixture.readFile(commonAuth), commonAuthAfter);
    // Compares the whole list of calls with their arguments: one call with --package as its single
    // argument, or no call at all.
    QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
             programRuns ? QList<QStringList>{{QStringLiteral("--package")}}
                         : QList<QStringList>());
    // The update must not change the record it was given, for instance by adding a deny of 0 when
    // the key is absent.
    QCOMPARE(task.data()->map(), record);
}

void TestLocalPolicyLockoutTasks::correctionReplacesTheFileKeepingItsMode()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, "\trequired pam_tally.so deny=3\n"));
    // 0640 is chosen because a newly created file would commonly get another mode, so a
    // replacement that forgets to copy the mode is noticed.
    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_tally.so deny=3\n", 0640));
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));
    // Has to be taken before the task runs, as the path leads to another file afterwards.
    const ino_t before = inodeOf(fixture.path(commonAuth));

    auto *data = new ElementData;
    // The record holds deny alone. Flags without a key must not keep the update from being done.
    data->insert(QStringLiteral("deny"), 4);
    LocalPolicyLockoutUpdateTask task(nullptr, data);
    task.run();

    QCOMPARE(task.status(), TaskDescription::Done);
    QCOMPARE(fixture.readFile(commonAuth), QByteArray("auth required pam_tally.so  deny=4\n"));
    // Written through a new file put in place, never truncated in place.
    QVERIFY(inodeOf(fixture.path(commonAuth)) != before);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits.
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(fixture.path(commonAuth)).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
}

void TestLocalPolicyLockoutTasks::programRunsWithoutDebconfQuestions()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, "\trequired pam_tally.so deny=3\n"));
    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_tally.so deny=3\n"));
    FakeProgramSpec spec;
    spec.recordedEnvironment = QStringList{"DEBIAN_FRONTEND", "PATH"};
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), spec));

    // An empty record is enough here: common-auth is corrected from deny=3 to deny=0 and the
    // update still ends as Done.
    LocalPolicyLockoutUpdateTask task(nullptr, new ElementData);
    task.run();

    QCOMPARE(task.status(), TaskDescription::Done);
    const QList<QMap<QString, QString>> environments
        = fixture.callEnvironments(QStringLiteral("pam-auth-update"));
    // Checked before first() is used below, which must not be called on an empty list.
    QCOMPARE(environments.size(), 1);
    // With this value debconf takes its defaults and asks nothing. A question would leave the task
    // waiting for an answer that nobody can give.
    QCOMPARE(environments.first().value(QStringLiteral("DEBIAN_FRONTEND")),
             QStringLiteral("noninteractive"));
    // The rest of the environment is inherited.
    QCOMPARE(environments.first().value(QStringLiteral("PATH")), qEnvironmentVariable("PATH"));
}

// The Q_OBJECT class is defined in a source file and not in a header, so the moc output has to be
// included below, after the class definition.
OVK_TEST_GUILESS_MAIN(TestLocalPolicyLockoutTasks)
#include "tst_localpolicylockouttasks.moc"
