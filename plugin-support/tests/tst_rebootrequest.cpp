// Tests the reboot request: the tool's arguments and environment, and how failures are reported.
#include "rebootrequest.h"

#include <ovktest/modalresponder.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QElapsedTimer>

#include <memory>

// Runs RebootRequest against a fake tool in a temporary system root, so nothing is rebooted. The
// tests check the environment that reaches the tool and the warning box shown on failure, which a
// ModalResponder answers and records. The request reads the process environment, so init() saves
// the two variables that the tests change and cleanup() puts them back after each row.
class TestRebootRequest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runtimeDirectory_data();
    void runtimeDirectory();
    void unsetRuntimeDirectoryStaysUnset();
    void failures_data();
    void failures();

private:
    std::unique_ptr<SystemRootFixture> m_root;
    QByteArray m_savedSudoUid;
    QByteArray m_savedRuntimeDirectory;
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so these
    // flags are needed to restore the right one of the two.
    bool m_hadSudoUid = false;
    bool m_hadRuntimeDirectory = false;
};

namespace {

// Written out here and not taken from tool(), so that a changed path makes the tests fail.
const QString toolPath = QStringLiteral("/usr/bin/vorn-wmfunc");

void setVariable(const char *name, bool set, const QByteArray &value)
{
    if (set)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

void TestRebootRequest::init()
{
    m_hadSudoUid = qEnvironmentVariableIsSet("SUDO_UID");
    m_savedSudoUid = qgetenv("SUDO_UID");
    m_hadRuntimeDirectory = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_savedRuntimeDirectory = qgetenv("XDG_RUNTIME_DIR");
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
}

void TestRebootRequest::cleanup()
{
    m_root.reset();
    setVariable("SUDO_UID", m_hadSudoUid, m_savedSudoUid);
    setVariable("XDG_RUNTIME_DIR", m_hadRuntimeDirectory, m_savedRuntimeDirectory);
}

void TestRebootRequest::runtimeDirectory_data()
{
    QTest::addColumn<bool>("sudoUidSet");
    QTest::addColumn<QByteArray>("sudoUid");
    QTest::addColumn<QString>("expected");

    // Differs from the directories built from a SUDO_UID below, so a row shows which of the two
    // was used.
    const QString inherited = QStringLiteral("/run/user/4242");
    QTest::newRow("a numeric SUDO_UID names the runtime directory")
        << true << QByteArray("1000") << QStringLiteral("/run/user/1000");
    // 4294967295, the largest unsigned 32-bit number, has just the ten digits that the pattern
    // allows at most.
    QTest::newRow("a SUDO_UID of ten digits is still taken")
        << true << QByteArray("4294967295") << QStringLiteral("/run/user/4294967295");
    QTest::newRow("a SUDO_UID of eleven digits leaves the inherited directory")
        << true << QByteArray("10000000000") << inherited;
    // Put into /run/user/%1 as it stands, this value would lead to /run/tmp/evil.
    QTest::newRow("a SUDO_UID with a path in it leaves the inherited directory")
        << true << QByteArray("0/../../tmp/evil") << inherited;
    // The pattern ends in \z and not in $, because $ would also match before a final newline.
    QTest::newRow("a SUDO_UID with a trailing newline leaves the inherited directory")
        << true << QByteArray("1000\n") << inherited;
    QTest::newRow("a negative SUDO_UID leaves the inherited directory")
        << true << QByteArray("-1") << inherited;
    QTest::newRow("an empty SUDO_UID leaves the inherited directory")
        << true << QByteArray() << inherited;
    QTest::newRow("an unset SUDO_UID leaves the inherited directory")
        << false << QByteArray() << inherited;
}

void TestRebootRequest::runtimeDirectory()
{
    QFETCH(bool, sudoUidSet);
    QFETCH(QByteArray, sudoUid);
    QFETCH(QString, expected);

    // Must be set before perform(), which reads the caller's environment at the time of the call.
    setVariable("SUDO_UID", sudoUidSet, sudoUid);
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    // Shows that the caller's other variables still reach the tool when the runtime directory is
    // replaced.
    qputenv("OVK_REBOOT_CALLER", "kept");
    FakeProgramBehaviour behaviour;
    behaviour.recordedEnvironment
        = QStringList{QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("OVK_REBOOT_CALLER")};
    QVERIFY(m_root->fakeProgram(toolPath, behaviour));

    ModalResponder responder;
    QVERIFY(RebootRequest::perform(nullptr));
    qunsetenv("OVK_REBOOT_CALLER");

    // A successful request shows no box.
    QVERIFY(responder.seen().isEmpty());
    QCOMPARE(m_root->calls(toolPath), QList<QStringList>{{QStringLiteral("VORNWM_REBOOT")}});
    const QList<QMap<QString, QString>> environments = m_root->callEnvironments(toolPath);
    QCOMPARE(environments.size(), 1);
    QCOMPARE(environments.first().value(QStringLiteral("XDG_RUNTIME_DIR")), expected);
    QCOMPARE(environments.first().value(QStringLiteral("OVK_REBOOT_CALLER")),
             QStringLiteral("kept"));
}

void TestRebootRequest::unsetRuntimeDirectoryStaysUnset()
{
    // Starts out empty, so XDG_RUNTIME_DIR can appear only if environment() adds it. A SUDO_UID
    // that does not match must leave it missing, not set it to an empty or partial path.
    QProcessEnvironment caller;
    caller.insert(QStringLiteral("SUDO_UID"), QStringLiteral("1000; reboot"));
    QVERIFY(!RebootRequest::environment(caller).contains(QStringLiteral("XDG_RUNTIME_DIR")));
    caller.insert(QStringLiteral("SUDO_UID"), QStringLiteral("1000"));
    QCOMPARE(RebootRequest::environment(caller).value(QStringLiteral("XDG_RUNTIME_DIR")),
             QStringLiteral("/run/user/1000"));
}

void TestRebootRequest::failures_data()
{
    QTest::addColumn<bool>("toolPresent");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("a missing tool is reported")
        << false << 0 << QByteArray() << 0
        << QStringLiteral("The reboot tool /usr/bin/vorn-wmfunc could not be started: ");
    QTest::newRow("a tool that fails is reported with its exit code")
        << true << 2 << QByteArray() << 0
        << QStringLiteral("The reboot tool /usr/bin/vorn-wmfunc failed with exit code 2.");
    // The newline that ends the tool's output is missing from the expected text, as
    // failureMessage() trims the output.
    QTest::newRow("a tool that fails is reported with what it said")
        << true << 1 << QByteArray("no window manager\n") << 0
        << QStringLiteral("The reboot tool /usr/bin/vorn-wmfunc failed with exit code 1:\n"
                          "no window manager");
    // The fixture caps every wait at one second.
    QTest::newRow("a tool that outlives the wait is killed and reported")
        << true << 0 << QByteArray() << 4000
        << QStringLiteral(
               "The reboot tool /usr/bin/vorn-wmfunc did not finish in time and was stopped.");
}

void TestRebootRequest::failures()
{
    QFETCH(bool, toolPresent);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errorOutput);
    QFETCH(int, sleepMs);
    QFETCH(QString, expectedText);

    // Without a fake at its path the tool cannot be started, which is the case of the first row.
    if (toolPresent) {
        FakeProgramBehaviour behaviour;
        behaviour.exitCode = exitCode;
        behaviour.standardError = errorOutput;
        behaviour.sleepMs = sleepMs;
        QVERIFY(m_root->fakeProgram(toolPath, behaviour));
    }

    ModalResponder responder;
    // Set up before perform(), because the warning box blocks until it is answered.
    responder.clickButton(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!RebootRequest::perform(nullptr));
    // With a sleep of 4000 ms the call must return within 3000 ms: the capped wait of one second
    // and the kill fit in, the full sleep does not.
    if (sleepMs > 0)
        QVERIFY2(clock.elapsed() < sleepMs - 1000, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(responder.seen().size(), 1);
    const ModalResponder::Seen box = responder.seen().first();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.title, QStringLiteral("Warning"));
    // For a missing tool the message ends in the error text from QProcess, so only its beginning
    // is compared, and something must follow it.
    if (toolPresent)
        QCOMPARE(box.text, expectedText);
    else
        QVERIFY2(box.text.startsWith(expectedText) && box.text.size() > expectedText.size(),
                 qPrintable(box.text));
    // A tool killed for taking too long has still recorded its call; a missing one has none.
    QCOMPARE(m_root->calls(toolPath).size(), toolPresent ? 1 : 0);
}

OVK_TEST_MAIN(TestRebootRequest)
#include "tst_rebootrequest.moc"
