// Tests running programs: arguments, environment, closed input, waits and results.
#include "programrunner.h"

#include <ovk/systemroot.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QElapsedTimer>

#include <memory>

// Runs fake programs, placed in a temporary system root, through ProgramRunner and checks both the
// Result and what the fakes recorded of their calls. A test first describes a fake's behaviour
// (exit code, outputs, sleep, extra shell code), then installs it, runs it and compares. Since
// run() finds its program and its wait limits through SystemRoot, the fixture has to exist before
// a runner is run, and init() creates it.
class TestProgramRunner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void result_data();
    void result();
    void argumentsReachTheProgramAsTheyStand();
    void programResolvesThroughTheSystemRoot();
    void environment_data();
    void environment();
    void standardInputIsClosedAtStart();
    void missingProgramDoesNotStart();
    void waits_data();
    void waits();
    void programEndedBySignalCrashed();

private:
    std::unique_ptr<SystemRootFixture> m_root;
};

void TestProgramRunner::init()
{
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
}

void TestProgramRunner::cleanup()
{
    // Qt Test calls init() and cleanup() around each data row, so no fake program or recorded call
    // passes from one row to the next.
    m_root.reset();
}

void TestProgramRunner::result_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardOutput");
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<bool>("succeeded");

    QTest::newRow("a program that succeeds gives both outputs")
        << 0 << QByteArray("out\nput\n") << QByteArray("err\n") << true;
    // Exit code 3 makes succeeded() false by itself; the run still counts as started and finished,
    // and not as crashed.
    QTest::newRow("a program that fails gives its exit code and both outputs")
        << 3 << QByteArray("partial\n") << QByteArray("tool: no such device\n") << false;
    QTest::newRow("a silent success gives empty outputs")
        << 0 << QByteArray() << QByteArray() << true;
}

void TestProgramRunner::result()
{
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardOutput);
    QFETCH(QByteArray, standardError);
    QFETCH(bool, succeeded);

    FakeProgramBehaviour behaviour;
    behaviour.exitCode = exitCode;
    behaviour.standardOutput = standardOutput;
    behaviour.standardError = standardError;
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool"), behaviour));

    const ProgramRunner::Result result = ProgramRunner(QStringLiteral("tool")).run();
    QVERIFY(result.started);
    QVERIFY(result.finished);
    QVERIFY(!result.timedOut);
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.standardOutput, standardOutput);
    QCOMPARE(result.standardError, standardError);
    QCOMPARE(result.succeeded(), succeeded);
}

void TestProgramRunner::argumentsReachTheProgramAsTheyStand()
{
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool")));
    // A shell would split the second argument, expand the third and trip over the quotes in the
    // last. The empty one must arrive too, or the recorded list would be one entry short.
    const QStringList arguments{QStringLiteral("-u"), QStringLiteral("two words"),
                                QStringLiteral("$(touch /tmp/x); rm -rf *"), QString(),
                                QStringLiteral("'\"`")};
    ProgramRunner runner(QStringLiteral("tool"), arguments);
    QVERIFY(runner.run().succeeded());
    QCOMPARE(m_root->calls(QStringLiteral("tool")), QList<QStringList>{arguments});
}

void TestProgramRunner::programResolvesThroughTheSystemRoot()
{
    QVERIFY(m_root->fakeProgram(QStringLiteral("/usr/sbin/quotaon")));
    QVERIFY(m_root->fakeProgram(QStringLiteral("/opt/vendor/bin/helper")));

    // A bare name is found in the root's /usr/sbin, while an absolute path is looked up at that
    // same path below the root. The call log names both by their last path component.
    QVERIFY(ProgramRunner(QStringLiteral("quotaon"), {QStringLiteral("-u")}).run().succeeded());
    QVERIFY(ProgramRunner(QStringLiteral("/opt/vendor/bin/helper")).run().succeeded());
    QCOMPARE(m_root->callLog(),
             QStringList({QStringLiteral("quotaon -u"), QStringLiteral("helper")}));
}

void TestProgramRunner::environment_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("expectedInherited");
    QTest::addColumn<QString>("expectedExtra");

    QTest::newRow("an extra variable comes on top of the inherited environment")
        << false << QStringLiteral("inherited") << QStringLiteral("extra");
    QTest::newRow("a replaced environment drops what was inherited")
        << true << QString() << QStringLiteral("extra");
}

void TestProgramRunner::environment()
{
    QFETCH(bool, replace);
    QFETCH(QString, expectedInherited);
    QFETCH(QString, expectedExtra);

    // Set in the test's own process before run(), which reads the system environment only when it
    // is called.
    qputenv("OVK_RUNNER_INHERITED", "inherited");
    FakeProgramBehaviour behaviour;
    behaviour.recordedEnvironment
        = QStringList{QStringLiteral("OVK_RUNNER_INHERITED"), QStringLiteral("OVK_RUNNER_EXTRA")};
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool"), behaviour));

    ProgramRunner runner(QStringLiteral("tool"));
    if (replace) {
        QProcessEnvironment environment;
        // The replacing environment holds PATH alone, so the inherited variable cannot come
        // through. The extra variable is added by run() on top of either environment.
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        runner.setEnvironment(environment);
    }
    runner.insertEnvironment(QStringLiteral("OVK_RUNNER_EXTRA"), QStringLiteral("extra"));
    QVERIFY(runner.run().succeeded());
    qunsetenv("OVK_RUNNER_INHERITED");

    const QList<QMap<QString, QString>> environments
        = m_root->callEnvironments(QStringLiteral("tool"));
    QCOMPARE(environments.size(), 1);
    QCOMPARE(environments.first().value(QStringLiteral("OVK_RUNNER_INHERITED")), expectedInherited);
    QCOMPARE(environments.first().value(QStringLiteral("OVK_RUNNER_EXTRA")), expectedExtra);
}

void TestProgramRunner::standardInputIsClosedAtStart()
{
    // A program reading its input would hang until the wait ran out if input stayed open.
    FakeProgramBehaviour behaviour;
    // cat copies its input until end of file. With the input closed it ends at once and leaves an
    // empty file, whose existence shows that cat did run.
    behaviour.extraShell = "cat > \"$OVK_ROOT/input\"";
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool"), behaviour));
    const ProgramRunner::Result result = ProgramRunner(QStringLiteral("tool")).run();
    QVERIFY(result.succeeded());
    QVERIFY(m_root->exists(QStringLiteral("/input")));
    QCOMPARE(m_root->readFile(QStringLiteral("/input")), QByteArray());
}

void TestProgramRunner::missingProgramDoesNotStart()
{
    const ProgramRunner::Result result = ProgramRunner(QStringLiteral("/usr/bin/missing")).run();
    QVERIFY(!result.started);
    QVERIFY(!result.finished);
    // A program that cannot be started is an error of its own, not a timeout, so callers can tell
    // the two apart by this flag.
    QVERIFY(!result.timedOut);
    QVERIFY(!result.succeeded());
    QVERIFY(!result.errorString.isEmpty());
}

void TestProgramRunner::waits_data()
{
    QTest::addColumn<int>("waitCap");
    QTest::addColumn<int>("wait");
    QTest::addColumn<int>("finishWait");
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<bool>("timedOut");

    // The waits of 300 ms run out long before the sleep of 3000 ms does, and the cap of 0 leaves
    // those waits to decide.
    QTest::newRow("a program that outlives its wait is killed") << 0 << 300 << 300 << 3000 << true;
    // The default wait of 30000 ms would outlast the sleep of 3000 ms, so a timeout here can come
    // only from the cap of 500 ms.
    QTest::newRow("the system root's wait cap shortens the production wait")
        << 500 << ProgramRunner::defaultWaitMilliseconds << ProgramRunner::defaultWaitMilliseconds
        << 3000 << true;
    // The sleep of 800 ms is longer than the 300 ms given to setWait(), so the program finishes
    // only if setFinishWait() replaced the finish wait.
    QTest::newRow("without a time limit the finish is waited for")
        << 0 << 300 << ProgramRunner::noWaitLimit << 800 << false;
}

void TestProgramRunner::waits()
{
    QFETCH(int, waitCap);
    QFETCH(int, wait);
    QFETCH(int, finishWait);
    QFETCH(int, sleepMs);
    QFETCH(bool, timedOut);

    // Must come before run(), which asks SystemRoot for the limit of both waits.
    SystemRoot::setWaitCap(waitCap);
    FakeProgramBehaviour behaviour;
    behaviour.sleepMs = sleepMs;
    behaviour.standardOutput = "before the wait\n";
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool"), behaviour));

    ProgramRunner runner(QStringLiteral("tool"));
    runner.setWait(wait);
    // Has to follow setWait(), which sets the finish wait as well.
    runner.setFinishWait(finishWait);
    QElapsedTimer clock;
    clock.start();
    const ProgramRunner::Result result = runner.run();

    QVERIFY(result.started);
    QCOMPARE(result.timedOut, timedOut);
    QCOMPARE(result.finished, !timedOut);
    QCOMPARE(result.succeeded(), !timedOut);
    if (timedOut) {
        // For a sleep of 3000 ms the run must return within 2000 ms. That is ample for a wait of
        // 300 or 500 ms and the kill, yet too short for the program to have ended by itself.
        QVERIFY2(clock.elapsed() < sleepMs - 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!result.errorString.isEmpty());
    }
}

void TestProgramRunner::programEndedBySignalCrashed()
{
    FakeProgramBehaviour behaviour;
    // $$ is the shell's own process number, so the fake ends itself with SIGKILL, which no program
    // can catch.
    behaviour.extraShell = "kill -KILL $$";
    QVERIFY(m_root->fakeProgram(QStringLiteral("tool"), behaviour));
    const ProgramRunner::Result result = ProgramRunner(QStringLiteral("tool")).run();
    QVERIFY(result.started);
    // Ending by a signal within the wait is still finishing; crashed is what tells it from a
    // normal end.
    QVERIFY(result.finished);
    QVERIFY(result.crashed);
    QVERIFY(!result.timedOut);
    QVERIFY(!result.succeeded());
    // The number of SIGKILL.
    QCOMPARE(result.exitCode, 9);
}

OVK_TEST_GUILESS_MAIN(TestProgramRunner)
#include "tst_programrunner.moc"
