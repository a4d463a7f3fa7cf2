// Tests of the shared policy task frame: program messages, statuses, record copies.
#include "localpolicyprogrammessages.h"
#include "localpolicytaskframe.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovk/tasks.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QtTest>

using Status = TaskDescription::TaskStatus;
// Both enums are used as column types in the data functions, which need them as metatypes.
Q_DECLARE_METATYPE(LocalPolicyProgramMessages::Outcome)
Q_DECLARE_METATYPE(TaskDescription::TaskStatus)

class TestLocalPolicyTaskFrame : public QObject
{
    Q_OBJECT

private slots:
    void runProgram_data();
    void runProgram();
    void runProgramPassesArgumentsUntouched();
    void runProgramWithEnvironment();
    void joinMessages_data();
    void joinMessages();
    void combineStatuses_data();
    void combineStatuses();
    void splitOptions_data();
    void splitOptions();
    void copyRecordIntoElement_data();
    void copyRecordIntoElement();
};

// The messages for a program that didn't start or finish hold a Qt error text in the middle, so
// the table gives only their start and end. For an exit code the whole text is known and stands in
// messageStart.
void TestLocalPolicyTaskFrame::runProgram_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<QByteArray>("extraShell");
    QTest::addColumn<LocalPolicyProgramMessages::Outcome>("result");
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<QString>("messageEnd");

    QTest::newRow("a program that exits with 0 succeeds")
        << true << QByteArray() << 0 << 0 << QByteArray() << LocalPolicyProgramMessages::Succeeded
        << QString() << QString();
    // The exit code alone decides about success; text on standard error doesn't turn it into a
    // failure.
    QTest::newRow("error output with exit code 0 is no failure")
        << true << QByteArray("warning: x\n") << 0 << 0 << QByteArray()
        << LocalPolicyProgramMessages::Succeeded << QString() << QString();
    // The error output stands between the quotes exactly as written, with its two leading blanks
    // and its line end. This is why the closing quote follows on a line of its own.
    QTest::newRow("a non-zero exit code quotes the error output, trimmed outside the quotes")
        << true << QByteArray("  broken profile\n") << 3 << 0 << QByteArray()
        << LocalPolicyProgramMessages::FailedWithExitCode
        << QStringLiteral("Process: \"pam-auth-update --package\". Exit code: 3.\n\"  broken "
                          "profile\n\"")
        << QString();
    // With installed set to false no fake is created, so the exit code and sleep columns have no
    // effect in this row.
    QTest::newRow("a missing program is not started")
        << false << QByteArray() << 0 << 0 << QByteArray() << LocalPolicyProgramMessages::NotStarted
        << QStringLiteral("Process: \"pam-auth-update --package\". Error: ")
        << QStringLiteral(".\n\"Not started\"");
    // The sleep of 5000 ms must stay longer than the runner's default wait, as the test sets no
    // wait of its own.
    QTest::newRow("a program that outlasts the wait is not finished")
        << true << QByteArray() << 0 << 5000 << QByteArray()
        << LocalPolicyProgramMessages::NotFinished
        << QStringLiteral("Process: \"pam-auth-update --package\". Error: ")
        << QStringLiteral(".\n\"Not finished\"");
    // SIGKILL can't be caught, so the shell ends without an exit code of its own. The outcome has
    // to be NotFinished, the same as for a timeout.
    QTest::newRow("a program killed by a signal is not finished")
        << true << QByteArray() << 0 << 0 << QByteArray("kill -KILL $$")
        << LocalPolicyProgramMessages::NotFinished
        << QStringLiteral("Process: \"pam-auth-update --package\". Error: ")
        << QStringLiteral(".\n\"Not finished\"");
}

// Runs the fake once and checks outcome() and failureMessage() against the same result. The checks
// then split three ways: success has no message, an exit code has a fully known one, and the other
// outcomes have one built around Qt's error text.
void TestLocalPolicyTaskFrame::runProgram()
{
    QFETCH(bool, installed);
    QFETCH(QByteArray, standardError);
    QFETCH(int, exitCode);
    QFETCH(int, sleepMs);
    QFETCH(QByteArray, extraShell);
    QFETCH(LocalPolicyProgramMessages::Outcome, result);
    QFETCH(QString, messageStart);
    QFETCH(QString, messageEnd);

    SystemRootFixture fixture;
    QVERIFY(fixture.isValid());
    if (installed) {
        FakeProgramBehaviour behaviour;
        behaviour.standardError = standardError;
        behaviour.exitCode = exitCode;
        behaviour.sleepMs = sleepMs;
        behaviour.extraShell = extraShell;
        QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update"), behaviour));
    }

    const ProgramRunner runner(QStringLiteral("pam-auth-update"), {QStringLiteral("--package")});
    const ProgramRunner::Result run = runner.run();
    QCOMPARE(LocalPolicyProgramMessages::outcome(run), result);
    // Exactly one call with one argument is expected, also for the rows that time out or are
    // killed. The fake therefore has to record its call before it sleeps or runs the extra shell
    // line.
    if (installed)
        QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
                 QList<QStringList>{{QStringLiteral("--package")}});
    // A success yields an empty failure message, but the error output must still be in the result,
    // so that a caller can show it as a warning.
    if (result == LocalPolicyProgramMessages::Succeeded) {
        QCOMPARE(LocalPolicyProgramMessages::failureMessage(runner, run), QString());
        QCOMPARE(QString::fromLocal8Bit(run.standardError), QString::fromLocal8Bit(standardError));
        QCOMPARE(run.exitCode, 0);
        return;
    }
    const QString message = LocalPolicyProgramMessages::failureMessage(runner, run);
    QVERIFY2(message.startsWith(messageStart), qPrintable(message));
    QVERIFY2(message.endsWith(messageEnd), qPrintable(message));
    // The start and end checks above would let extra text in between pass; here the text is known
    // in full and is compared as a whole.
    if (result == LocalPolicyProgramMessages::FailedWithExitCode) {
        QCOMPARE(message, messageStart);
        QCOMPARE(run.exitCode, exitCode);
    } else {
        // The start check below would also accept an empty error text, so it is ruled out before
        // contains(), which is true for an empty string.
        QVERIFY(!run.errorString.isEmpty());
        QVERIFY(message.contains(run.errorString));
        // QProcess numbers its errors from 0, which is FailedToStart, so 0 has to count as a real
        // error here.
        QVERIFY(LocalPolicyProgramMessages::processError(run) >= 0);
    }
}

// Shows that arguments reach the program one by one and not through a shell: a blank doesn't split
// one, "$HOME;ls" is neither expanded nor run, and the empty one isn't dropped.
void TestLocalPolicyTaskFrame::runProgramPassesArgumentsUntouched()
{
    SystemRootFixture fixture;
    FakeProgramBehaviour behaviour;
    behaviour.exitCode = 1;
    behaviour.standardError = "no";
    QVERIFY(fixture.fakeProgram(QStringLiteral("chage"), behaviour));
    // The "%3" is there because QString::arg() replaces such markers. A message built by chained
    // arg() calls could take one from an inserted argument for its own. The empty argument comes
    // last, so in the expected message it shows as a blank before the closing quote.
    const QStringList arguments{QStringLiteral("a b"), QStringLiteral("$HOME;ls"),
                                QStringLiteral("%3"), QString()};
    const ProgramRunner runner(QStringLiteral("chage"), arguments);
    const ProgramRunner::Result run = runner.run();
    QCOMPARE(LocalPolicyProgramMessages::outcome(run),
             LocalPolicyProgramMessages::FailedWithExitCode);
    QCOMPARE(fixture.calls(QStringLiteral("chage")), QList<QStringList>{arguments});
    // A placeholder inside an argument stays as it is in the message.
    QCOMPARE(LocalPolicyProgramMessages::failureMessage(runner, run),
             QStringLiteral("Process: \"chage a b $HOME;ls %3 \". Exit code: 1.\n\"no\""));
}

// Checks that a variable set on the runner is seen by the started program itself, not just stored
// in the runner.
void TestLocalPolicyTaskFrame::runProgramWithEnvironment()
{
    SystemRootFixture fixture;
    FakeProgramBehaviour behaviour;
    // Names the variables whose values the fake notes for each call; callEnvironments() gives them
    // back below.
    behaviour.recordedEnvironment = QStringList{QStringLiteral("LC_ALL")};
    QVERIFY(fixture.fakeProgram(QStringLiteral("systemctl"), behaviour));
    // Starts from the current environment so that PATH and the other variables are still there
    // beside the changed LC_ALL.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ProgramRunner runner(QStringLiteral("systemctl"), {QStringLiteral("is-enabled")});
    runner.setEnvironment(environment);
    QCOMPARE(LocalPolicyProgramMessages::outcome(runner.run()),
             LocalPolicyProgramMessages::Succeeded);
    const QList<QMap<QString, QString>> environments
        = fixture.callEnvironments(QStringLiteral("systemctl"));
    // One run must give one recorded environment; the check also protects first() on the next
    // line.
    QCOMPARE(environments.size(), 1);
    QCOMPARE(environments.first().value(QStringLiteral("LC_ALL")), QStringLiteral("C"));
}

// The line end is a separator and not a terminator: it appears only between two texts that are
// both non-empty, so a lone message gets no blank line before or after it.
void TestLocalPolicyTaskFrame::joinMessages_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("joined");

    QTest::newRow("two texts are joined by one line end")
        << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("a\nb");
    QTest::newRow("an empty first text adds no line end")
        << QString() << QStringLiteral("b") << QStringLiteral("b");
    QTest::newRow("an empty second text adds no line end")
        << QStringLiteral("a") << QString() << QStringLiteral("a");
    QTest::newRow("two empty texts stay empty") << QString() << QString() << QString();
}

void TestLocalPolicyTaskFrame::joinMessages()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, joined);
    QCOMPARE(LocalPolicyTaskFrame::joinMessages(first, second), joined);
}

// The two lists don't run in parallel. Done adds a status but no text, so the row with a warning
// has two statuses and one message.
void TestLocalPolicyTaskFrame::combineStatuses_data()
{
    QTest::addColumn<QList<Status>>("statuses");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");

    // Without a warning or failure the text that the task already had must stay, here "earlier".
    QTest::newRow("all done keeps the earlier message")
        << QList<Status>{TaskDescription::Done, TaskDescription::Done} << QStringList()
        << TaskDescription::Done << QStringLiteral("earlier");
    QTest::newRow("nothing collected is done")
        << QList<Status>() << QStringList() << TaskDescription::Done << QStringLiteral("earlier");
    // The collected text replaces "earlier" instead of being added to it.
    QTest::newRow("a warning gives done with warnings and its text")
        << QList<Status>{TaskDescription::Done, TaskDescription::DoneWithWarnings}
        << QStringList{QStringLiteral("w")} << TaskDescription::DoneWithWarnings
        << QStringLiteral("w");
    // The worst status wins, but no text is lost: the warning is kept in front of the two
    // failures, in the order in which they were collected.
    QTest::newRow("a failure wins over a warning, all texts on their own lines")
        << QList<Status>{TaskDescription::DoneWithWarnings, TaskDescription::Failed,
                         TaskDescription::Failed}
        << QStringList{QStringLiteral("w"), QStringLiteral("f1"), QStringLiteral("f2")}
        << TaskDescription::Failed << QStringLiteral("w\nf1\nf2");
}

void TestLocalPolicyTaskFrame::combineStatuses()
{
    QFETCH(QList<Status>, statuses);
    QFETCH(QStringList, messages);
    QFETCH(Status, status);
    QFETCH(QString, message);

    // A bare description is enough, since the function works on status and message alone. The
    // message is set first to show whether it is kept or replaced.
    TaskDescription task;
    task.setMessage(QStringLiteral("earlier"));
    LocalPolicyTaskFrame::combineStatuses(task, statuses, messages);
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
}

void TestLocalPolicyTaskFrame::splitOptions_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QStringList>("keys");

    // Runs of blanks and tabs count as one separator, and those at the ends give no empty tokens.
    // A token without an equals sign, such as per_user, is its own key.
    QTest::newRow("options with blanks and tabs around them")
        << QStringLiteral(" \tonerr=fail  deny=3\tper_user ")
        << QStringList{QStringLiteral("onerr=fail"), QStringLiteral("deny=3"),
                       QStringLiteral("per_user")}
        << QStringList{QStringLiteral("onerr"), QStringLiteral("deny"), QStringLiteral("per_user")};
    QTest::newRow("no options") << QString() << QStringList() << QStringList();
    // "a=b=c" stays one token and its key is "a", with "b=c" left as the value. "=x" is kept as a
    // token although its key is empty.
    QTest::newRow("the key ends at the first equals sign")
        << QStringLiteral("a=b=c =x") << QStringList{QStringLiteral("a=b=c"), QStringLiteral("=x")}
        << QStringList{QStringLiteral("a"), QString()};
}

void TestLocalPolicyTaskFrame::splitOptions()
{
    QFETCH(QString, options);
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, keys);
    const QStringList split = LocalPolicyTaskFrame::splitOptions(options);
    QCOMPARE(split, tokens);
    // The keys are taken from the tokens actually split, so both functions are checked together
    // and in order.
    QStringList splitKeys;
    for (const QString &token : split)
        splitKeys.append(LocalPolicyTaskFrame::optionKey(token));
    QCOMPARE(splitKeys, keys);
}

// The record is copied only when the update ended as Done or DoneWithWarnings, the module isn't
// paranoid and the element already has a record. Each of the last three rows breaks one of these
// conditions.
void TestLocalPolicyTaskFrame::copyRecordIntoElement_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("elementHasRecord");
    QTest::addColumn<bool>("copied");

    QTest::newRow("a done update replaces the element's record")
        << false << TaskDescription::Done << true << true;
    QTest::newRow("an update with warnings replaces it too")
        << false << TaskDescription::DoneWithWarnings << true << true;
    QTest::newRow("a failed update leaves it") << false << TaskDescription::Failed << true << false;
    QTest::newRow("a paranoid module leaves it") << true << TaskDescription::Done << true << false;
    // The copied column plays no part here, because the test ends once it has seen that the
    // element still has no record.
    QTest::newRow("an element without a record gets none")
        << false << TaskDescription::Done << false << false;
}

void TestLocalPolicyTaskFrame::copyRecordIntoElement()
{
    QFETCH(bool, paranoid);
    QFETCH(Status, status);
    QFETCH(bool, elementHasRecord);
    QFETCH(bool, copied);

    Module module(QStringLiteral("TestModule"), nullptr);
    // The flag is set only for the paranoid row; the other rows cover a module that has no such
    // entry at all.
    if (paranoid)
        module.setData(QStringLiteral("paranoid"), true);
    auto *element = new OrdinaryElement(module, Module::isAdministratorHierarchy);
    module.elementNodes().append(element);
    ElementData old;
    old.insert(QStringLiteral("minlen"), 8);
    // This key is absent from the new record, so a merge can be told from a replacement: after a
    // copy the element must hold minlen 10 and no "gone".
    old.insert(QStringLiteral("gone"), true);
    if (elementHasRecord)
        element->setElementData(new ElementData(old));

    auto *record = new ElementData;
    record->insert(QStringLiteral("minlen"), 10);
    UpdateTask task(element, record);
    // The task is never run. Its status is set by hand, because the function decides by the status
    // the task ended with.
    task.setStatus(status);
    LocalPolicyTaskFrame::copyRecordIntoElement(task);

    if (!elementHasRecord) {
        QVERIFY(!element->elementData());
        return;
    }
    // The element must not share the pointer with the task: it needs a copy of its own that stays
    // valid whatever happens to the task's record.
    QVERIFY(element->elementData() != record);
    // Compares contents, not pointers: the new record after a copy, otherwise the old one with
    // both of its keys.
    QCOMPARE(*element->elementData(), copied ? *record : old);
}

OVK_TEST_GUILESS_MAIN(TestLocalPolicyTaskFrame)
#include "tst_localpolicytaskframe.moc"
