// The per-user expiration tasks: shadow entries of a fixture tree and a fake chage.
#include "localuserpolicypasswordexpirationelement.h"
#include "localuserpolicypasswordexpirationreadtask.h"
#include "localuserpolicypasswordexpirationupdatetask.h"

#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <cerrno>
#include <cstring>
#include <memory>

using Status = TaskDescription::TaskStatus;
// QTest keeps column values in a QVariant, so the enumeration has to be a known metatype before
// addColumn and QFETCH can use it. The macro needs global scope and therefore stands before the
// unnamed namespace.
Q_DECLARE_METATYPE(Status)

namespace {

// The accounts differ on purpose: dave has a hash in the second field instead of "x", erin has no
// line in the shadow data below, and mallory, used by some rows, is in neither.
const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n"
                          "alice:x:1000:1000:Alice:/home/alice:/bin/bash\n"
                          "bob:x:1001:1001:Bob:/home/bob:/bin/bash\n"
                          "carol:x:1002:1002:Carol:/home/carol:/bin/bash\n"
                          "dave:$6$salt$hash:1003:1003:Dave:/home/dave:/bin/bash\n"
                          "erin:x:1004:1004:Erin:/home/erin:/bin/bash\n"
                          "frank:x:1005:1005:Frank:/home/frank:/bin/bash\n";
// The numbers after the hash are last change, minimum, maximum, warning, inactivity and expiry
// date. Dave's entry is complete, so his refusal can come from the passwd field alone.
const QByteArray shadow = "root:*:19000:0:99999:7:::\n"
                          "alice:$6$salt$hash:19000:1:90:7:3:19500:\n"
                          "bob:$6$salt$hash:19000::::::\n"
                          "carol:!$6$salt$hash:19000:0:99999:7:::\n"
                          "dave:$6$salt$hash:19000:1:90:7:3:19500:\n"
                          "frank:$6$salt$hash:19000:0:0:0:0:0:\n";

// The expected text goes through the same strerror call as a system message would, so the
// comparison does not depend on the wording or locale of the C library.
QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestLocalUserPolicyPasswordExpiration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readShadowEntry_data();
    void readShadowEntry();
    void readIgnoresAStaleError();
    void updateRunsChage_data();
    void updateRunsChage();
    void updateFailures_data();
    void updateFailures();

private:
    // The caller owns the element, which refers to m_module and so has to be gone before cleanup()
    // runs.
    std::unique_ptr<LocalUserPolicyPasswordExpirationElement> user(const QString &name);

    // Declared before the module, so it is also destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<SystemRootFixture> m_root;
    std::unique_ptr<Module> m_module;
};

// Runs before every data row, so no row sees files or recorded program calls of another. A failed
// QVERIFY leaves early, and m_module then stays null.
void TestLocalUserPolicyPasswordExpiration::init()
{
    m_root = std::make_unique<SystemRootFixture>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/passwd"), passwd));
    QVERIFY(m_root->writeFile(QStringLiteral("/etc/shadow"), shadow, 0640));
    m_module = std::make_unique<Module>(QStringLiteral("LocalUserPolicyPasswordModule"), nullptr);
}

void TestLocalUserPolicyPasswordExpiration::cleanup()
{
    m_module.reset();
    m_root.reset();
}

// The title is the account name: a read task made for the element starts its record with it.
std::unique_ptr<LocalUserPolicyPasswordExpirationElement>
TestLocalUserPolicyPasswordExpiration::user(const QString &name)
{
    auto element = std::make_unique<LocalUserPolicyPasswordExpirationElement>(
        *m_module, Module::isAdministratorHierarchy);
    element->setTitle(name);
    return element;
}

// The record column holds the whole expected map, so a key that should be absent fails the row
// just as a wrong value does.
void TestLocalUserPolicyPasswordExpiration::readShadowEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariantMap>("record");

    // Alice's entry 19000:1:90:7:3:19500 gives minimum 1, maximum 90, warning 7, inactivity 3 and
    // expiry 19500. The last change, 19000, is not part of the record.
    QTest::newRow("an aged account reads all five settings")
        << "alice" << Status::Done << QString()
        << QVariantMap{{"name", "alice"},
                       {"maxInterval", qlonglong(90)},
                       {"minInterval", qlonglong(1)},
                       {"warningInterval", qlonglong(7)},
                       {"inactiveInterval", qlonglong(3)},
                       {"expireDate", qlonglong(19500)}};
    // Bob's fields after the last change are empty. Empty fields leave their keys out of the
    // record instead of storing a placeholder number.
    QTest::newRow("an account that never expires reads its name only")
        << "bob" << Status::Done << QString() << QVariantMap{{"name", "bob"}};
    // The "!" before the hash must not matter. Carol's inactivity and expiry fields are empty, so
    // two of the five keys are absent.
    QTest::newRow("a locked account reads its aging like any other")
        << "carol" << Status::Done << QString()
        << QVariantMap{{"name", "carol"},
                       {"maxInterval", qlonglong(99999)},
                       {"minInterval", qlonglong(0)},
                       {"warningInterval", qlonglong(7)}};
    QTest::newRow("zeros are settings, not gaps") << "frank" << Status::Done << QString()
                                                  << QVariantMap{{"name", "frank"},
                                                                 {"maxInterval", qlonglong(0)},
                                                                 {"minInterval", qlonglong(0)},
                                                                 {"warningInterval", qlonglong(0)},
                                                                 {"inactiveInterval", qlonglong(0)},
                                                                 {"expireDate", qlonglong(0)}};
    // The name stays in the record although the task fails, because it was put there before the
    // run.
    QTest::newRow("an account that keeps its hash in passwd is refused")
        << "dave" << Status::Failed << QStringLiteral("System not use /etc/shadow for this account")
        << QVariantMap{{"name", "dave"}};
    // Erin passes the passwd lookup and fails at the shadow one. An entry that is not found is no
    // system error, hence the text for error 0.
    QTest::newRow("an account without a shadow entry")
        << "erin" << Status::Failed
        << QStringLiteral("Internal error: getspnam() == 0\n") + errorText(0)
        << QVariantMap{{"name", "erin"}};
    // Mallory would fail both lookups; the message shows that the passwd one comes first.
    QTest::newRow("an account the system does not know")
        << "mallory" << Status::Failed
        << QStringLiteral("Internal error: getpwnum() == 0\n") + errorText(0)
        << QVariantMap{{"name", "mallory"}};
}

void TestLocalUserPolicyPasswordExpiration::readShadowEntry()
{
    QFETCH(QString, name);
    const auto element = user(name);
    LocalUserPolicyPasswordExpirationReadTask task(element.get());
    QCOMPARE(task.description(), QStringLiteral("Read user password expiration policy"));
    // The record has the name as soon as the task is constructed, before run() has looked anything
    // up.
    QCOMPARE(task.data()->map(), (QVariantMap{{"name", name}}));
    task.run();
    QVERIFY(task.runCompleted());
    QTEST(task.status(), "status");
    QTEST(task.message(), "message");
    QTEST(task.data()->map(), "record");
    // QVariant compares an int and a qlonglong of equal value as equal, so the map comparison
    // above would accept either. This loop pins the stored type of the settings; the name is a
    // string and is skipped.
    const QVariantMap &map = task.data()->map();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() != QLatin1String("name"))
            QCOMPARE(it.value().userType(), int(QMetaType::LongLong));
    }
}

void TestLocalUserPolicyPasswordExpiration::readIgnoresAStaleError()
{
    const auto element = user(QStringLiteral("mallory"));
    LocalUserPolicyPasswordExpirationReadTask task(element.get());
    // Set after the construction and directly before run(), so that this value is what the task
    // finds. If it reported a leftover errno, the message would end with the text for EACCES
    // instead of error 0.
    errno = EACCES;
    task.run();
    QCOMPARE(task.status(), Status::Failed);
    QCOMPARE(task.message(), QStringLiteral("Internal error: getpwnum() == 0\n") + errorText(0));

    // Erin gets past the first lookup, so this half covers the shadow lookup with a different
    // leftover value.
    const auto withoutShadow = user(QStringLiteral("erin"));
    LocalUserPolicyPasswordExpirationReadTask second(withoutShadow.get());
    errno = EIO;
    second.run();
    QCOMPARE(second.message(), QStringLiteral("Internal error: getspnam() == 0\n") + errorText(0));
}

// Each row pairs a record with the exact argument list: the options in a fixed order, the account
// name last.
void TestLocalUserPolicyPasswordExpiration::updateRunsChage_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("all five settings")
        << QVariantMap{{"name", "alice"},
                       {"maxInterval", qlonglong(90)},
                       {"minInterval", qlonglong(1)},
                       {"warningInterval", qlonglong(7)},
                       {"inactiveInterval", qlonglong(3)},
                       {"expireDate", qlonglong(19500)}}
        << QStringList{"--maxdays",  "90", "--mindays",    "1",     "--warndays", "7",
                       "--inactive", "3",  "--expiredate", "19500", "alice"};
    // Only the expiry date is present. Its 0 is passed on as a value, while the four absent
    // settings become -1.
    QTest::newRow("every absent setting is cleared with -1")
        << QVariantMap{{"name", "alice"}, {"expireDate", qlonglong(0)}}
        << QStringList{"--maxdays",  "-1", "--mindays",    "-1", "--warndays", "-1",
                       "--inactive", "-1", "--expiredate", "0",  "alice"};
    // These values are plain ints, not qlonglong as the read task stores them; 30 has to come out
    // as "30" all the same, and the absent minimum as "-1".
    QTest::newRow("ints from the editor are written like day counts")
        << QVariantMap{{"name", "bob"}, {"maxInterval", 30}, {"warningInterval", 0}}
        << QStringList{"--maxdays",  "30", "--mindays",    "-1", "--warndays", "0",
                       "--inactive", "-1", "--expiredate", "-1", "bob"};
    QTest::newRow("only the intervals, no expiry date")
        << QVariantMap{{"name", "carol"},
                       {"maxInterval", qlonglong(99999)},
                       {"minInterval", qlonglong(0)},
                       {"warningInterval", qlonglong(14)},
                       {"inactiveInterval", qlonglong(30)}}
        << QStringList{"--maxdays",  "99999", "--mindays",    "0",  "--warndays", "14",
                       "--inactive", "30",    "--expiredate", "-1", "carol"};
    // The account argument is an empty string, not left out, so the list still has eleven entries.
    QTest::newRow("a record without a name still runs chage with an empty account")
        << QVariantMap{{"minInterval", qlonglong(2)}}
        << QStringList{
               "--maxdays", "-1",           "--mindays", "2", "--warndays", "-1", "--inactive",
               "-1",        "--expiredate", "-1",        ""};
}

void TestLocalUserPolicyPasswordExpiration::updateRunsChage()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, arguments);
    // The fake program writes to standard error here. The checks below expect Done and an empty
    // message, so such output alone does not make an update fail.
    FakeProgramBehaviour behaviour;
    behaviour.standardError = "chage: a note\n";
    QVERIFY(m_root->fakeProgram(QStringLiteral("chage"), behaviour));
    const auto element = user(record.value(QStringLiteral("name")).toString());
    auto *data = new ElementData;
    // The whole map is replaced, so a row without a name really hands the task a record without
    // one.
    data->map() = record;
    LocalUserPolicyPasswordExpirationUpdateTask task(element.get(), data);
    QCOMPARE(task.description(), QStringLiteral("Update user password expiration policy"));
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), Status::Done);
    QCOMPARE(task.message(), QString());
    // The recorded calls are compared with a list of one entry, which also proves that chage ran
    // exactly once.
    QCOMPARE(m_root->calls(QStringLiteral("chage")), QList<QStringList>{arguments});
}

// The exit code, error output and delay describe the fake program, so they are not read where
// "installed" is false.
void TestLocalUserPolicyPasswordExpiration::updateFailures_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<int>("sleepMs");
    QTest::addColumn<QString>("message");

    // The record in updateFailures() has just the name and expireDate 19500, so the other four
    // options are -1 in every message.
    const QString command = QStringLiteral("chage --maxdays -1 --mindays -1 --warndays -1 "
                                           "--inactive -1 --expiredate 19500 alice");
    QTest::newRow("an exit code with error output keeps its newline inside the quotes")
        << true << 1 << QByteArray("chage: user 'alice' does not exist in /etc/passwd\n") << 0
        << QStringLiteral("Process: \"%1\". Exit code: 1.\n"
                          "\"chage: user 'alice' does not exist in /etc/passwd\n\"")
               .arg(command);
    QTest::newRow("an exit code without error output")
        << true << 15 << QByteArray() << 0
        << QStringLiteral("Process: \"%1\". Exit code: 15.\n\"\"").arg(command);
    // Error 0 is QProcess::FailedToStart, and the error 2 of the next row is QProcess::Timedout.
    QTest::newRow("a chage that is not installed does not start")
        << false << 0 << QByteArray() << 0
        << QStringLiteral("Process: \"%1\". Error: 0.\n\"Not started\"").arg(command);
    // The fake program sleeps for five seconds, longer than the task waits. Its exit code is 0, so
    // the failure comes from the time alone.
    QTest::newRow("a chage that does not finish in time")
        << true << 0 << QByteArray() << 5000
        << QStringLiteral("Process: \"%1\". Error: 2.\n\"Not finished\"").arg(command);
}

void TestLocalUserPolicyPasswordExpiration::updateFailures()
{
    QFETCH(bool, installed);
    // Without this block the fixture has no chage, which is how the row for a program that is not
    // installed gets its failure.
    if (installed) {
        FakeProgramBehaviour behaviour;
        QFETCH(int, exitCode);
        QFETCH(QByteArray, standardError);
        QFETCH(int, sleepMs);
        behaviour.exitCode = exitCode;
        behaviour.standardError = standardError;
        behaviour.sleepMs = sleepMs;
        QVERIFY(m_root->fakeProgram(QStringLiteral("chage"), behaviour));
    }
    const auto element = user(QStringLiteral("alice"));
    auto *data = new ElementData;
    data->insert(QStringLiteral("name"), QStringLiteral("alice"));
    data->insert(QStringLiteral("expireDate"), qlonglong(19500));
    LocalUserPolicyPasswordExpirationUpdateTask task(element.get(), data);
    task.run();
    QVERIFY(task.runCompleted());
    QCOMPARE(task.status(), Status::Failed);
    QTEST(task.message(), "message");
}

// Elements and tasks need no widgets here, so a core application is enough. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
OVK_TEST_GUILESS_MAIN(TestLocalUserPolicyPasswordExpiration)
#include "tst_localuserpolicypasswordexpiration.moc"
