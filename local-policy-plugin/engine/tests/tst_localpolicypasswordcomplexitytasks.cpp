// Tests of the password complexity read and update tasks over a fixture PAM tree.
#include "localpolicypasswordcomplexityreadtask.h"
#include "localpolicypasswordcomplexityupdatetask.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QFileInfo>
#include <QtTest>

using Status = TaskDescription::TaskStatus;
// Needed for the Status columns: Qt Test stores each cell as a QVariant.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

// The file the read task parses and the update task corrects after the program has run. The tasks
// and the fixture use this form, and fixture.path() gives the real location.
const QString commonPassword = QStringLiteral("/etc/pam.d/common-password");
const QString profile = QStringLiteral("/usr/share/pam-configs/cracklib");
// The text names the profile even when it comes from the read test, which lays out only
// common-password.
const QString notContain
    = QStringLiteral("\"/usr/share/pam-configs/cracklib\" not contain \"pam_cracklib\"");
// As file content before or after a run, this value stands for a directory at that path, which can
// be found but not read as a file.
const QByteArray directoryMark = QByteArrayLiteral("<directory>");

// Gives each flag an entry, false ones included, because the tests compare complete maps and a
// missing key is not equal to false.
QVariantMap flags(bool rejectUsername, bool gecosCheck, bool enforceForRoot)
{
    return QVariantMap{{QStringLiteral("reject_username"), rejectUsername},
                       {QStringLiteral("gecoscheck"), gecosCheck},
                       {QStringLiteral("enforce_for_root"), enforceForRoot}};
}

// The map is passed by value, so the additions do not reach the caller's map. An entry in more
// replaces one with the same key.
QVariantMap with(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// The record the complexity editor exports: all eight keys.
QVariantMap editorRecord()
{
    // The three zero credits are set values and not missing ones, so the update must write them
    // out as ucredit=0, dcredit=0 and ocredit=0.
    return with(flags(true, false, false), {{QStringLiteral("minlen"), 10},
                                            {QStringLiteral("lcredit"), -1},
                                            {QStringLiteral("ucredit"), 0},
                                            {QStringLiteral("dcredit"), 0},
                                            {QStringLiteral("ocredit"), 0}});
}

} // namespace

class TestLocalPolicyPasswordComplexityTasks : public QObject
{
    Q_OBJECT

private slots:
    // Each "_data" slot supplies the rows for the slot of the same name without that ending.
    void read_data();
    void read();
    void update_data();
    void update();
    void afterRunCopiesTheRecord_data();
    void afterRunCopiesTheRecord();
};

void TestLocalPolicyPasswordComplexityTasks::read_data()
{
    // The order and types of these columns must match what each row streams in, down to QByteArray
    // and QString.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // The sign is part of the number: lcredit=-1 must come out as -1 and ocredit=1 as 1. The
    // option retry=3 is not a policy key and gives no entry, and the pam_unix.so line adds
    // nothing.
    QTest::newRow("negative credits keep their sign, flags are read")
        << QByteArray("password\trequisite\tpam_cracklib.so retry=3 minlen=8 lcredit=-1 ucredit=0 "
                      "dcredit=-2 ocredit=1 gecoscheck enforce_for_root\n"
                      "password [success=1 default=ignore] pam_unix.so obscure sha512\n")
        << with(flags(false, true, true), {{QStringLiteral("minlen"), 8},
                                           {QStringLiteral("lcredit"), -1},
                                           {QStringLiteral("ucredit"), 0},
                                           {QStringLiteral("dcredit"), -2},
                                           {QStringLiteral("ocredit"), 1}})
        << TaskDescription::Done << QString();
    // minlen 12 from the second line replaces 8, while reject_username from the first line stays
    // true although the second lacks it. The blanks and the tab after minlen=12 must not spoil the
    // number.
    QTest::newRow("two pam_cracklib lines: the later numbers win, flags come from either line")
        << QByteArray("password requisite pam_cracklib.so minlen=8 reject_username\n"
                      "password requisite pam_cracklib.so minlen=12 \t\n")
        << with(flags(true, false, false), {{QStringLiteral("minlen"), 12}})
        << TaskDescription::Done << QString();
    // Only the second line counts, so neither minlen 20 nor gecoscheck appears. Its single option
    // retry=3 sets nothing, and a found line without policy options is still a success.
    QTest::newRow("a commented-out pam_cracklib line is ignored")
        << QByteArray("#password requisite pam_cracklib.so minlen=20 gecoscheck\n"
                      "password requisite pam_cracklib.so retry=3")
        << flags(false, false, false) << TaskDescription::Done << QString();
    // Covers extra letters before a key (xminlen) and after one (ucredit_max,
    // enforce_for_root_only). A key counts only as a whole option name, so just minlen=9 is read.
    QTest::newRow("options that only contain a complexity key set nothing")
        << QByteArray("password requisite pam_cracklib.so xminlen=4 ucredit_max=2 "
                      "enforce_for_root_only minlen=9\n")
        << with(flags(false, false, false), {{QStringLiteral("minlen"), 9}})
        << TaskDescription::Done << QString();
    // Here minlen=8 belongs to another module and must not be taken over. The record keeps its
    // three false flags after the failure.
    QTest::newRow("no pam_cracklib line fails with the not contain message")
        << QByteArray("password requisite pam_pwquality.so minlen=8\n")
        << flags(false, false, false) << TaskDescription::Failed << notContain;
}

void TestLocalPolicyPasswordComplexityTasks::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QVariantMap, record);
    QFETCH(Status, status);
    QFETCH(QString, message);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(commonPassword, content));
    // The task runs without an element, so its result is looked up in the task's own data.
    LocalPolicyPasswordComplexityReadTask task(nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read default password complexity policy"));
    task.run();
    // Expected for failed rows too, since it tells that the run ended and not that it succeeded.
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(task.data()->map(), record);
}

void TestLocalPolicyPasswordComplexityTasks::update_data()
{
    // Each row gives both files before and after, the record, and how the fake program behaves. A
    // null QByteArray for common-password, written QByteArray(), means the file does not exist; an
    // empty but non-null one would mean an empty file.
    QTest::addColumn<QByteArray>("profileBefore");
    QTest::addColumn<QByteArray>("commonPasswordBefore");
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<QByteArray>("profileAfter");
    QTest::addColumn<QByteArray>("commonPasswordAfter");
    QTest::addColumn<bool>("programRuns");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // Ends with the "Password:" field so that rows can append the module line. The word "Cracklib"
    // in the name is not "pam_cracklib" and must not pass for the module.
    const QByteArray profileHead = "Name: Cracklib password strength checking\n"
                                   "Default: yes\n"
                                   "Priority: 1024\n"
                                   "Password-Type: Primary\n"
                                   "Password:\n";
    const QByteArray cracklibLine = "password requisite pam_cracklib.so retry=3 minlen=8 difok=3";

    // In the profile, minlen=8 goes, retry=3 and difok=3 stay in order, and the flag and five
    // numbers follow. Common-password gets only minlen: removing minlen=8 from the middle leaves
    // two blanks before difok=3, and minlen=10 goes to the end.
    QTest::newRow("the profile line is rewritten and common-password gets the new minlen")
        << profileHead + "\t" + cracklibLine + "\n"
        << cracklibLine + "\n"
        << editorRecord() << 0 << QByteArray()
        << profileHead
               + "\tpassword requisite pam_cracklib.so retry=3 difok=3 reject_username minlen=10 "
                 "lcredit=-1 ucredit=0 dcredit=0 ocredit=0\n"
        << QByteArray("password requisite pam_cracklib.so retry=3  difok=3 minlen=10\n") << true
        << TaskDescription::Done << QString();
    // The bare minlen and lcredit=-2 have no value in the record and disappear. Of the flags,
    // gecoscheck and enforce_for_root come before the newly added reject_username, and all of them
    // stand after difok=3 and before the number.
    QTest::newRow("flags are written in their order after the foreign options")
        << QByteArray("password requisite pam_cracklib.so enforce_for_root minlen difok=3 "
                      "lcredit=-2 gecoscheck\n")
        << QByteArray() << with(flags(true, true, true), {{QStringLiteral("ocredit"), -3}}) << 0
        << QByteArray()
        << QByteArray("password requisite pam_cracklib.so difok=3 gecoscheck enforce_for_root "
                      "reject_username ocredit=-3\n")
        << QByteArray() << true << TaskDescription::Done << QString();
    // The two files differ here: the profile gets minlen=10, but the line with minlen=-8 keeps its
    // bytes and gets no second minlen, and the update still counts as done.
    QTest::newRow("a minlen written with a minus sign in common-password is left alone")
        << QByteArray("\tpam_cracklib.so minlen=8\n")
        << QByteArray("password requisite pam_cracklib.so minlen=-8\n") << editorRecord() << 0
        << QByteArray()
        << QByteArray("\tpam_cracklib.so reject_username minlen=10 lcredit=-1 ucredit=0 "
                      "dcredit=0 ocredit=0\n")
        << QByteArray("password requisite pam_cracklib.so minlen=-8\n") << true
        << TaskDescription::Done << QString();
    // The profile loses the option altogether, while common-password gets an explicit minlen=0
    // after retry=3. The double blank marks the place where minlen=8 stood.
    QTest::newRow("a record without minlen corrects common-password to minlen=0")
        << QByteArray("\tpam_cracklib.so minlen=8\n")
        << QByteArray("password requisite pam_cracklib.so minlen=8 retry=3\n")
        << flags(false, false, false) << 0 << QByteArray() << QByteArray("\tpam_cracklib.so\n")
        << QByteArray("password requisite pam_cracklib.so  retry=3 minlen=0\n") << true
        << TaskDescription::Done << QString();
    // The output has no line end, and the message must not gain one. Common-password is missing
    // before and after, which does not disturb the update.
    QTest::newRow("error output of a successful program is the message of a done update")
        << QByteArray("\tpam_cracklib.so\n") << QByteArray() << flags(false, false, false) << 0
        << QByteArray("local profile changed") << QByteArray("\tpam_cracklib.so\n") << QByteArray()
        << true << TaskDescription::Done << QStringLiteral("local profile changed");
    // The missing line is noticed before the program starts, so both files stay as they were and
    // the list of calls is empty.
    QTest::newRow("a profile without a pam_cracklib line fails and the program does not run")
        << profileHead + "\tpassword requisite pam_pwquality.so\n"
        << cracklibLine + "\n"
        << editorRecord() << 0 << QByteArray()
        << profileHead + "\tpassword requisite pam_pwquality.so\n"
        << cracklibLine + "\n"
        << false << TaskDescription::Failed << notContain;
    // The profile already has the new options when the program fails, and it keeps them.
    // Common-password still has minlen=8. The error output is quoted as it came, with its leading
    // blanks and its line end.
    QTest::newRow("a failing program fails the update with its exit code and error output")
        << QByteArray("\tpam_cracklib.so\n") << cracklibLine + "\n"
        << editorRecord() << 1 << QByteArray("  unknown profile\n")
        << QByteArray("\tpam_cracklib.so reject_username minlen=10 lcredit=-1 ucredit=0 "
                      "dcredit=0 ocredit=0\n")
        << cracklibLine + "\n"
        << true << TaskDescription::Failed
        << QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 1.\n\"  unknown "
                          "profile\n\"");
    // The program exits with 0, yet the policy has no effect without its module line, so the exit
    // code alone does not decide the status. With no error output, the message has nothing in
    // front of it.
    QTest::newRow("a common-password the program left without pam_cracklib fails the update")
        << QByteArray("\tpam_cracklib.so\n")
        << QByteArray("password [success=1 default=ignore] pam_unix.so obscure yescrypt\n")
        << flags(false, false, false) << 0 << QByteArray() << QByteArray("\tpam_cracklib.so\n")
        << QByteArray("password [success=1 default=ignore] pam_unix.so obscure yescrypt\n") << true
        << TaskDescription::Failed
        << QStringLiteral("pam-auth-update left pam_cracklib.so out of "
                          "\"/etc/pam.d/common-password\": the policy is not in force");
    // A warning and not a failure: the profile is written and the program has succeeded, and only
    // the check of common-password was impossible.
    QTest::newRow("a common-password that cannot be read gives a warning naming it")
        << QByteArray("\tpam_cracklib.so\n") << directoryMark << flags(false, false, false) << 0
        << QByteArray() << QByteArray("\tpam_cracklib.so\n") << directoryMark << true
        << TaskDescription::DoneWithWarnings
        << QStringLiteral("Unable to read file \"/etc/pam.d/common-password\": Is a directory");
}

void TestLocalPolicyPasswordComplexityTasks::update()
{
    QFETCH(QByteArray, profileBefore);
    QFETCH(QByteArray, commonPasswordBefore);
    QFETCH(QVariantMap, record);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errorOutput);
    QFETCH(QByteArray, profileAfter);
    QFETCH(QByteArray, commonPasswordAfter);
    QFETCH(bool, programRuns);
    QFETCH(Status, status);
    QFETCH(QString, message);

    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(profile, profileBefore));
    // The mark has to be compared before the null test, because it is an ordinary non-null value.
    // A null value matches neither branch and leaves the path empty.
    if (commonPasswordBefore == directoryMark)
        QVERIFY(fixture.makeDirectory(commonPassword));
    else if (!commonPasswordBefore.isNull())
        QVERIFY(fixture.writeFile(commonPassword, commonPasswordBefore));
    FakeProgramBehaviour behaviour;
    behaviour.exitCode = exitCode;
    behaviour.standardError = errorOutput;
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));

    // The record is copied into this object and the raw pointer goes to the task; the test does
    // not delete it.
    auto *data = new ElementData;
    data->map() = record;
    LocalPolicyPasswordComplexityUpdateTask task(nullptr, data);
    QCOMPARE(task.description(), QStringLiteral("Update default password complexity policy"));
    task.run();

    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    // An exact comparison, so the order of the options and the blanks between them are part of
    // what is required.
    QCOMPARE(fixture.readFile(profile), profileAfter);
    if (commonPasswordAfter == directoryMark)
        QVERIFY(QFileInfo(fixture.path(commonPassword)).isDir());
    else if (commonPasswordAfter.isNull())
        QVERIFY(!fixture.exists(commonPassword));
    else
        QCOMPARE(fixture.readFile(commonPassword), commonPasswordAfter);
    // The program must have run exactly once with --package, or not at all where the row says so.
    QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
             programRuns ? QList<QStringList>{{QStringLiteral("--package")}}
                         : QList<QStringList>());
}

void TestLocalPolicyPasswordComplexityTasks::afterRunCopiesTheRecord_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("copied");

    // The first two rows differ only in the exit code. The third succeeds like the first, so only
    // the paranoid setting can be what keeps the record from being copied.
    QTest::newRow("a done update gives the element the update's record") << false << 0 << true;
    QTest::newRow("a failed update leaves the element's record") << false << 1 << false;
    QTest::newRow("a paranoid module leaves the element's record") << true << 0 << false;
}

// Runs the update through the observer and not by calling run(), so that what follows a finished
// task happens as well: the element may take over the record, and a read is requested.
void TestLocalPolicyPasswordComplexityTasks::afterRunCopiesTheRecord()
{
    QFETCH(bool, paranoid);
    QFETCH(int, exitCode);
    QFETCH(bool, copied);

    SystemRootFixture fixture;
    // No common-password is laid out, and a missing one does not prevent a done update. The exit
    // code alone therefore decides between success and failure here.
    QVERIFY(fixture.writeFile(profile, "\tpam_cracklib.so minlen=8\n"));
    FakeProgramBehaviour behaviour;
    behaviour.exitCode = exitCode;
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));

    Module module(QStringLiteral("LocalPolicyPasswordModule"), nullptr);
    if (paranoid)
        module.setData(QStringLiteral("paranoid"), true);
    // The update takes its element as the target, so unlike in the tests above a real one is
    // needed, placed in the module's list.
    auto *element = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    element->setElementType(QStringLiteral("LocalPolicyPasswordComplexity"));
    module.elementNodes().append(element);
    ElementData old;
    old.insert(QStringLiteral("minlen"), 8);
    // The element gets its own copy, so old stays available as the expected value for the rows
    // where nothing is copied.
    element->setElementData(new ElementData(old));
    // Connected before the task starts, since a spy records only the signals sent after it was
    // made.
    QSignalSpy reads(&module, &Module::operationReachedBase);

    auto *record = new ElementData;
    record->map() = editorRecord();
    // Copied by value while the pointer still belongs to the test. After performTask the record is
    // in other hands and must not be read through it.
    const ElementData expected = copied ? *record : old;
    // The observer is a single shared instance, so reports from the row before would otherwise be
    // counted below.
    TaskObserver::instance()->clearReports();
    TaskObserver::instance()->performTask(
        new LocalPolicyPasswordComplexityUpdateTask(element, record));
    // The checks below need the finished task and its follow-up, so the test waits here before it
    // looks at reports, element or spy.
    TaskObserver::instance()->waitForIdle();

    QCOMPARE(TaskObserver::instance()->reports().size(), 1);
    QCOMPARE(TaskObserver::instance()->reports().first().status,
             exitCode == 0 ? TaskDescription::Done : TaskDescription::Failed);
    // Compares the contents: minlen 10 and the other editor values when copied, otherwise still
    // the single entry minlen 8.
    QCOMPARE(*element->elementData(), expected);
    // The base follow-up re-reads the element in every case.
    QCOMPARE(reads.size(), 1);
    // The second argument of the signal carries the operation, compared here as a plain integer.
    QCOMPARE(reads.first().at(1).toInt(), int(ReadOperation));
}

// The .moc include after this line supplies the meta-object code for the Q_OBJECT class above,
// which is defined in this source file.
OVK_TEST_GUILESS_MAIN(TestLocalPolicyPasswordComplexityTasks)
#include "tst_localpolicypasswordcomplexitytasks.moc"
