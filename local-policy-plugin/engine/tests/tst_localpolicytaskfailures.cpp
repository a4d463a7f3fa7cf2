// Every failure path of the lockout, complexity and default expiration tasks, run by the observer.
#include "localpolicylockoutreadtask.h"
#include "localpolicylockoutupdatetask.h"
#include "localpolicypasswordcomplexityreadtask.h"
#include "localpolicypasswordcomplexityupdatetask.h"
#include "localpolicypasswordexpirationreadtask.h"
#include "localpolicypasswordexpirationupdatetask.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QtTest>

using Status = TaskDescription::TaskStatus;
// QTest columns and QFETCH carry values in a QVariant, so the enum must be a declared metatype
// before addColumn<Status> compiles.
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

namespace {

const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
const QString commonPassword = QStringLiteral("/etc/pam.d/common-password");
const QString tally = QStringLiteral("/usr/share/pam-configs/tally");
const QString cracklib = QStringLiteral("/usr/share/pam-configs/cracklib");
const QString loginDefs = QStringLiteral("/etc/login.defs");
const QString useradd = QStringLiteral("/etc/default/useradd");
const QString notice = QStringLiteral(
    "Default password expiration policy will be applied only for new user creation");
// A program entry that is not installed.
const int notInstalled = -1;

// The pieces of a pattern split at '*' appear in order, the first at the start, the last at
// the end.
bool matchesPattern(const QString &text, const QString &pattern)
{
    // A pattern without '*' gives one piece and has to equal the text. Each '*' adds a piece, and
    // a '*' at either end gives an empty piece there, which leaves that end open.
    const QStringList pieces = pattern.split(QLatin1Char('*'));
    if (pieces.size() == 1)
        return text == pattern;
    // The first and last pieces are anchored here, so the loop below only has to place the pieces
    // between them.
    if (!text.startsWith(pieces.first()) || !text.endsWith(pieces.last()))
        return false;
    // Index of the first character that no earlier piece has used. Searching from here keeps the
    // pieces in order and stops two of them from sharing characters.
    int position = pieces.first().size();
    for (int i = 1; i + 1 < pieces.size(); ++i) {
        position = text.indexOf(pieces.at(i), position);
        if (position < 0)
            return false;
        position += pieces.at(i).size();
    }
    // Keeps the last piece from overlapping what is already matched. With pattern "ab*ba" and text
    // "aba" both ends fit on their own, but position is 2 and the last piece starts at 3 - 2 = 1,
    // so the result is false.
    return position <= text.size() - pieces.last().size();
}

// Builds the task that a row names by its kind. The kinds ending in "update" hand the record on to
// the task, the read kinds take the element alone. An unknown kind leaves the task null, so a new
// kind needs its own branch here as well as a prefix in elementType().
AbstractTask *createTask(const QString &kind, Element *element, const QVariantMap &record)
{
    auto *data = new ElementData;
    data->map() = record;
    AbstractTask *task = nullptr;
    if (kind == QLatin1String("lockout read"))
        task = new LocalPolicyLockoutReadTask(element);
    else if (kind == QLatin1String("lockout update"))
        task = new LocalPolicyLockoutUpdateTask(element, data);
    else if (kind == QLatin1String("complexity read"))
        task = new LocalPolicyPasswordComplexityReadTask(element);
    else if (kind == QLatin1String("complexity update"))
        task = new LocalPolicyPasswordComplexityUpdateTask(element, data);
    else if (kind == QLatin1String("expiration read"))
        task = new LocalPolicyPasswordExpirationReadTask(element);
    else if (kind == QLatin1String("expiration update"))
        task = new LocalPolicyPasswordExpirationUpdateTask(element, data);
    // A read task never received the record, so it is released here. The suffix test has to agree
    // with the branches above: a kind that passes data to its task must end in "update", or the
    // task would be left with a deleted record.
    if (!kind.endsWith(QLatin1String("update")))
        delete data;
    return task;
}

// Chooses the element type by the first word of the kind, so the read and the update task of one
// policy get the same type. Whatever starts with neither "lockout" nor "complexity" falls through
// to the expiration type.
QString elementType(const QString &kind)
{
    if (kind.startsWith(QLatin1String("lockout")))
        return QStringLiteral("LocalPolicyLockout");
    if (kind.startsWith(QLatin1String("complexity")))
        return QStringLiteral("LocalPolicyPasswordComplexity");
    return QStringLiteral("LocalPolicyPasswordExpiration");
}

} // namespace

class TestLocalPolicyTaskFailures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot after each data row, also when a failed check has left runRow()
    // early.
    void cleanup();
    void failures_data();
    void failures();
    void failuresOnTheWorkerThread_data();
    void failuresOnTheWorkerThread();

private:
    void runRow(TaskObserver::Mode mode);
};

// The write failure and the observer mode are set through static or singleton access and so
// outlive a row. Without this reset, a failure that was armed but not used up could hit a write in
// the next row, and the threaded mode could leak into it.
void TestLocalPolicyTaskFailures::cleanup()
{
    AtomicFileWriter::failNextWriteForTesting(QString());
    TaskObserver::instance()->setMode(TaskObserver::Synchronous);
}

// One table serves both the synchronous and the threaded test. A row gives the task kind, the
// files before the run, the behaviour of the fake program and the expected status, message and
// files. An empty filesAfter means that no file is checked, not that none may exist.
void TestLocalPolicyTaskFailures::failures_data()
{
    QTest::addColumn<QString>("kind");
    // Logical path -> content; a content of "<directory>" makes a directory.
    QTest::addColumn<QVariantMap>("files");
    // The exit code of a fake pam-auth-update, or notInstalled.
    QTest::addColumn<int>("exitCode");
    // How long the fake program sleeps. The rows use 0 or 5000, and 5000 has to stay longer than
    // the tasks' own wait for the "outlasts its wait" rows to mean anything.
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<QByteArray>("extraShell");
    // The error text for the next atomic write; empty arms no failure.
    QTest::addColumn<QString>("failWrite");
    QTest::addColumn<Status>("status");
    // '*' stands for any text (Qt's own error texts).
    QTest::addColumn<QString>("message");
    // Logical path -> content after the task; an invalid value means the file does not exist.
    QTest::addColumn<QVariantMap>("filesAfter");

    // The old values, deny=3 here and minlen=8 below, differ from the 5 and 10 in runRow()'s
    // record, so a rewritten profile can be told from an untouched one.
    const QByteArray tallyLine = "\trequired pam_tally.so deny=3\n";
    const QByteArray cracklibLine = "\tpassword requisite pam_cracklib.so minlen=8\n";
    // The text names the profile path. The lockout read row expects it too, although the file it
    // provides is common-auth.
    const QString tallyMissing = QStringLiteral("\"%1\" not contain \"pam_tally\"").arg(tally);
    const QString cracklibMissing
        = QStringLiteral("\"%1\" not contain \"pam_cracklib\"").arg(cracklib);
    // The '*' covers the error text that comes from Qt, so the rows don't depend on its wording.
    // The fixed parts around it are still compared exactly.
    const QString notStarted
        = QStringLiteral("Process: \"pam-auth-update --package\". Error: *.\n\"Not started\"");
    const QString notFinished
        = QStringLiteral("Process: \"pam-auth-update --package\". Error: *.\n\"Not finished\"");
    const QVariantMap none;

    QTest::newRow("lockout read: a missing common-auth")
        << QStringLiteral("lockout read") << none << notInstalled << 0 << QByteArray() << QString()
        << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/pam.d/common-auth\": No such file or "
                          "directory")
        << none;
    // The path exists but can't be read as a file, which separates this error text from the one
    // for a missing file.
    QTest::newRow("lockout read: common-auth is a directory")
        << QStringLiteral("lockout read") << QVariantMap{{commonAuth, "<directory>"}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/pam.d/common-auth\": Is a directory") << none;
    QTest::newRow("lockout read: common-auth without a pam_tally line")
        << QStringLiteral("lockout read")
        << QVariantMap{{commonAuth, QByteArray("auth required pam_unix.so\n")}} << notInstalled << 0
        << QByteArray() << QString() << TaskDescription::Failed << tallyMissing << none;
    // The fake program is installed and would exit with 0, so the failure can only come from the
    // missing profile.
    QTest::newRow("lockout update: a missing profile")
        << QStringLiteral("lockout update") << none << 0 << 0 << QByteArray() << QString()
        << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/usr/share/pam-configs/tally\": No such file or "
                          "directory")
        << none;
    QTest::newRow("lockout update: a profile without a pam_tally line")
        << QStringLiteral("lockout update")
        << QVariantMap{{tally, QByteArray("Auth:\n\trequired pam_unix.so\n")}} << 0 << 0
        << QByteArray() << QString() << TaskDescription::Failed << tallyMissing
        << QVariantMap{{tally, QByteArray("Auth:\n\trequired pam_unix.so\n")}};
    // The old profile has to survive a failed write unchanged, still with deny=3. The expected
    // message carries the armed error text after the path.
    QTest::newRow("lockout update: the profile cannot be written")
        << QStringLiteral("lockout update") << QVariantMap{{tally, tallyLine}} << 0 << 0
        << QByteArray() << QStringLiteral("Read-only file system") << TaskDescription::Failed
        << QStringLiteral("Unable to write file \"/usr/share/pam-configs/tally\": Read-only file "
                          "system")
        << QVariantMap{{tally, tallyLine}};
    // The profile is rewritten before the program is started, so deny=5 stays in it although the
    // task fails; nothing is rolled back. common-auth keeps deny=3, since the task itself writes
    // only the profile.
    QTest::newRow("lockout update: pam-auth-update is not installed")
        << QStringLiteral("lockout update")
        << QVariantMap{{tally, tallyLine}, {commonAuth, QByteArray("pam_tally.so deny=3\n")}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed << notStarted
        << QVariantMap{{tally, QByteArray("\trequired pam_tally.so deny=5\n")},
                       {commonAuth, QByteArray("pam_tally.so deny=3\n")}};
    QTest::newRow("lockout update: pam-auth-update outlasts its wait")
        << QStringLiteral("lockout update") << QVariantMap{{tally, tallyLine}} << 0 << 5000
        << QByteArray() << QString() << TaskDescription::Failed << notFinished << none;
    // The fake's shell sends the signal to itself. A crash is expected to give the same "Not
    // finished" text as a timeout, not an exit code.
    QTest::newRow("lockout update: pam-auth-update crashes")
        << QStringLiteral("lockout update") << QVariantMap{{tally, tallyLine}} << 0 << 0
        << QByteArray("kill -SEGV $$") << QString() << TaskDescription::Failed << notFinished
        << none;
    // The quoted "failure" is the error output that runRow() gives each fake program.
    QTest::newRow("lockout update: pam-auth-update exits with 4")
        << QStringLiteral("lockout update") << QVariantMap{{tally, tallyLine}} << 4 << 0
        << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 4.\n\"failure\"")
        << none;
    // With exit code 0 the error output becomes the plain message, without the "Process:" frame,
    // and the status stays Done rather than DoneWithWarnings.
    QTest::newRow("lockout update: error output of a successful run is a warning of a done task")
        << QStringLiteral("lockout update") << QVariantMap{{tally, tallyLine}} << 0 << 0
        << QByteArray() << QString() << TaskDescription::Done << QStringLiteral("failure") << none;
    QTest::newRow("complexity read: a missing common-password")
        << QStringLiteral("complexity read") << none << notInstalled << 0 << QByteArray()
        << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/pam.d/common-password\": No such file or "
                          "directory")
        << none;
    QTest::newRow("complexity read: common-password without a pam_cracklib line")
        << QStringLiteral("complexity read")
        << QVariantMap{{commonPassword, QByteArray("password required pam_unix.so\n")}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed
        << cracklibMissing << none;
    QTest::newRow("complexity update: a missing profile")
        << QStringLiteral("complexity update") << none << 0 << 0 << QByteArray() << QString()
        << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/usr/share/pam-configs/cracklib\": No such file "
                          "or directory")
        << none;
    // The profile has a requisite line, but for another module. The task has to look for
    // pam_cracklib itself and not settle for any password line.
    QTest::newRow("complexity update: a profile without a pam_cracklib line")
        << QStringLiteral("complexity update")
        << QVariantMap{{cracklib, QByteArray("Password:\n\trequisite pam_pwquality.so\n")}} << 0
        << 0 << QByteArray() << QString() << TaskDescription::Failed << cracklibMissing << none;
    QTest::newRow("complexity update: pam-auth-update is not installed")
        << QStringLiteral("complexity update") << QVariantMap{{cracklib, cracklibLine}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed << notStarted
        << none;
    QTest::newRow("complexity update: pam-auth-update outlasts its wait")
        << QStringLiteral("complexity update") << QVariantMap{{cracklib, cracklibLine}} << 0 << 5000
        << QByteArray() << QString() << TaskDescription::Failed << notFinished << none;
    QTest::newRow("complexity update: pam-auth-update exits with 1")
        << QStringLiteral("complexity update") << QVariantMap{{cracklib, cracklibLine}} << 1 << 0
        << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 1.\n\"failure\"")
        << none;
    // useradd is present and readable here, so the single expected message shows that the failure
    // of login.defs alone ends the task.
    QTest::newRow("expiration read: a missing login.defs stops before useradd")
        << QStringLiteral("expiration read") << QVariantMap{{useradd, QByteArray("INACTIVE=3")}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/login.defs\": No such file or directory")
        << none;
    QTest::newRow("expiration read: a missing useradd file")
        << QStringLiteral("expiration read")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 5\n")}} << notInstalled << 0
        << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/default/useradd\": No such file or "
                          "directory")
        << none;
    // The invalid QVariant for login.defs demands that the file still doesn't exist: a failed
    // update must not create it.
    QTest::newRow("expiration update: a missing login.defs leaves useradd alone")
        << QStringLiteral("expiration update") << QVariantMap{{useradd, QByteArray("INACTIVE=3\n")}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/login.defs\": No such file or directory")
        << QVariantMap{{useradd, QByteArray("INACTIVE=3\n")}, {loginDefs, QVariant()}};
    // login.defs is the first file to be written, so the armed failure hits it and useradd must
    // keep INACTIVE=3.
    QTest::newRow("expiration update: a login.defs that cannot be written leaves both files")
        << QStringLiteral("expiration update")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 5\n")},
                       {useradd, QByteArray("INACTIVE=3\n")}}
        << notInstalled << 0 << QByteArray() << QStringLiteral("Disk quota exceeded")
        << TaskDescription::Failed
        << QStringLiteral("Unable to write file \"/etc/login.defs\": Disk quota exceeded")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 5\n")},
                       {useradd, QByteArray("INACTIVE=3\n")}};
    // The update works file by file. PASS_MAX_DAYS has already gone from 5 to 90 when useradd
    // turns out to be missing, and that change is kept although the task reports Failed.
    QTest::newRow("expiration update: a missing useradd file keeps the rewritten login.defs")
        << QStringLiteral("expiration update")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 5\n")}} << notInstalled << 0
        << QByteArray() << QString() << TaskDescription::Failed
        << QStringLiteral("Unable to read file \"/etc/default/useradd\": No such file or "
                          "directory")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 90\n")}, {useradd, QVariant()}};
    // The record has maxInterval but no value for the inactive period, so the INACTIVE=3 setting
    // is dropped and only its line end remains. Even a full success ends as DoneWithWarnings
    // because of the notice. No program is needed, hence notInstalled.
    QTest::newRow("expiration update: success ends with the notice")
        << QStringLiteral("expiration update")
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 5\n")},
                       {useradd, QByteArray("INACTIVE=3\n")}}
        << notInstalled << 0 << QByteArray() << QString() << TaskDescription::DoneWithWarnings
        << notice
        << QVariantMap{{loginDefs, QByteArray("PASS_MAX_DAYS 90\n")}, {useradd, QByteArray("\n")}};
}

void TestLocalPolicyTaskFailures::failures()
{
    runRow(TaskObserver::Synchronous);
}

// Qt Test finds the data function by the slot's name plus "_data", so this one only forwards to
// the shared table.
void TestLocalPolicyTaskFailures::failuresOnTheWorkerThread_data()
{
    failures_data();
}

// Repeats each row with the task run off the calling thread; status, message and files must come
// out the same.
void TestLocalPolicyTaskFailures::failuresOnTheWorkerThread()
{
    runRow(TaskObserver::Threaded);
}

// Sets up one row, lets the observer run one task and compares the report and the files. A failing
// QVERIFY or QCOMPARE returns from this function only, so the calling slots must do nothing after
// it.
void TestLocalPolicyTaskFailures::runRow(TaskObserver::Mode mode)
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, files);
    QFETCH(int, exitCode);
    QFETCH(int, sleepMs);
    QFETCH(QByteArray, extraShell);
    QFETCH(QString, failWrite);
    QFETCH(Status, status);
    QFETCH(QString, message);
    QFETCH(QVariantMap, filesAfter);

    // Has to live until the end of the function, since the file checks after the task still read
    // through it.
    SystemRootFixture fixture;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The marker is compared as the whole content, so a file holding exactly this text can't
        // be described by a row.
        if (it.value().toByteArray() == "<directory>")
            QVERIFY(fixture.makeDirectory(it.key()));
        else
            QVERIFY(fixture.writeFile(it.key(), it.value().toByteArray()));
    }
    // For notInstalled no fake is created, so the start of pam-auth-update itself fails.
    if (exitCode != notInstalled) {
        FakeProgramBehaviour behaviour;
        behaviour.exitCode = exitCode;
        behaviour.sleepMs = sleepMs;
        behaviour.extraShell = extraShell;
        // Written for exit code 0 as well, which is what the row about a warning of a done task
        // relies on.
        behaviour.standardError = "failure";
        QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));
    }
    // Armed after the fixture has set up its files, so that the next atomic write is the one made
    // by the task.
    if (!failWrite.isEmpty())
        AtomicFileWriter::failNextWriteForTesting(failWrite);

    Module module(QStringLiteral("LocalPolicyTestModule"), nullptr);
    auto *element = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    element->setElementType(elementType(kind));
    module.elementNodes().append(element);
    // One record serves all update kinds, and each finds its own key in it. The values differ from
    // those in the rows' files: deny 3 to 5, minlen 8 to 10, days 5 to 90.
    const QVariantMap record{{QStringLiteral("deny"), 5},
                             {QStringLiteral("minlen"), 10},
                             {QStringLiteral("maxInterval"), 90}};

    TaskObserver *observer = TaskObserver::instance();
    observer->setMode(mode);
    // The observer is a singleton, so reports of earlier rows would otherwise break the count of
    // one below.
    observer->clearReports();
    observer->performTask(createTask(kind, element, record));
    // In threaded mode performTask() can return before the task has ended. Reports and files may
    // only be looked at after this wait.
    observer->waitForIdle();

    const QList<TaskReport> reports = observer->reports();
    // Also guards first() below, which must not be called on an empty list.
    QCOMPARE(reports.size(), 1);
    const TaskReport report = reports.first();
    QVERIFY(report.runCompleted);
    QVERIFY(!report.skipped);
    QCOMPARE(report.status, status);
    // The match yields only true or false, so the real message is passed along to make a failed
    // row readable.
    QVERIFY2(matchesPattern(report.message, message), qPrintable(report.message));
    // Only the paths listed in the row are compared; changes to other files go unnoticed.
    for (auto it = filesAfter.cbegin(); it != filesAfter.cend(); ++it) {
        if (!it.value().isValid())
            QVERIFY2(!fixture.exists(it.key()), qPrintable(it.key()));
        else
            QCOMPARE(fixture.readFile(it.key()), it.value().toByteArray());
    }
}

OVK_TEST_GUILESS_MAIN(TestLocalPolicyTaskFailures)
#include "tst_localpolicytaskfailures.moc"
